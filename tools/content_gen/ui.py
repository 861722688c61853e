"""The in-level UI of Main_Scene: HUD, touch controls, panels and result screens."""
from common import comp, node

HERO_COLOURS = ["#d42020", "#30b040", "#2a6cf0"]
HERO_NAMES = ["ROBOT", "BEAST", "DRAGON"]


def rect(amin, amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax or amin), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


STRETCH = dict(amin=(0, 0), amax=(1, 1))


def text(name, value, size, color="#ffffff", align="center", bold=True, rt=None, active=None):
    comps = [rt or rect(**STRETCH), comp("Text", text=value, fontSize=size, color=color, alignment=align, bold=bold)]
    return node(name, comps=comps, active=active)


def calls(*targets):
    return [{"target": t, "component": c, "op": op, **({"arg": a} if a is not None else {})}
            for t, c, op, a in targets]


def button(name, label, rt, color, onclick, size=34, active=None, extra=None, children=None):
    comps = [rt, comp("Image", color=color), comp("Button", onClick=onclick, transition="scale")]
    if extra:
        comps += extra
    kids = [text("Label", label, size)] if label else []
    return node(name, comps=comps, children=kids + (children or []), active=active)


def gh(op):
    return calls(("/GameHandler", "GameHandler", op, None))


def canvas(name, order, children, active=None, comps=None):
    return node(name, comps=[comp("Canvas", sortingOrder=order)] + (comps or []), children=children, active=active)


def panel(name, size, color="#101820e0", children=None, active=None, comps=None):
    return node(name, comps=[rect((0.5, 0.5), size=size), comp("Image", color=color)] + (comps or []),
                children=children, active=active)


def backdrop():
    return node("Backdrop", comps=[rect(**STRETCH), comp("Image", color="#00000090")])


def main_canves():
    portraits = []
    for i in range(3):
        portraits.append(node("Portrait%d" % i, active=False, comps=[
            rect((0, 0), pivot=(0, 0), pos=(30, 30), size=(130, 130)), comp("Image", color=HERO_COLOURS[i])],
            children=[text("Name", HERO_NAMES[i], 24, rt=rect((0.5, 1), pivot=(0.5, 0), pos=(0, 4), size=(160, 34)))]))
    coins = node("CoinPanel", comps=[rect((0, 0), pivot=(0, 0), pos=(180, 40), size=(300, 80)),
                                     comp("Image", color="#00000080")], children=[
        node("CoinIcon", comps=[rect((0, 0.5), pivot=(0, 0.5), pos=(14, 0), size=(52, 52)),
                                comp("Image", color="#ffd040")]),
        text("Score", "0", 40, "#ffe070", "left", rt=rect((0, 0), (1, 1), pos=(40, 0), size=(-90, 0)))])
    return canvas("Main_Canves", 1, portraits + [coins,
        button("Pause_Btn", "II", rect((1, 0), pivot=(1, 0), pos=(-30, 30), size=(110, 110)), "#3070ffd0",
               gh("Pause"), size=48, active=False),
        node("MinMap", comps=[rect((1, 0), pivot=(1, 0), pos=(-160, 30), size=(300, 300)),
                              comp("MiniMap", target="/RPG_camera", range=55)]),
        node("Death_icon", active=False, comps=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 150), size=(150, 150)),
                                                comp("Image", color="#c02020e0")],
             children=[text("KO", "KO!", 64)]),
        text("Bomb_Time", "02:13", 56, "#ff5040", active=False,
             rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(360, 90))),
        text("Bonus_Time", "01:30", 56, "#60ff90", active=False,
             rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(360, 90))),
        text("Ambulanscounter", "", 36, rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(400, 60)))])


def touch_canvas():
    skills = calls(("/Players/Hero0", "PlayerController", "fireSkill", "1"))
    skills2 = calls(("/Players/Hero0", "PlayerController", "fireSkill", "2"))
    return canvas("TouchCanvas", 3, [
        node("Attack", comps=[rect((1, 1), pivot=(1, 1), pos=(-70, -70), size=(210, 210)),
                              comp("Image", color="#e04030c0"), comp("TouchButton", buttonName="Fire1")],
             children=[text("Label", "ATTACK", 34)]),
        node("Jump", comps=[rect((1, 1), pivot=(1, 1), pos=(-310, -60), size=(130, 130)),
                            comp("Image", color="#4080e0c0"), comp("TouchButton", buttonName="Jump")],
             children=[text("Label", "JUMP", 26)]),
        node("Dodge", comps=[rect((1, 1), pivot=(1, 1), pos=(-90, -310), size=(130, 130)),
                             comp("Image", color="#40c080c0"), comp("TouchButton", buttonName="Dodge")],
             children=[text("Label", "DODGE", 26)]),
        button("Skill1", "FIRE", rect((1, 1), pivot=(1, 1), pos=(-300, -230), size=(120, 120)), "#ffa020c0",
               skills, size=26),
        button("Skill2", "WAVE", rect((1, 1), pivot=(1, 1), pos=(-250, -380), size=(120, 120)), "#a050f0c0",
               skills2, size=26)])


def mobile_input():
    return canvas("MobileInput", 3, [
        node("Joystick", comps=[rect((0, 1), pivot=(0, 1), pos=(80, -60), size=(280, 280)),
                                comp("Image", color="#ffffff30"),
                                comp("TouchJoystick", range=110, handle="/MobileInput/Joystick/Knob")],
             children=[node("Knob", comps=[rect((0.5, 0.5), size=(120, 120)), comp("Image", color="#ffffff90")])])],
        active=False)


def touch_pad():
    return canvas("touch_pad", 0, [node("Pad", comps=[rect((0.4, 0), (1, 1)), comp("TouchPad", smoothing=0.1)])])


def instruction_panel(statements):
    return canvas("InstructionPanel", 6, [backdrop(), panel("Box", (1100, 560), children=[
        text("Statement", "", 40, "#ffffff", "top left", rt=rect((0, 0), (1, 1), pos=(0, 20), size=(-120, -240))),
        text("Title", "MISSION", 52, "#ffd040", "top", rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(800, 70))),
        # The typing reveals "Rec" at its end; the level controller decides whether the notice
        # inside it is on (hero and level), so it shows only on hard levels and only once typed.
        node("Rec", active=False, children=[
            text("REC_Text", "This mission is hard: a stronger hero is recommended", 30, "#ff7060", active=False,
                 rt=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(1000, 50)))]),
        button("Continue", "CONTINUE", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(360, 100)), "#30a050",
               gh("Continue"), size=40, active=False),
        node("Tik", comps=[comp("AudioSource", clip="clip:type_tick", playOnAwake=False, volume=0.5)])])],
        comps=[comp("MissonStatements", missionStatements=statements, letterPause=0.03,
                    textcomp="/InstructionPanel/Box/Statement", tik="/InstructionPanel/Box/Tik",
                    Play_Btn="/InstructionPanel/Box/Continue", Rec="/InstructionPanel/Box/Rec",
                    Minmap=None)])


def small_panel(name, title, buttons, order=7, active=False, comps=None, colour="#101820e8"):
    kids = [text("Title", title, 56, "#ffd040", rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(700, 80)))]
    for i, (bname, label, onclick, colour_b) in enumerate(buttons):
        kids.append(button(bname, label, rect((0.5, 0), pivot=(0.5, 0), pos=(0, 150 + i * 120), size=(420, 100)),
                           colour_b, onclick, size=40))
    return canvas(name, order, [backdrop(), panel("Box", (760, 200 + 120 * len(buttons)), colour, kids)],
                  active=active, comps=comps)


def mc_canvas():
    stars = []
    for i in range(3):
        stars.append(node("star%d" % (i + 1), active=False, comps=[
            rect((0.5, 0), pivot=(0.5, 0), pos=((i - 1) * 160, 110 - (20 if i == 1 else 0)), size=(150, 150)),
            comp("Text", text="\u2605", fontSize=150 if i == 1 else 130, color="#ffd040", alignment="center")]))
    box = panel("Box", (1000, 820), "#102030f0", children=[
        text("mc", "MISSION COMPLETE", 64, "#ffd040", active=False,
             rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(900, 90)))] + stars + [
        node("coin", active=False, comps=[rect((0.5, 0), pivot=(0.5, 0), pos=(0, 280), size=(600, 90))], children=[
            node("Icon", comps=[rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0), size=(64, 64)), comp("Image", color="#ffd040")]),
            text("CompleteScore", "0", 56, "#ffe070", rt=rect((0, 0), (1, 1), pos=(50, 0)))]),
        button("DoubleCoin_Btn", "DOUBLE COINS (VIDEO)", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 390), size=(560, 90)),
               "#e08020", gh("DoubleCoins"), size=34),
        button("Next", "NEXT", rect((0.5, 1), pivot=(0.5, 1), pos=(280, -40), size=(240, 100)), "#30a050",
               gh("Next"), size=40, active=False),
        button("Home", "HOME", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(240, 100)), "#3070ff",
               gh("Home"), size=40, active=False),
        button("Restart", "RESTART", rect((0.5, 1), pivot=(0.5, 1), pos=(-280, -40), size=(240, 100)), "#c04040",
               gh("Restart"), size=40, active=False)])
    B = "/MC_Canvas/Box/"
    return canvas("MC_Canvas", 8, [backdrop(), box], active=False, comps=[comp(
        "missionComp", MCCanvas="/MC_Canvas/Box", coin=B + "coin", mc=B + "mc", Next=B + "Next", Home=B + "Home",
        restart=B + "Restart", star1=B + "star1", star2=B + "star2", star3=B + "star3")])


def caption(name, value, colour):
    return canvas(name, 7, [text("Caption", value, 96, colour, rt=rect((0.5, 0.5), size=(1400, 160)))], active=False)


def vehicle_canvas():
    kids = []
    labels = ["EXIT", "HORN", "BOOST", "CAM", "FIRE", "LIGHT", "LEFT", "RIGHT", "GAS", "BRAKE", "NITRO", "FLIP"]
    for i, label in enumerate(labels):
        col, row = i % 6, i // 6
        kids.append(node("CarBtn%d" % i, active=False, comps=[
            rect((1, 1), pivot=(1, 1), pos=(-40 - col * 140, -40 - row * 140), size=(120, 120)),
            comp("Image", color="#406080c0"), comp("Button", transition="scale")],
            children=[text("Label", label, 24)]))
    kids[3]["components"][2]["fields"] = {"onClick": gh("Camera_Change"), "transition": "scale"}
    return canvas("VehicleCanvas", 3, kids, active=False)


def ui_nodes(statements):
    return [
        main_canves(), touch_canvas(), mobile_input(), touch_pad(), instruction_panel(statements),
        canvas("CutSceneUI", 5, [button("SkipCut", "SKIP", rect((1, 1), pivot=(1, 1), pos=(-60, -60), size=(240, 100)),
                                        "#000000a0", gh("SkipCutScene"), size=36, active=False)]),
        small_panel("Pause_panel", "PAUSED", [("Resume", "RESUME", gh("Resume"), "#30a050"),
                                              ("Restart", "RESTART", gh("Restart"), "#c04040"),
                                              ("Home", "HOME", gh("Home"), "#3070ff")]),
        small_panel("Player_health_restore", "SECOND LIFE?", [
            ("WatchVideo", "WATCH VIDEO", gh("HWatchVideo"), "#30a050"),
            ("Crossbtn", "NO THANKS", gh("CroosHealth"), "#c04040")], order=9),
        mc_canvas(),
        caption("MCText", "MISSION COMPLETE", "#ffd040"),
        caption("MFText", "MISSION FAILED", "#ff4030"),
        small_panel("MF_Canvas", "MISSION FAILED", [("Restart", "RESTART", gh("Restart"), "#c04040"),
                                                    ("Home", "HOME", gh("Home"), "#3070ff")], order=8,
                    colour="#301010f0"),
        vehicle_canvas(),
        canvas("After_mc", 4, [text("Banner", "OBJECTIVE CLEARED", 44, "#ffffff",
                                    rt=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 220), size=(900, 70)))], active=False),
        canvas("canvas", 4, [], active=False),
    ]


def gamehandler_fields():
    B = "/MC_Canvas/Box/"
    return dict(
        Players=["/Players/Hero0", "/Players/Hero1", "/Players/Hero2"],
        player_profile=["/Main_Canves/Portrait0", "/Main_Canves/Portrait1", "/Main_Canves/Portrait2"],
        Levels=["/Levels/Level%d" % i for i in range(1, 41)],
        Profile=None, Player=None,
        MC_Canvas="/MC_Canvas", MF_Canvas="/MF_Canvas",
        CompleteScore=B + "coin/CompleteScore", CompleteScore1=None,
        Score="/Main_Canves/CoinPanel/Score",
        Pause_panel="/Pause_panel", InstructionPanel="/InstructionPanel", MobileInput="/MobileInput",
        Victory_anim=None, M_C="/Audio/M_C", M_f="/Audio/M_f", touch_pad="/touch_pad",
        After_mc="/After_mc", After_mc2=None, After_mc3=None, After_mc4=None,
        Mc_P="/RPG_camera/Mc_P", Death_icon="/Main_Canves/Death_icon", Death_voice="/Audio/Death_voice",
        Ambulanscounter="/Main_Canves/Ambulanscounter", canvas="/canvas", AMB_Image=None, Bus_Iamage=None,
        MCText="/MCText", MFText="/MFText", Main_Canves="/Main_Canves",
        Player_health_restore="/Player_health_restore", Crossbtn="/Player_health_restore/Box/Crossbtn",
        Bonus_Mision=None,
        CutScene=["/Levels/Level%d/CutScene" % i for i in range(1, 41)],
        Scense=None, TouchCanvas="/TouchCanvas", RPG_camera="/RPG_camera", Cut_Scene_Camera="/Cut_Scene_Camera",
        SkipCut="/CutSceneUI/SkipCut", MinMap="/Main_Canves/MinMap", VehicleCanvas="/VehicleCanvas",
        VehicleCameras=["/VehicleCameras/VehicleCamera%d" % i for i in range(4)],
        Robot_Function=None, btn1=None, btn2=None, btn3=None, drone=None, function=None,
        MiniMap="/Main_Canves/MinMap",
        Robot_Position=["/Players/RobotPosition"], Player_Anim=None,
        Bomb_Time="/Main_Canves/Bomb_Time",
        CarsBtns=["/VehicleCanvas/CarBtn%d" % i for i in range(12)],
        carmodel="/carmodel", REC_Text="/InstructionPanel/Box/Rec/REC_Text", Bonus_Time="/Main_Canves/Bonus_Time",
        DoubleCoin_Btn=B + "DoubleCoin_Btn", Pause_Btn="/Main_Canves/Pause_Btn")
