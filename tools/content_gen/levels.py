"""The forty level roots: kill targets, start points, intro paths and the six designed set pieces."""
import math

import city
from common import comp, node, shape

TARGETS = [3, 5, 3, 1, 6, 6, 4, 3, 6, 2, 8, 6, 5, 999, 4, 6, 7, 4, 8, 3,
           8, 6, 6, 7, 8, 6, 5, 8, 8, 999, 9, 9, 5, 10, 10, 6, 10, 5, 12, 8]

ROADS = [-64, -32, 0, 32, 64]
HEROES = ["/Players/Hero0", "/Players/Hero1", "/Players/Hero2"]
PASSENGERS = [h + "/Passenger" for h in HEROES]


def spots():
    """Forty start points at road crossings, each facing along a road into a free segment."""
    out = []
    dirs = [(1, 0), (0, 1), (-1, 0), (0, -1)]
    k = 0
    for z in ROADS:
        for x in ROADS:
            for d in range(4):
                dx, dz = dirs[(d + k) % 4]
                ex, ez = x + dx * 32, z + dz * 32
                if abs(ex) > 64 or abs(ez) > 64:
                    continue
                out.append((x, z, dx, dz))
                break
            k += 1
    # A second pass facing the other way gives the rest.
    for z in ROADS:
        for x in ROADS:
            for d in range(4):
                dx, dz = dirs[(d + k + 2) % 4]
                ex, ez = x + dx * 32, z + dz * 32
                if abs(ex) > 64 or abs(ez) > 64 or (x, z, dx, dz) in out:
                    continue
                out.append((x, z, dx, dz))
                break
            k += 1
    return out[:40]


def yaw(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Frame:
    """Positions of a level relative to its start: `ahead` along the road, `side` to the right."""

    def __init__(self, x, z, dx, dz):
        self.x, self.z, self.dx, self.dz = x, z, dx, dz

    def local(self, ahead, side, y=0.0):
        # Right of the heading (dx, dz) is (dz, -dx) in the engine's left-handed frame.
        return [self.dx * ahead + self.dz * side, y, self.dz * ahead - self.dx * side]

    def from_world(self, wx, wz, y=0.0):
        return [wx - self.x, y, wz - self.z]


def cut_points(f):
    # The follower looks along its path: a descending fly-in down the street, over the start
    # and on towards the level's first enemies.
    return [f.local(-18, 1, 10), f.local(-9, 2.5, 7), f.local(0, 1, 5), f.local(8, -1, 3.6)]


def marker(colour, size=16):
    return comp("MiniMapMarker", color=colour, size=size)


def enemy_copy(kind, name, pos, facing, hunt=None):
    e = {"template": "template:" + kind, "name": name, "position": pos, "rotation": [0, facing, 0]}
    if hunt:
        # A wave that comes for the hero from wherever it appears.
        e["components"] = [comp("EnemyAI", detectRadius=hunt, loseRadius=hunt + 10)]
    return e


def near_parked_car(f, local):
    wx, wz = f.x + local[0], f.z + local[2]
    return any(abs(wx - cx) < 3.4 and abs(wz - cz) < 3.4 for (cx, cz), _ in city.parking_spots())


def enemy_grid(f, count, first=18, kinds=("FootSoldier", "Gunner"), prefix="Enemy", gunner_every=3):
    out = []
    cols = [0, -3, 3] if count > 4 else [-2, 2]
    facing = yaw(-f.dx, -f.dz)
    for i in range(count):
        row, col = divmod(i, len(cols))
        kind = kinds[1] if (i % gunner_every == gunner_every - 1) else kinds[0]
        pos = f.local(first + row * 4, cols[col])
        # A parked car on the spot would leave the agent off the navmesh: step to the lane's middle.
        if near_parked_car(f, pos):
            pos = f.local(first + row * 4, cols[col] * 0.2)
        out.append(enemy_copy(kind, "%s%d" % (prefix, i + 1), pos, facing))
    return out


def glow_prop(name, material, pos, active=None, comps=None, children=None, scale=0.9):
    return node(name, pos=pos, active=active, comps=comps, children=[
        shape("Glow", "sphere", material, (0, 1.0, 0), scale),
        shape("Base", "cylinder", "pickup_base", (0, 0.05, 0), (1.2, 0.05, 1.2))] + (children or []))


def trigger(size, centre=(0, 1, 0)):
    return comp("BoxCollider", isTrigger=True, size=list(size), center=list(centre))


def bomb_level(f, root, guards_count, seconds, reveal=True):
    bomb = root + "/Bomb"
    guards = enemy_grid(f, guards_count, first=24, prefix="Guard", gunner_every=2)
    kids = [
        node("Bomb", pos=f.local(20, 0), comps=[
            trigger((2.2, 2, 2.2)), marker("#ff3030", 20),
            comp("BombColider", Smoke_Particel="template:DefuseSmoke", Players=HEROES,
                 Time_Canves="/Main_Canves/Bomb_Time")], children=[
            shape("Case", "box", "bomb_case", (0, 0.4, 0), (1.0, 0.8, 0.7)),
            shape("Light", "sphere", "bomb_light", (0, 0.95, 0), 0.3),
            shape("Wires", "box", "container_orange", (0, 0.55, 0.36), (0.8, 0.1, 0.04))]),
        node("BombTimer", comps=[comp("BonmusLevelTimer", timevalue=seconds, timertext="/Main_Canves/Bomb_Time",
                                      gamehandler="/GameHandler", Particel="template:BombBlast",
                                      P_Position=bomb, Bomb=bomb)])]
    if not reveal:
        return kids + [node("Enemies", children=guards)]
    return kids + [
        node("Reveal", comps=[comp("level1", Enemies=root + "/Enemies", Health=root + "/Health",
                                   Power1=root + "/Power1", Power2=root + "/Power2")]),
        node("Enemies", active=False, children=guards),
        glow_prop("Health", "pickup_health", f.local(10, -3.5), active=False),
        glow_prop("Power1", "pickup_power", f.local(12, 3.5), active=False),
        glow_prop("Power2", "pickup_power", f.local(28, -3.5), active=False)]


def target_car_level(f, root, guards_count, kind="car_destroy_mission", name="TargetCar", body="car_target",
                     stripe="bomb_light"):
    """A car that every fourth strike of the hero's attack collider counts on (its trigger is
    larger than the car, so swings from any side enter it), and its guards."""
    facing = yaw(f.dz, -f.dx)
    return [
        node(name, pos=f.local(20, 0), rot=(0, facing, 0), comps=[
            comp("BoxCollider", size=[2.1, 1.5, 4.6], center=[0, 0.75, 0]),
            marker("#ff8020", 20)], children=[
            node("HitZone", comps=[trigger((4.5, 2.6, 7.0), (0, 1.2, 0)), comp(kind)]),
            shape("Body", "box", body, (0, 0.6, 0), (2.0, 0.8, 4.5)),
            shape("Cabin", "box", "car_glass" if kind == "car_destroy_mission" else body, (0, 1.3, -0.3),
                  (1.8, 0.6, 2.3)),
            shape("Stripe", "box", stripe, (0, 1.01, 0.9), (0.5, 0.02, 2.0)),
            shape("WheelsF", "cylinder", "tyre", (0, 0.35, 1.4), (0.75, 1.05, 0.75), rot=(0, 0, 90)),
            shape("WheelsB", "cylinder", "tyre", (0, 0.35, -1.4), (0.75, 1.05, 0.75), rot=(0, 0, 90))]),
        node("Guards", children=enemy_grid(f, guards_count, first=26, prefix="Guard", gunner_every=2))]


# The hospital entrance of the city (see city.py: the hospital block's canopy faces south).
HOSPITAL_DOOR = (48.0, -25.0)


def level_four(f, root):
    hx, hz = HOSPITAL_DOOR
    return [
        node("Injured", pos=f.local(16, 2), comps=[
            trigger((2.4, 2, 2.4)), marker("#40ff60", 20),
            comp("LevelCondition2", Inside_Mans=PASSENGERS, Players=HEROES,
                 Hospital_Location=root + "/Hospital")], children=[
            shape("Stretcher", "box", "bld_white", (0, 0.25, 0), (0.8, 0.12, 2.0)),
            shape("Person", "capsule", "civilian", (0, 0.5, 0), (0.45, 0.7, 0.45), rot=(90, 0, 0)),
            shape("Head", "sphere", "skin", (0, 0.52, 0.85), 0.35),
            shape("Beacon", "sphere", "pickup_health", (0, 1.6, 0), 0.35)]),
        node("Hospital", active=False, pos=f.from_world(hx, hz), comps=[
            trigger((3.5, 2.5, 3.5)), marker("#ff3030", 22),
            comp("Levelcondition3", Function="/GameHandler", Man_Models=PASSENGERS)], children=[
            shape("Ring", "cylinder", "pickup_health", (0, 0.04, 0), (3.2, 0.04, 3.2)),
            shape("Pillar", "cylinder", "pickup_health_soft", (0, 3, 0), (0.6, 3, 0.6))])]


def keys_level(f, root, loose_keys=2, spot=True):
    kids = [
        node("Key", pos=f.local(12, 0), comps=[trigger((1.8, 2, 1.8)), marker("#ffd040"),
                                               comp("keycatch", remote=root + "/Remote")],
             children=[shape("Bow", "cylinder", "key_gold", (0, 1.2, 0), (0.5, 0.06, 0.5), rot=(90, 0, 0)),
                       shape("Shaft", "box", "key_gold", (0, 0.75, 0), (0.12, 0.6, 0.08)),
                       shape("Base", "cylinder", "pickup_base", (0, 0.05, 0), (1.2, 0.05, 1.2))]),
        node("Remote", active=False, pos=f.local(22, 3), comps=[trigger((1.8, 2, 1.8)), marker("#40c0ff"),
                                                                 comp("REMOTE")],
             children=[shape("Case", "box", "metal", (0, 1.0, 0), (0.35, 0.6, 0.15)),
                       shape("Button", "sphere", "bomb_light", (0, 1.2, 0.08), 0.14),
                       shape("Base", "cylinder", "pickup_base", (0, 0.05, 0), (1.2, 0.05, 1.2))]),
    ]
    for i, (ahead, side) in enumerate([(16, -3.5), (26, -2), (8, 3.5), (34, 2)][:loose_keys]):
        kids.append(node("LooseKey%d" % (i + 1), pos=f.local(ahead, side), comps=[
            trigger((1.8, 2, 1.8)), marker("#ffd040"), comp("keyy")], children=[
            shape("Bow", "cylinder", "key_gold", (0, 1.2, 0), (0.5, 0.06, 0.5), rot=(90, 0, 0)),
            shape("Base", "cylinder", "pickup_base", (0, 0.05, 0), (1.2, 0.05, 1.2))]))
    if not spot:
        return kids
    return kids + [
        node("Spot", pos=f.local(30, 0), comps=[trigger((2.5, 2, 2.5)), marker("#c060ff"), comp("level4rem")],
             children=[shape("Pad", "cylinder", "spot_violet", (0, 0.04, 0), (2.4, 0.04, 2.4)),
                       shape("Beam", "cylinder", "spot_violet_soft", (0, 2.5, 0), (0.4, 2.5, 0.4))])]


def level_fourteen(f, root):
    facing = yaw(-f.dx, -f.dz)
    # A lone lead soldier: the first defeat must take the counter to exactly 1 to call wave 2.
    wave1 = [enemy_copy("FootSoldier", "Soldier1", f.local(16, 0), facing)] + [
        enemy_copy("Gunner", "Soldier%d" % (i + 2), f.local(34, (i * 2 - 1) * 4), facing) for i in range(2)]
    wave2 = [enemy_copy("FootSoldier" if i % 2 else "Gunner", "Soldier%d" % (i + 4), f.local(24, (i - 1) * 3), facing,
                         hunt=40)
             for i in range(3)]
    wave3 = [enemy_copy("FootSoldier", "Soldier%d" % (i + 7), f.local(-16, (i - 1) * 3), yaw(f.dx, f.dz),
                         hunt=40)
             for i in range(3)]
    return [
        node("SiegeTimer", comps=[comp("Timer", timevalue=90, timertext="/Main_Canves/Bonus_Time",
                                       gamehandler="/GameHandler")]),
        node("Wave1", children=wave1),
        node("Wave2", active=False, children=wave2),
        node("NextWave", comps=[comp("OneByOne", E1=root + "/Wave2")]),
        node("Reinforcements", comps=[comp("level1", Enemies=root + "/Wave3", Health=root + "/Health",
                                           Power1=root + "/Power1", Power2=root + "/Power2")]),
        node("Wave3", active=False, children=wave3),
        glow_prop("Health", "pickup_health", f.local(6, 3.5), active=False),
        glow_prop("Power1", "pickup_power", f.local(6, -3.5), active=False),
        glow_prop("Power2", "pickup_power", f.local(-6, 3.5), active=False)]


def level_thirty(f, root):
    return [node("StandTimer", comps=[comp("Timer", timevalue=120, timertext="/Main_Canves/Bonus_Time",
                                           gamehandler="/GameHandler")]),
            node("Enemies", children=enemy_grid(f, 9, first=18, prefix="Enemy"))]


# Designed levels that need a particular corner of the city.
SPOT_OVERRIDES = {4: (32, -64, 0, 1)}


def first_wave_level(f, root, first, second):
    facing = yaw(-f.dx, -f.dz)
    # One lead soldier well ahead of the rest, so the first defeat is a lone one and the
    # counter passes through 1, which is what calls the second wave.
    lead = [enemy_copy("FootSoldier", "Enemy1", f.local(16, 0), facing)]
    rest = [enemy_copy("Gunner" if i % 2 else "FootSoldier", "Enemy%d" % (i + 2), f.local(36, (i * 2 - 1) * 4), facing)
            for i in range(first - 1)]
    wave2 = [enemy_copy("Gunner" if i % 2 else "FootSoldier", "Enemy%d" % (first + i + 1),
                        f.local(44, (i - 1) * 3), facing, hunt=40) for i in range(second)]
    return [node("Enemies", children=lead + rest),
            node("SecondWave", active=False, children=wave2),
            node("WaveTrigger", comps=[comp("OneByOne", E1=root + "/SecondWave")])]


def level(n):
    x, z, dx, dz = SPOT_OVERRIDES.get(n) or spots()[n - 1]
    f = Frame(x, z, dx, dz)
    root = "/Levels/Level%d" % n
    target = TARGETS[n - 1]
    if n in (1, 18, 33):
        kids = bomb_level(f, root, target - 1, {1: 100, 18: 90, 33: 80}[n], reveal=(n == 1))
    elif n == 2:
        kids = [node("Street", children=enemy_grid(f, 5, first=18, kinds=("FootSoldier", "FootSoldier"),
                                                   prefix="Soldier"))]
    elif n in (3, 15, 38):
        kids = target_car_level(f, root, target - 1)
    elif n in (10, 20):
        kids = target_car_level(f, root, target - 1, kind="ambulansedetroy", name="Ambulance", body="bld_white",
                                stripe="red_cross")
    elif n == 4:
        kids = level_four(f, root)
    elif n == 7:
        kids = keys_level(f, root)
    elif n == 27:
        kids = keys_level(f, root, loose_keys=4, spot=False)
    elif n == 5:
        kids = first_wave_level(f, root, 3, 3)
    elif n == 14:
        kids = level_fourteen(f, root)
    elif n == 30:
        kids = level_thirty(f, root)
    else:
        kids = [node("Enemies", children=enemy_grid(f, target, first=18))]
    return {"objects": [{
        "template": "template:KillTargetLevel", "name": "Level%d" % n, "position": [x, 0, z],
        "components": [comp("level_setting", enemies=target)],
        "overrides": {"Start": {"position": [0, 0.2, 0], "rotation": [0, round(yaw(dx, dz)), 0]},
                      "CutScene": {"components": [comp("CameraPath", points=cut_points(f))]}},
        "children": kids}]}


def kill_target_template():
    return {"objects": [node("KillTargetLevel", comps=[
        comp("level_setting", enemies=5, Position="/KillTargetLevel/Start")], children=[
        node("Start", pos=(0, 0.2, 0)),
        node("CutScene", active=False, comps=[comp("CameraPath", points=[[0, 10, -18], [0, 7, -9], [0, 5, 0],
                                                                        [0, 3.6, 8]])])])]}
