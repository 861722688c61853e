"""The shared city of Main_Scene: street grid, blocks, landmarks, lamps and parked cars."""
from common import comp, node, shape

ROADS = [-64, -32, 0, 32, 64]   # road centre lines, in x and in z
ROAD_HALF = 5.0                 # asphalt half width
KERB = 0.15                     # pavement height (under the navmesh's climb)
EDGE = 80.0                     # the city is 160 x 160
HARBOUR_Z = 72.0                # the quay edge; water beyond

BUILDING_MATS = ["bld_teal", "bld_terracotta", "bld_sand", "bld_slate", "bld_mauve", "bld_concrete"]

# Blocks are named by their south-west road crossing; special blocks hold the landmarks.
HOSPITAL_BLOCK = (32, -32)
YARD_BLOCK = (-64, -64)
STADIUM_BLOCK = (32, 32)
PARK_BLOCK = (-32, 0)


def block_centre(bx, bz):
    return bx + 16.0, bz + 16.0


def _rand(seed):
    # Small deterministic generator: the city must come out the same on every run.
    state = [seed * 2654435761 % 4294967296 or 1]

    def next_value():
        state[0] = (1103515245 * state[0] + 12345) % 2147483648
        return state[0] / 2147483648.0
    return next_value


def building(name, x, z, w, d, h, mat, rnd):
    kids = [shape("Roof", "box", "bld_roof", (0, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4))]
    # Lit window bands on the two street faces: cheap and readable at dusk.
    bands = max(1, int(h // 3.2))
    for i in range(min(bands, 4)):
        y = 2.2 + i * (h - 2.5) / max(1, min(bands, 4))
        mat_w = "window_warm" if rnd() > 0.35 else "window_cool"
        kids.append(shape("Windows", "box", mat_w, (0, y, 0), (w + 0.06, 0.7, d * 0.8)))
    return node(name, pos=(x, KERB, z), children=[
        node("Body", pos=(0, h / 2, 0), scale=(w, h, d), comps=[comp("BoxCollider"), comp(
            "MeshRenderer", mesh="box", materials=["material:" + mat])])] + kids)


def ordinary_block(bx, bz, index):
    rnd = _rand(index * 7 + 3)
    cx, cz = block_centre(bx, bz)
    kids = []
    # Four lots per block, each a building of its own height and colour.
    for i, (ox, oz) in enumerate([(-4.5, -4.5), (4.5, -4.5), (-4.5, 4.5), (4.5, 4.5)]):
        if rnd() < 0.06:
            continue  # an empty lot now and then breaks the rhythm
        w = 6.0 + rnd() * 2.5
        d = 6.0 + rnd() * 2.5
        h = 5.0 + rnd() * (22.0 if abs(cx) < 40 and abs(cz) < 40 else 12.0)
        mat = BUILDING_MATS[int(rnd() * len(BUILDING_MATS)) % len(BUILDING_MATS)]
        kids.append(building("Building%d" % i, ox, oz, w, d, h, mat, rnd))
    return kids


def hospital():
    kids = [building("Hospital", 0, 0, 14, 10, 12, "bld_white", _rand(99))]
    # Red crosses on the street face and the roof: the level-4 destination reads from afar.
    kids += [shape("CrossV", "box", "red_cross", (0, 8.6, -5.1), (1.2, 4.0, 0.2)),
             shape("CrossH", "box", "red_cross", (0, 8.6, -5.1), (4.0, 1.2, 0.2)),
             shape("RoofCrossV", "box", "red_cross", (0, 12.5, 0), (1.5, 0.1, 5.0)),
             shape("RoofCrossH", "box", "red_cross", (0, 12.5, 0), (5.0, 0.1, 1.5)),
             shape("Canopy", "box", "bld_concrete", (0, 3.2, -6.2), (6, 0.3, 2.4))]
    return kids


def yard():
    kids = []
    colours = ["container_red", "container_blue", "container_green", "container_orange"]
    for i, (x, z, rot) in enumerate([(-5, -5, 0), (-5, -2.2, 0), (-5, -3.6, 0), (3, 5, 90), (5.8, 5, 90)]):
        y = 1.3 if i != 2 else 3.9
        kids.append(shape("Container%d" % i, "box", colours[i % 4], (x, y, z), (6, 2.6, 2.4), rot=(0, rot, 0),
                          collider=True))
    kids.append(node("Crane", pos=(4, 0, -4), children=[
        shape("Tower", "box", "crane_yellow", (0, 9, 0), (1.2, 18, 1.2), collider=True),
        shape("Jib", "box", "crane_yellow", (-3, 18.4, 0), (14, 0.8, 0.8)),
        shape("Counter", "box", "metal", (3.2, 17.6, 0), (2, 1.6, 1.2)),
        shape("Cable", "box", "metal", (-8, 14, 0), (0.08, 8, 0.08)),
        shape("Hook", "box", "crane_yellow", (-8, 9.8, 0), (0.6, 0.5, 0.6))]))
    kids.append(node("WindTurbine", pos=(-4, 0, 5), children=[
        shape("Mast", "cylinder", "bld_white", (0, 10, 0), (0.9, 10, 0.9), collider=True),
        shape("Hub", "sphere", "bld_white", (0, 20.2, -0.6), 1.0),
        shape("Blade0", "box", "bld_white", (0, 23.6, -0.8), (0.5, 7, 0.15)),
        shape("Blade1", "box", "bld_white", (2.95, 18.5, -0.8), (0.5, 7, 0.15), rot=(0, 0, 120)),
        shape("Blade2", "box", "bld_white", (-2.95, 18.5, -0.8), (0.5, 7, 0.15), rot=(0, 0, -120))]))
    kids.append(shape("Chimney", "cylinder", "bld_concrete", (6, 7, 6), (1.6, 7, 1.6), collider=True))
    kids.append(shape("ChimneyTop", "cylinder", "container_red", (6, 14.2, 6), (1.7, 0.3, 1.7)))
    return kids


def stadium():
    kids = [shape("Pitch", "box", "pitch_green", (0, 0.03, 0), (15, 0.06, 15)),
            shape("LineMid", "box", "lane_white", (0, 0.07, 0), (15, 0.02, 0.15))]
    # The soccer goal on the north side; its frame is solid, the net is see-through.
    kids.append(node("SoccerGoal", pos=(0, 0, 6.4), children=[
        shape("PostL", "box", "bld_white", (-2.5, 1.1, 0), (0.2, 2.2, 0.2), collider=True),
        shape("PostR", "box", "bld_white", (2.5, 1.1, 0), (0.2, 2.2, 0.2), collider=True),
        shape("Bar", "box", "bld_white", (0, 2.2, 0), (5.2, 0.2, 0.2)),
        shape("Net", "box", "goal_net", (0, 1.1, 0.8), (5, 2.2, 0.05))]))
    kids.append(shape("Stand", "box", "bld_slate", (-7, 1.5, 0), (1.6, 3, 14), collider=True))
    kids.append(shape("StandRoof", "box", "container_blue", (-7, 3.2, 0), (2.4, 0.3, 14.5)))
    return kids


def park():
    kids = [shape("Lawn", "box", "pitch_green", (0, 0.03, 0), (15, 0.06, 15))]
    for i, (x, z) in enumerate([(-4, -4), (4, -3), (-3, 4), (4, 4.5), (0, 0)]):
        kids.append(node("Tree%d" % i, pos=(x, 0, z), children=[
            shape("Trunk", "cylinder", "tree_trunk", (0, 1.2, 0), (0.4, 1.2, 0.4), collider=True),
            shape("Crown", "sphere", "tree_leaves", (0, 3.4, 0), (2.8, 2.6, 2.8))]))
    return kids


def blocks():
    out = []
    index = 0
    for bx in ROADS[:-1]:
        for bz in ROADS[:-1]:
            cx, cz = block_centre(bx, bz)
            key = (bx, bz)
            if key == HOSPITAL_BLOCK:
                name, kids = "HospitalBlock", hospital()
            elif key == YARD_BLOCK:
                name, kids = "IndustrialYard", yard()
            elif key == STADIUM_BLOCK:
                name, kids = "StadiumCorner", stadium()
            elif key == PARK_BLOCK:
                name, kids = "Park", park()
            else:
                name, kids = "Block_%d_%d" % (index // 4, index % 4), ordinary_block(bx, bz, index)
            # The block's pavement slab: 22 x 22, leaving 10 units of asphalt between blocks.
            slab = node("Pavement", pos=(0, KERB / 2, 0), scale=(22, KERB, 22), comps=[
                comp("BoxCollider"), comp("MeshRenderer", mesh="box", materials=["material:pavement"])])
            out.append(node(name, pos=(cx, 0, cz), children=[slab] + kids))
            index += 1
    return out


def outskirts():
    """The ring beyond the outer roads: low warehouses west, east and south; the harbour north."""
    rnd = _rand(1234)
    out = []
    i = 0
    for along in [-48, -16, 16, 48]:
        for side, (px, pz, w, d) in [("W", (-74.5, along, 8, 22)), ("E", (74.5, along, 8, 22)),
                                     ("S", (along, -74.5, 22, 8))]:
            # Two warehouses per lot, split along the road.
            long_x = w > d
            halves = []
            for k, off in enumerate((-5.5, 5.5)):
                h = 4 + rnd() * 7
                mat = BUILDING_MATS[(i + 2 * k) % len(BUILDING_MATS)]
                ox, oz = (off, 0) if long_x else (0, off)
                bw, bd = (9.5, d - 2) if long_x else (w - 1, 9.5)
                halves.append(building("Warehouse%d" % k, ox, oz, bw, bd, h, mat, rnd))
            out.append(node("Outer%s%d" % (side, i), pos=(px, 0, pz), children=[
                node("Pavement", pos=(0, KERB / 2, 0), scale=(w + 2, KERB, d + 2), comps=[
                    comp("BoxCollider"), comp("MeshRenderer", mesh="box", materials=["material:pavement"])])] + halves))
            i += 1
    return out


def harbour():
    kids = [
        # Quay edge along the north of the city; the water lies a metre and a half down.
        shape("Quay", "box", "bld_concrete", (0, -0.1, 70.5), (170, 0.4, 3), collider=True),
        shape("QuayEdge", "box", "crane_yellow", (0, 0.12, 71.9), (170, 0.08, 0.2)),
        shape("Water", "box", "water", (0, -1.6, 82), (200, 0.2, 20)),
        shape("SeaWall", "box", "bld_concrete", (0, -1.5, 72.2), (170, 3, 0.4)),
    ]
    for i, x in enumerate(range(-72, 73, 16)):
        kids.append(shape("Bollard%d" % i, "cylinder", "metal", (x, 0.4, 71.2), (0.35, 0.3, 0.35)))
    kids.append(node("Boat", pos=(20, -1.3, 78), children=[
        shape("Hull", "box", "container_red", (0, 0.4, 0), (4, 1.2, 12)),
        shape("Cabin", "box", "bld_white", (0, 1.6, -2), (3, 1.4, 3))]))
    return kids


def lamps():
    out = []
    i = 0
    for x in ROADS:
        for z in ROADS:
            for dx, dz in [(6.5, 6.5), (-6.5, -6.5)]:
                px, pz = x + dx, z + dz
                if abs(px) > EDGE - 4 or pz > HARBOUR_Z - 3 or abs(pz) > EDGE - 4:
                    continue
                out.append(node("Lamp%d" % i, pos=(px, KERB, pz), children=[
                    shape("Pole", "cylinder", "metal", (0, 2.5, 0), (0.18, 2.5, 0.18)),
                    shape("Arm", "box", "metal", (-dx / 13, 4.9, -dz / 13), (0.9, 0.1, 0.1), rot=(0, 45, 0)),
                    shape("Light", "sphere", "lamp", (-dx / 8, 4.75, -dz / 8), 0.45)]))
                i += 1
    return out


def lane_markings():
    out = []
    i = 0
    for c in ROADS:
        for a, b in zip(ROADS[:-1], ROADS[1:]):
            mid, length = (a + b) / 2, (b - a) - 2 * ROAD_HALF - 2
            out.append(shape("LaneX%d" % i, "box", "lane_yellow", (mid, 0.01, c), (length, 0.02, 0.25)))
            out.append(shape("LaneZ%d" % i, "box", "lane_yellow", (c, 0.01, mid), (0.25, 0.02, length)))
            i += 1
        # Zebra crossings on the centre crossroads' approaches.
    for k, (x, z, rx) in enumerate([(0, -7.5, 0), (0, 7.5, 0), (-7.5, 0, 90), (7.5, 0, 90)]):
        stripes = []
        for s in range(-3, 4):
            off = s * 1.3
            stripes.append(shape("Stripe%d" % (s + 3), "box", "lane_white",
                                 (off, 0.012, 0) if rx == 0 else (0, 0.012, off),
                                 (0.6, 0.02, 2.2) if rx == 0 else (2.2, 0.02, 0.6)))
        out.append(node("Crossing%d" % k, pos=(x, 0, z), children=stripes))
    return out


CAR_COLOURS = ["car_red", "car_blue", "car_yellow", "car_white", "car_green", "car_black"]


def parking_spots():
    spots = []
    for i, c in enumerate(ROADS[:-1]):
        spots.append(((c + 12, 3.5), 90))
        spots.append(((c + 22, -3.5), 90))
        spots.append(((3.5, c + 14), 0))
        spots.append(((-3.5, c + 24), 0))
        spots.append(((c + 18, 35.5), 90))
        spots.append(((-35.5, c + 10), 0))
    return spots


def parked_cars():
    out = []
    for i, ((x, z), rot) in enumerate(parking_spots()):
        out.append({"template": "template:ParkedCar", "name": "ParkedCar%d" % i, "position": [x, 0, z],
                    "rotation": [0, rot, 0],
                    "overrides": {"Body": {"components": [comp("MeshRenderer", materials=[
                        "material:" + CAR_COLOURS[i % len(CAR_COLOURS)]])]}}})
    return out


def city():
    ground = node("Ground", pos=(0, -0.5, -6.5), scale=(2 * EDGE + 10, 1, 157), comps=[
        comp("BoxCollider"), comp("MeshRenderer", mesh="box", materials=["material:asphalt"])])
    return node("City", comps=[comp("NavSurface", agentRadius=0.5, cellSize=0.3, tileSize=96)],
                children=[ground] + blocks() + outskirts() +
                [node("Harbour", children=harbour()), node("Streets", children=lane_markings()),
                 node("Lamps", children=lamps()), node("ParkedCars", children=parked_cars())])


def parked_car_template():
    return {"objects": [node("ParkedCar", comps=[comp("BoxCollider", size=[1.9, 1.4, 4.2], center=[0, 0.75, 0])],
                             children=[
        shape("Body", "box", "car_red", (0, 0.6, 0), (1.9, 0.7, 4.2)),
        shape("Cabin", "box", "car_glass", (0, 1.2, -0.2), (1.7, 0.6, 2.2)),
        shape("WheelsF", "cylinder", "tyre", (0, 0.35, 1.3), (0.7, 1.0, 0.7), rot=(0, 0, 90)),
        shape("WheelsB", "cylinder", "tyre", (0, 0.35, -1.3), (0.7, 1.0, 0.7), rot=(0, 0, 90)),
        shape("Lights", "box", "lamp", (0, 0.65, 2.11), (1.5, 0.15, 0.04))])]}
