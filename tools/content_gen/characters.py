"""Hero, enemy and effect templates: primitive figures on the shared rig part names."""
from common import comp, node, shape


def part(name, pos, children):
    return node(name, pos=pos, children=children)


def hero_animator():
    once = ["attack1", "attack2", "attack3", "dodge", "hit", "jump", "PickUp_RH", "PickUp_RH 0",
            "JumpForAttack", "skill"]
    return comp("Animator", blendTime=0.12, states=[
        {"name": "idle", "clip": "clip:idle"}, {"name": "walk", "clip": "clip:walk"},
        {"name": "run", "clip": "clip:run"}, {"name": "jump", "clip": "clip:jump"},
        {"name": "attack1", "clip": "clip:attack"}, {"name": "attack2", "clip": "clip:attack"},
        {"name": "attack3", "clip": "clip:power_attack"}, {"name": "dodge", "clip": "clip:jump"},
        {"name": "skill", "clip": "clip:power_attack"},
        {"name": "hit", "clip": "clip:hit"}, {"name": "death", "clip": "clip:death"},
        {"name": "1HandSmallWeaponVictory", "clip": "clip:victory"},
        {"name": "PickUp_RH", "clip": "clip:pickup"}, {"name": "PickUp_RH 0", "clip": "clip:pickup"},
        {"name": "JumpForAttack", "clip": "clip:jump"}],
        bools=[], transitions=[{"from": s, "to": "idle", "atEnd": True} for s in once])


def strike(root, name, pos, size, lo, hi):
    """The hero's attack collider: tagged "E_Plane" so objectives can tell hits from bumps."""
    return node(name, tag="E_Plane", active=False, pos=pos, comps=[
        comp("BoxCollider", isTrigger=True, size=size),
        comp("HitVolume", shooterTag="Player", shooter="/" + root, minDamage=lo, maxDamage=hi, variance=10,
             criticalChance=12)])


def hero_root(root, model, strikes, stats, mover, skills, speed=(4.5, 8.5)):
    return {"objects": [node(root, tag="Player", comps=[
        comp("StatusC", maxHealth=100, totalMaxHealth=100, health=100, maxMana=100,
             totalMaxMana=100, mana=100, mainModel="/%s/Model" % root, **stats),
        comp("CharacterMover", **mover),
        comp("PlayerController", walkSpeed=speed[0], runSpeed=speed[1], model="/%s/Model" % root,
             comboVolumes=["/%s/%s" % (root, s["name"]) for s in strikes], comboDelay=[0.12, 0.12, 0.2],
             comboActive=0.22, comboDuration=[0.45, 0.45, 0.7], skills=skills)],
        children=[model] + strikes)]}


def skills_for(root, first, second):
    return [{"name": first, "spawn": "template:HeroBurst", "spawnOffset": [0, 1, 2], "activeTime": 0.4,
             "manaCost": 10, "cooldown": 2.5, "animState": "skill"},
            {"name": second, "spawn": "template:HeroShockwave", "spawnOffset": [0, 0.5, 0], "activeTime": 0.5,
             "manaCost": 20, "cooldown": 6, "animState": "attack3"}]


def robot():
    m, steel, glow = "hero_red", "metal", "hero_yellow"
    model = node("Model", comps=[hero_animator()], children=[
        part("LegL", (-0.2, 0.9, 0), [shape("Mesh", "box", steel, (0, -0.45, 0), (0.24, 0.9, 0.26)),
                                      shape("Boot", "box", m, (0, -0.82, 0.06), (0.3, 0.18, 0.4))]),
        part("LegR", (0.2, 0.9, 0), [shape("Mesh", "box", steel, (0, -0.45, 0), (0.24, 0.9, 0.26)),
                                     shape("Boot", "box", m, (0, -0.82, 0.06), (0.3, 0.18, 0.4))]),
        part("Body", (0, 0.9, 0), [
            shape("Torso", "box", m, (0, 0.42, 0), (0.7, 0.8, 0.42)),
            shape("Core", "sphere", glow, (0, 0.52, 0.21), 0.2),
            shape("Belt", "box", steel, (0, 0.04, 0), (0.6, 0.14, 0.38)),
            part("Head", (0, 0.85, 0), [
                shape("Mesh", "box", m, (0, 0.2, 0), (0.4, 0.36, 0.38)),
                shape("Visor", "box", glow, (0, 0.22, 0.19), (0.32, 0.09, 0.04)),
                shape("Antenna", "cylinder", steel, (0.14, 0.5, 0), (0.04, 0.14, 0.04))]),
            part("ArmL", (-0.45, 0.74, 0), [shape("Pad", "box", m, (0, 0.04, 0), (0.3, 0.22, 0.34)),
                                            shape("Mesh", "box", steel, (0, -0.33, 0), (0.18, 0.66, 0.18))]),
            part("ArmR", (0.45, 0.74, 0), [shape("Pad", "box", m, (0, 0.04, 0), (0.3, 0.22, 0.34)),
                                           shape("Mesh", "box", steel, (0, -0.33, 0), (0.18, 0.66, 0.18)),
                                           shape("Cannon", "cylinder", glow, (0, -0.7, 0.05), (0.14, 0.1, 0.14))])])])
    strikes = [strike("Hero0Robot", "Strike", (0, 1, 1.1), [2.0, 1.8, 2.0], 10, 18)]
    return hero_root("Hero0Robot", model, strikes,
                     dict(atk=40, def_=0, matk=30, mdef=12) | {}, dict(radius=0.4, height=1.8, center=[0, 0.9, 0]),
                     skills_for("Hero0Robot", "FireBolt", "FlameThrower"))


def beast():
    m, dark, horn = "hero_green", "metal", "hero_yellow"
    model = node("Model", scale=1.35, comps=[hero_animator()], children=[
        part("LegL", (-0.3, 0.9, 0), [shape("Mesh", "box", m, (0, -0.45, 0), (0.38, 0.9, 0.42)),
                                      shape("Claw", "box", dark, (0, -0.86, 0.12), (0.42, 0.12, 0.5))]),
        part("LegR", (0.3, 0.9, 0), [shape("Mesh", "box", m, (0, -0.45, 0), (0.38, 0.9, 0.42)),
                                     shape("Claw", "box", dark, (0, -0.86, 0.12), (0.42, 0.12, 0.5))]),
        part("Body", (0, 0.9, 0), [
            shape("Torso", "sphere", m, (0, 0.5, 0.08), (1.1, 1.0, 0.8)),
            shape("Belly", "sphere", horn, (0, 0.42, 0.3), (0.6, 0.6, 0.3)),
            shape("Hump", "sphere", m, (0, 0.85, -0.2), (0.9, 0.5, 0.6)),
            part("Head", (0, 0.95, 0.25), [
                shape("Mesh", "box", m, (0, 0.15, 0.12), (0.55, 0.4, 0.55)),
                shape("Jaw", "box", dark, (0, -0.02, 0.28), (0.45, 0.12, 0.35)),
                shape("HornL", "cylinder", horn, (-0.25, 0.42, 0.05), (0.08, 0.18, 0.08), rot=(0, 0, 25)),
                shape("HornR", "cylinder", horn, (0.25, 0.42, 0.05), (0.08, 0.18, 0.08), rot=(0, 0, -25)),
                shape("Eyes", "box", "enemy_eye_yellow", (0, 0.22, 0.4), (0.36, 0.06, 0.03))]),
            part("ArmL", (-0.62, 0.8, 0.05), [shape("Mesh", "box", m, (0, -0.42, 0), (0.32, 0.9, 0.32)),
                                              shape("Fist", "sphere", dark, (0, -0.92, 0.02), 0.38)]),
            part("ArmR", (0.62, 0.8, 0.05), [shape("Mesh", "box", m, (0, -0.42, 0), (0.32, 0.9, 0.32)),
                                             shape("Fist", "sphere", dark, (0, -0.92, 0.02), 0.38)])])])
    strikes = [strike("Hero1Beast", "Strike", (0, 1.2, 1.4), [2.6, 2.2, 2.4], 12, 20)]
    return hero_root("Hero1Beast", model, strikes, dict(atk=46, def_=0, matk=20, mdef=14),
                     dict(radius=0.6, height=2.4, center=[0, 1.2, 0]), skills_for("Hero1Beast", "Slam", "Charge"),
                     speed=(4.2, 8.0))


def dragon():
    m, wing, belly = "hero_blue", "hero_yellow", "hero_yellow"
    model = node("Model", comps=[hero_animator()], children=[
        part("LegL", (-0.22, 0.8, -0.1), [shape("Mesh", "box", m, (0, -0.4, 0), (0.26, 0.8, 0.3))]),
        part("LegR", (0.22, 0.8, -0.1), [shape("Mesh", "box", m, (0, -0.4, 0), (0.26, 0.8, 0.3))]),
        part("Body", (0, 0.9, 0), [
            shape("Torso", "capsule", m, (0, 0.4, 0), (0.62, 0.45, 0.55), rot=(20, 0, 0)),
            shape("Belly", "box", belly, (0, 0.35, 0.24), (0.4, 0.6, 0.08), rot=(20, 0, 0)),
            shape("WingL", "box", wing, (-0.8, 0.75, -0.25), (1.3, 0.06, 0.6), rot=(0, 15, 25)),
            shape("WingR", "box", wing, (0.8, 0.75, -0.25), (1.3, 0.06, 0.6), rot=(0, -15, -25)),
            shape("Tail", "box", m, (0, 0.05, -0.8), (0.22, 0.2, 1.0), rot=(-20, 0, 0)),
            shape("TailTip", "box", wing, (0, -0.12, -1.35), (0.4, 0.08, 0.3), rot=(-20, 0, 0)),
            part("Head", (0, 0.9, 0.15), [
                shape("Mesh", "box", m, (0, 0.18, 0.05), (0.42, 0.36, 0.45)),
                shape("Snout", "box", m, (0, 0.1, 0.38), (0.3, 0.2, 0.35)),
                shape("Eyes", "box", "enemy_eye_yellow", (0, 0.26, 0.28), (0.36, 0.06, 0.03)),
                shape("Crest", "box", wing, (0, 0.42, -0.05), (0.08, 0.18, 0.4))]),
            part("ArmL", (-0.38, 0.62, 0.1), [shape("Mesh", "box", m, (0, -0.26, 0), (0.14, 0.52, 0.14))]),
            part("ArmR", (0.38, 0.62, 0.1), [shape("Mesh", "box", m, (0, -0.26, 0), (0.14, 0.52, 0.14))])])])
    strikes = [strike("Hero2Dragon", "Strike", (0, 1, 1.3), [2.2, 1.8, 2.4], 11, 19)]
    return hero_root("Hero2Dragon", model, strikes, dict(atk=42, def_=0, matk=34, mdef=12),
                     dict(radius=0.45, height=1.9, center=[0, 0.95, 0]), skills_for("Hero2Dragon", "FireBreath", "TailSwing"))


def fix_def(t):
    # "def" is a Python keyword, so the builders write "def_".
    for o in t["objects"]:
        for c in o["components"]:
            f = c.get("fields", {})
            if "def_" in f:
                f.pop("def_")
                f["def"] = 19
    return t


def enemy_animator():
    return comp("Animator", blendTime=0.15, states=[
        {"name": "Idle", "clip": "clip:idle"}, {"name": "Walk", "clip": "clip:walk"},
        {"name": "Run", "clip": "clip:run"}, {"name": "Attack", "clip": "clip:attack"},
        {"name": "Hit", "clip": "clip:hit"}, {"name": "Death", "clip": "clip:death"}],
        bools=[{"name": "moving"}, {"name": "running"}],
        transitions=[{"from": "Idle", "to": "Walk", "when": "moving"},
                     {"from": "Walk", "to": "Idle", "when": "moving", "is": False},
                     {"from": "Walk", "to": "Run", "when": "running"},
                     {"from": "Run", "to": "Walk", "when": "running", "is": False},
                     {"from": "Attack", "to": "Idle", "atEnd": True}, {"from": "Hit", "to": "Idle", "atEnd": True}])


def enemy(root, accent, health, atk, speed, weapon, reach, attack_range, detect, body_mat="enemy_dark"):
    dark = body_mat
    arm_r = [shape("Mesh", "box", dark, (0, -0.36, 0), (0.2, 0.74, 0.2))] + weapon
    model = node("Model", comps=[enemy_animator()], children=[
        part("LegL", (-0.2, 0.9, 0), [shape("Mesh", "box", dark, (0, -0.45, 0), (0.24, 0.9, 0.26))]),
        part("LegR", (0.2, 0.9, 0), [shape("Mesh", "box", dark, (0, -0.45, 0), (0.24, 0.9, 0.26))]),
        part("Body", (0, 0.9, 0), [
            shape("Torso", "box", dark, (0, 0.4, 0), (0.72, 0.78, 0.42)),
            shape("Stripe", "box", accent, (0, 0.55, 0.215), (0.5, 0.1, 0.02)),
            part("Head", (0, 0.82, 0), [
                shape("Mesh", "box", dark, (0, 0.18, 0), (0.4, 0.36, 0.4)),
                shape("Visor", "box", accent, (0, 0.22, 0.2), (0.32, 0.08, 0.03))]),
            part("ArmL", (-0.48, 0.72, 0), [shape("Mesh", "box", dark, (0, -0.36, 0), (0.2, 0.74, 0.2))]),
            part("ArmR", (0.48, 0.72, 0), arm_r)])])
    claw = node("Claw", active=False, pos=(0, 1, reach / 2 + 0.3), comps=[
        comp("BoxCollider", isTrigger=True, size=[1.4, 1.4, reach]),
        comp("HitVolume", shooterTag="Enemy", minDamage=4, maxDamage=9, variance=10)])
    return {"objects": [node(root, tag="Enemy", comps=[
        comp("StatusC", atk=atk, def_=0, matk=4, mdef=2, maxHealth=health,
             totalMaxHealth=health, health=health, deathBody="template:EnemyRemains",
             Death_partical="template:EnemySmoke", Coins="template:ArenaCoin"),
        comp("CapsuleCollider", center=[0, 1, 0], radius=0.5, height=2),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavAgent", speed=speed, acceleration=12, angularSpeed=360, radius=0.5, avoidancePriority=50),
        comp("EnemyAI", attackVolume="/%s/Claw" % root, attackRange=attack_range, attackCooldown=1.8,
             attackDelay=0.35, attackActive=0.2, detectRadius=detect, loseRadius=detect + 12)],
        children=[model, claw])]}


def fix_enemy_def(t, value):
    for o in t["objects"]:
        for c in o["components"]:
            f = c.get("fields", {})
            if "def_" in f:
                f.pop("def_")
                f["def"] = value
    return t


def foot_soldier():
    blade = [shape("Baton", "box", "enemy_accent_red", (0, -0.8, 0.25), (0.08, 0.08, 0.7))]
    return fix_enemy_def(enemy("FootSoldier", "enemy_accent_red", 80, 14, 3.4, blade, 1.6, 1.7, 14), 3)


def gunner():
    gun = [shape("Gun", "box", "metal", (0, -0.7, 0.35), (0.14, 0.18, 0.8)),
           shape("Muzzle", "box", "enemy_accent_cyan", (0, -0.7, 0.78), (0.1, 0.1, 0.06))]
    # Looks ranged (a long gun, a longer reach), fights with the same swing.
    return fix_enemy_def(enemy("Gunner", "enemy_accent_cyan", 70, 16, 3.0, gun, 2.4, 2.3, 16), 2)


def effects():
    out = {}
    out["EnemyRemains"] = {"objects": [node("EnemyRemains", children=[
        shape("Plate", "box", "enemy_dark", (0, 0.1, 0), (0.9, 0.2, 0.5), rot=(0, 20, 0)),
        shape("Helmet", "box", "enemy_dark", (0.4, 0.15, 0.3), (0.4, 0.3, 0.4), rot=(0, -30, 10)),
        shape("Spark", "sphere", "enemy_accent_red", (0.1, 0.25, 0), 0.2)])]}
    out["EnemySmoke"] = {"objects": [node("EnemySmoke", comps=[comp(
        "ParticleSystem", loop=False, duration=0.6, emissionRate=0, burstCount=24, startLifetime=0.9, startSpeed=3,
        startSize=0.6, endSize=1.6, startColor="#40404080", endColor="#20202000", spreadAngle=70)])]}
    out["HeroBurst"] = {"objects": [node("HeroBurst", comps=[
        comp("SphereCollider", isTrigger=True, radius=1.6),
        comp("HitVolume", shooterTag="Player", minDamage=18, maxDamage=28, variance=10, criticalChance=10,
             lifetime=0.6),
        comp("ParticleSystem", loop=False, duration=0.4, emissionRate=0, burstCount=40, startLifetime=0.5,
             startSpeed=5, startSize=0.5, endSize=0.1, startColor="#ffb020", endColor="#ff300000", spreadAngle=90)])]}
    out["HeroShockwave"] = {"objects": [node("HeroShockwave", comps=[
        comp("BoxCollider", isTrigger=True, size=[7, 2, 7], center=[0, 0.5, 0]),
        comp("HitVolume", shooterTag="Player", minDamage=14, maxDamage=22, variance=10, criticalChance=8,
             lifetime=0.7),
        comp("ParticleSystem", loop=False, duration=0.5, emissionRate=0, burstCount=60, startLifetime=0.6,
             startSpeed=8, startSize=0.7, endSize=0.2, startColor="#80e0ff", endColor="#2060ff00", spreadAngle=88)])]}
    out["BombBlast"] = {"objects": [node("BombBlast", comps=[comp(
        "ParticleSystem", loop=False, duration=0.5, emissionRate=0, burstCount=80, startLifetime=1.0, startSpeed=9,
        startSize=1.2, endSize=2.5, startColor="#ff8020", endColor="#30303000", spreadAngle=180)])]}
    out["DefuseSmoke"] = {"objects": [node("DefuseSmoke", comps=[comp(
        "ParticleSystem", loop=False, duration=0.5, emissionRate=0, burstCount=30, startLifetime=0.9, startSpeed=2,
        startSize=0.5, endSize=1.4, startColor="#c0c0c0a0", endColor="#80808000", spreadAngle=40)])]}
    return out


def templates():
    t = {"Hero0Robot": fix_def(robot()), "Hero1Beast": fix_def(beast()), "Hero2Dragon": fix_def(dragon()),
         "FootSoldier": foot_soldier(), "Gunner": gunner()}
    t.update(effects())
    return t
