#!/usr/bin/env python3
"""Writes Main_Scene, its forty level files, templates, materials and sounds under content/.

The JSON files it writes are the source of truth: edit them by hand once they exist, or edit
this generator and run it again (it overwrites only the files it owns):

    tools/content_gen/gen_main_scene.py [--exe build/content/app/boltcity]

With --exe the real executable is asked which component types and fields are registered, and
anything it does not know yet is left out (and listed), so the content checker passes while
other parts of the game are still being written.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import assets  # noqa: E402
import characters  # noqa: E402
import city  # noqa: E402
import levels  # noqa: E402
import ui  # noqa: E402
from common import CONTENT, Registry, collect, comp, node, shape, strip, write  # noqa: E402


def heroes():
    kids = []
    for i, t in enumerate(["Hero0Robot", "Hero1Beast", "Hero2Dragon"]):
        # The rescued citizen rides along on the hero's back (level 4 shows it).
        passenger = node("Passenger", active=False, pos=(0, 1.9 + 0.5 * (i == 1), -0.45), children=[
            shape("Body", "capsule", "civilian", (0, 0, 0), (0.35, 0.4, 0.35), rot=(70, 0, 0)),
            shape("Head", "sphere", "skin", (0, 0.1, 0.45), 0.3)])
        kids.append({"template": "template:" + t, "name": "Hero%d" % i, "tag": "Player", "active": False,
                     "position": [0, 0, -6 - 2 * i], "children": [passenger]})
    kids.append(node("RobotPosition"))
    return node("Players", children=kids)


def cameras():
    return [
        node("RPG_camera", tag="MainCamera", pos=(0, 6, -14), comps=[
            comp("Camera", fieldOfView=60, farClip=400, clearMode="sky"),
            comp("OrbitCamera", target=None, targetHeight=1.6, distance=7, minDistance=3, maxDistance=14,
                 collide=True)], children=[
            node("Mc_P", active=False, pos=(0, -1.5, 5), comps=[comp(
                "ParticleSystem", loop=True, duration=1.0, emissionRate=70, startLifetime=1.4, startSpeed=5,
                startSize=0.25, endSize=0.1, startColor="#ffd040", endColor="#ff408000", gravity=0.6,
                spreadAngle=45, shapeRadius=1.5)])]),
        node("Cut_Scene_Camera", pos=(0, 8, -10), comps=[
            comp("Camera", fieldOfView=55, farClip=400, clearMode="sky"),
            comp("CameraPathFollower", path=None, duration=10)]),
        node("VehicleCameras", children=[
            node("VehicleCamera%d" % i, tag="VehicleCamera", active=False, comps=[
                comp("Camera", fieldOfView=65, farClip=400), comp("VehicleCamera", target=None)])
            for i in range(4)]),
    ]


def audio():
    return [node("M_C", comps=[comp("AudioSource", clip="clip:mission_complete", playOnAwake=False, volume=0.8)]),
            node("M_f", comps=[comp("AudioSource", clip="clip:mission_failed", playOnAwake=False, volume=0.8)]),
            node("Death_voice", comps=[comp("AudioSource", clip="clip:kill_voice", playOnAwake=False)])]


def scene():
    gh = ui.gamehandler_fields()
    for k in ("M_C", "M_f", "Death_voice"):
        gh[k] = "/" + k
    objects = [
        node("Settings", comps=[comp("RenderSettings", ambientColor="#8a7c98", fog=True, fogColor="#7a6482",
                                     fogStart=50, fogEnd=190, skyColor="#2a3560", horizonColor="#f08a5a",
                                     groundColor="#2a2430")]),
        node("Sun", rot=(32, -55, 0), comps=[comp("Light", color="#ffc090", intensity=1.05)]),
        node("GameHandler", comps=[comp("GameHandler", **gh)]),
        node("AdsManager", comps=[comp("videoAdManager", VideoAdId="boltcity-rewarded",
                                       RewardPlayerPreference="Score", AmountOfReward=500)]),
        # The shared environment lives in its own file: it is most of the scene's bulk.
        {"include": "levels/city.json"},
        heroes(),
    ] + cameras() + ui.ui_nodes(assets.STATEMENTS) + [node("carmodel", active=False)] + audio() + [
        {"name": "Levels", "children": [{"include": "levels/level_%02d.json" % n, "active": False}
                                        for n in range(1, 41)]}]
    return {"objects": objects}


def untie_waiting_ui(tree, reg):
    """Buttons that a component reveals must start visible while that component is missing."""
    def walk(n, path):
        p = path + "/" + n.get("name", "")
        if not reg.has("MissonStatements") and p == "/InstructionPanel/Box/Continue":
            n["active"] = True
        if not reg.has("missionComp") and p.startswith("/MC_Canvas/Box/") and p.count("/") == 3:
            n["active"] = True
        for c in n.get("children", []):
            walk(c, p)
    for o in tree["objects"]:
        walk(o, "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", help="boltcity executable to ask for registered types")
    args = ap.parse_args()

    files = {"scenes/Main_Scene.json": scene(),
             "templates/KillTargetLevel.json": levels.kill_target_template(),
             "templates/ParkedCar.json": city.parked_car_template(),
             "levels/city.json": {"objects": [city.city()]}}
    for n in range(1, 41):
        files["levels/level_%02d.json" % n] = levels.level(n)
    for name, t in characters.templates().items():
        files["templates/%s.json" % name] = t

    if args.exe:
        wanted = {}
        for data in files.values():
            collect(data, wanted)
        reg = Registry(args.exe)
        reg.probe(wanted)
        if reg.missing:
            print("left out (not registered yet):", ", ".join(sorted(reg.missing)))
        untie_waiting_ui(files["scenes/Main_Scene.json"], reg)
        files = {k: strip(v, reg) for k, v in files.items()}

    for rel, data in files.items():
        write(rel, data)
    for name, m in assets.MATERIALS.items():
        with open(os.path.join(CONTENT, "materials", name + ".json"), "w") as f:
            f.write(json.dumps(m) + "\n")
    for name, s in assets.SOUNDS.items():
        write("sounds/%s.json" % name, s)

    build = os.path.join(CONTENT, "build.json")
    with open(build) as f:
        b = json.load(f)
    if "Main_Scene" not in b["scenes"]:
        b["scenes"].append("Main_Scene")
        with open(build, "w") as f:
            f.write(json.dumps(b) + "\n")
    print("wrote %d files" % (len(files) + len(assets.MATERIALS) + len(assets.SOUNDS)))


if __name__ == "__main__":
    main()
