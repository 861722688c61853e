#!/usr/bin/env python3
"""Writes the scenes of the scene chain: the loading scenes and the level select (the main menu is kept by hand).

The JSON files it writes are the source of truth: edit them by hand, or edit this generator and
run it again (it overwrites only the scenes listed in SCENES and templates/LevelIcon.json):

    tools/content_gen/gen_flow_scenes.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from common import comp, node, write  # noqa: E402
from ui import STRETCH, backdrop, button, calls, canvas, panel, rect, text  # noqa: E402

BACKGROUND = "#141c30"
ACCENT = "#ffc030"
LEVELS = 40
PER_PAGE = 20
COLUMNS = 5


def camera():
    return node("Camera", comps=[comp("Camera", clearMode="color", backgroundColor=BACKGROUND)])


def background():
    return node("Background", comps=[rect(**STRETCH), comp("Image", color=BACKGROUND)])


def loading_bar(caption):
    """The bar, its read-out ("0" .. "100") and a caption; the fill is /Canvas/Bar/Fill."""
    return [
        background(),
        text("Title", "BOLT CITY", 120, ACCENT, rt=rect((0.5, 0.3), size=(1400, 180))),
        text("Caption", caption, 44, "#c8d0e0", bold=False, rt=rect((0.5, 0.62), size=(1400, 70))),
        node("Bar", comps=[rect((0.5, 0.72), size=(1200, 56)), comp("Image", color="#00000090")], children=[
            node("Fill", comps=[rect((0, 0), (1, 1), size=(-12, -12)),
                                comp("Image", color=ACCENT, fillMethod="horizontal", fillOrigin=0, fillAmount=0)])]),
        text("Percent", "0", 48, "#ffffff", "right", rt=rect((0.5, 0.8), pivot=(1, 0.5), pos=(10, 0), size=(200, 70))),
        text("PercentSign", "%", 48, "#ffffff", "left", rt=rect((0.5, 0.8), pivot=(0, 0.5), pos=(14, 0), size=(80, 70))),
    ]


def loading_scene(target, caption):
    return {"objects": [
        camera(),
        canvas("Canvas", 0, loading_bar(caption)),
        node("Loader", comps=[comp("LoadingLevel", SceneName=target, LoadingImage="/Canvas/Bar/Fill",
                                   loadingTxt="/Canvas/Percent")]),
    ]}


CONTROLS = [
    ("MOVE", "W A S D or the left stick; the joystick on touch"),
    ("LOOK", "drag on the right of the screen"),
    ("ATTACK", "left mouse button or left Ctrl; the ATTACK button"),
    ("JUMP", "Space; the JUMP button"),
    ("GUARD / DODGE", "Q to guard, C to dodge; the DODGE button"),
    ("SKILLS", "keys 1 to 8, or the round skill buttons"),
    ("PAUSE", "the II button at the top right"),
]


def game_loading():
    rows = []
    for i, (what, how) in enumerate(CONTROLS):
        y = 150 + i * 70
        rows.append(text("Key%d" % i, what, 34, ACCENT, "left", rt=rect((0, 0), pivot=(0, 0), pos=(70, y), size=(360, 60))))
        rows.append(text("How%d" % i, how, 32, "#ffffff", "left", bold=False,
                         rt=rect((0, 0), pivot=(0, 0), pos=(440, y), size=(880, 60))))
    box = panel("Box", (1380, 860), "#101820", children=[
        text("Title", "HOW TO PLAY", 60, ACCENT, rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(1000, 80)))] + rows + [
        text("Goal", "Beat the enemies and clear each mission to earn coins and stars.", 30,
             "#c8d0e0", bold=False, rt=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(1240, 90))),
        button("SkipButton", "SKIP", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(360, 100)), "#30a050",
               calls(("/Loader", "loading_handler", "SkipButton", None)), size=40)])
    return {"objects": [
        camera(),
        canvas("Canvas", 0, loading_bar("Getting the city ready")),
        canvas("TutorialWindow", 5, [backdrop(), box], active=False),
        node("Loader", comps=[comp("loading_handler", TutorialWindow="/TutorialWindow", LoadImage="/Canvas/Bar/Fill",
                                   loading_text="/Canvas/Percent")]),
    ]}


def level_icon_template():
    """One level icon: its image, the blink animator (off until highlighted), the number, the
    lock overlay as the second child and the three stars."""
    stars = [node("Star%d" % (s + 1), active=False, comps=[
        rect((0.5, 1), pivot=(0.5, 0.5), pos=((s - 1) * 52, -8), size=(44, 44)), comp("Image", color=ACCENT)])
        for s in range(3)]
    return {"objects": [node("LevelIcon", comps=[
        rect((0, 0), pivot=(0, 0), size=(180, 160)),
        comp("Image", color="#2a4a80"),
        {"type": "Animator", "enabled": False, "fields": {"states": [{"name": "Blink", "clip": "clip:level_icon_blink"}]}},
        comp("Button", transition="scale")],
        children=[
            text("Number", "1", 72, "#ffffff", rt=rect((0, 0), (1, 1), pos=(0, -14))),
            node("Lock", comps=[rect(**STRETCH), comp("Image", color="#000000c0")],
                 children=[text("Label", "LOCKED", 30, "#c0c0c0")]),
            node("Stars", comps=[rect((0, 0), (1, 1))], children=stars)])]}


def level_icon(level, x, y):
    return {"template": "template:LevelIcon", "name": "Level%d" % level, "components": [
        comp("RectTransform", anchoredPosition=[x, y]),
        comp("Button", onClick=calls(("/LevelManager", "LevelManager", "MadClick", str(level))))],
        "overrides": {"Number": {"components": [comp("Text", text=str(level))]}}}


def page(name, first):
    icons = []
    for k in range(PER_PAGE):
        col, row = k % COLUMNS, k // COLUMNS
        icons.append(level_icon(first + k, col * 250, row * 210))
    return node(name, active=False, comps=[rect((0.5, 0.53), size=(1180, 790))], children=icons)


def level_select():
    c = "/Canvas/"
    icons = [c + ("Levels20/" if lv <= PER_PAGE else "Levels40/") + "Level%d" % lv for lv in range(1, LEVELS + 1)]
    lm = "/LevelManager"

    def op(name):
        return calls((lm, "LevelManager", name, None))

    first_page = page("Levels20", 1)
    # Level 6's frame: shown by Level6Ini, drawn over the sixth icon.
    first_page["children"].append(node("Level6Frame", active=False, comps=[
        rect((0, 0), pivot=(0, 0), pos=(-10, 200), size=(200, 180)), comp("Image", color="#ffc03040", raycastTarget=False)]))
    return {"objects": [
        camera(),
        node("AdsManager", comps=[comp("videoAdManager", VideoAdId="boltcity-rewarded", RewardPlayerPreference="Score",
                                       AmountOfReward=500)]),
        node("LevelManager", comps=[comp(
            "LevelManager", SceneToNavigate="GameLoading", MadIcons=icons,
            Star1=[p + "/Stars/Star1" for p in icons], Star2=[p + "/Stars/Star2" for p in icons],
            Star3=[p + "/Stars/Star3" for p in icons], Levels20=c + "Levels20", Levels40=c + "Levels40",
            nextbtn=c + "nextbtn", prevbtn=c + "prevbtn", Blinkbtn="material:level_blink", Level6=c + "Levels20/Level6Frame",
            Bonus_text=None, particel=None, p_particel=None)]),
        node("LevelDecider", comps=[comp("LevelDecider", LevelManagerSection=[c + "Levels20", c + "Levels40"])]),
        canvas("Canvas", 0, [
            background(),
            text("Title", "SELECT LEVEL", 72, ACCENT, rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(1000, 100))),
            first_page,
            page("Levels40", PER_PAGE + 1),
            button("nextbtn", ">", rect((1, 0.53), pivot=(1, 0.5), pos=(-60, 0), size=(140, 200)), "#3070ff",
                   op("Next_levels"), size=80),
            button("prevbtn", "<", rect((0, 0.53), pivot=(0, 0.5), pos=(60, 0), size=(140, 200)), "#3070ff",
                   op("Pre_levels"), size=80),
            button("Back", "BACK", rect((0, 0), pivot=(0, 0), pos=(40, 30), size=(240, 100)), "#c04040", op("Back"), size=40),
            button("Shop", "SHOP", rect((1, 0), pivot=(1, 0), pos=(-40, 30), size=(240, 100)), "#e08020",
                   op("Inapp_Function"), size=40),
            button("Reset", "RESET", rect((0, 1), pivot=(0, 1), pos=(40, -30), size=(240, 90)), "#803030", op("Reset"),
                   size=36),
            button("Skip", "CONTINUE", rect((1, 1), pivot=(1, 1), pos=(-40, -30), size=(320, 90)), "#30a050", op("Skip"),
                   size=36)]),
    ]}


SCENES = {
    "MainMenuLoading": loading_scene("MainMenu", "Loading the main menu"),
    "InappLoading": loading_scene("InappScene", "Opening the hero shop"),
    "LevelManagerLoading": loading_scene("LevelManager", "Loading the levels"),
    "StorytoLevelManagerLoading": loading_scene("LevelManager", "Loading the chapter"),
    "GameLoading": game_loading(),
    "LevelManager": level_select(),
}


def main():
    write("templates/LevelIcon.json", level_icon_template())
    for name, data in SCENES.items():
        write("scenes/%s.json" % name, data)
    print("wrote %d scenes and the level icon template" % len(SCENES))


if __name__ == "__main__":
    main()
