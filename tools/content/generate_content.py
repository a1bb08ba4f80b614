#!/usr/bin/env python3
"""Writes the game's authored data under assets/: scenes, level definitions, section, racer and decor
templates, materials, settings and the names list.

The files are what an editor would save; this script is how they are authored here. Run it from
anywhere and commit what it writes:   python3 tools/content/generate_content.py
  --out DIR   writes into DIR instead of assets/
  --check     writes into a temporary folder and fails, naming each file, where assets/ differs

The course falls along +z. Each section has a ground profile of its own: the base slope SLOPE with
smooth stretches that are steeper or gentler (rolls and dips, run-ups before the ramps); every
profile begins and ends at the base slope, so sections join without a kink. A section's ramps,
obstacles, coins and fences stand on its profile, its end marker sits where the profile ends, and
the terrain generator of each level is given the profile of that level's chain of sections, so the
terrain is the ground everything stands on.
"""

import argparse
import filecmp
import json
import math
import os
import random
import sys
import tempfile
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glb  # noqa: E402
import models  # noqa: E402
import movers  # noqa: E402
import player_input  # noqa: E402
import presentation  # noqa: E402
import services_content  # noqa: E402
import sounds  # noqa: E402
import ui_content  # noqa: E402
import ui_screens  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

SLOPE = 0.3
PITCH = math.degrees(math.atan(SLOPE))  # the ground's downward tilt along +z, degrees
TRACK_HALF_WIDTH = 24.0  # fences stand at +-this x
# Fences reach this far above the ground: no flight off a ramp clears them, so the course is closed.
FENCE_HEIGHT = 40.0
FENCE_SEGMENT = 20.0  # fences follow the ground in pieces this long
FENCE_THICKNESS = 6.0
RAIL_HEIGHT = 1.2  # the part of a fence that is seen
RAIL_THICKNESS = 0.5
RACER_MASK = ["Default", "Terrain", "Sand", "TrackPieces", "Obstacles", "Racers"]
# Fences and the ramps' side walls are on the obstacle layer too, so the AI's probes see them.
PROBE_MASK = ["Obstacles"]

# Terrain: starts 50 units behind the track's origin, 1600 units long, 257 samples per side.
TERRAIN_BEHIND = 50.0
TERRAIN_LENGTH = 1600
TERRAIN_WIDTH = 240
TERRAIN_RESOLUTION_STEP = 2
TERRAIN_SAMPLES = 2 ** (TERRAIN_RESOLUTION_STEP + 5) + 1
NOISE_AMPLITUDE = 0.3  # world units, peak to trough of the ground's texture


class Profile:
    """A section's ground height over its local z: the base slope plus smooth slope bumps, each
    (start, width, extra slope) raising the fall rate by up to extra slope over [start, start + width]
    with a raised-cosine shape (negative extra: a gentler stretch)."""

    def __init__(self, bumps=()):
        self.bumps = list(bumps)

    def height(self, z):
        drop = SLOPE * z
        for start, width, extra in self.bumps:
            u = min(max((z - start) / width, 0.0), 1.0)
            drop += extra * width * (u - math.sin(2.0 * math.pi * u) / (2.0 * math.pi)) / 2.0
        return -drop


FLAT = Profile()
_profile = [FLAT]  # the profile the section being written stands on


def ground(z):
    return _profile[-1].height(z)


def r(value, digits=4):
    value = round(value, digits)
    return int(value) if value == int(value) else value


def vec(*values):
    return [r(v) for v in values]


def guid(name):
    return str(uuid.uuid5(uuid.NAMESPACE_URL, "galeway:" + name))


def write(relative, content):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        if isinstance(content, str):
            out.write(content)
        else:
            json.dump(content, out, indent=2)
            out.write("\n")


_written_meshes = {}


def write_mesh(name, model):
    """Writes meshes/<name>.glb, reads it back to check it, and returns its address."""
    relative = "meshes/%s.glb" % name
    data = glb.encode(name, model.primitives())
    glb.read(data, relative)
    # Sections of every theme share a mesh where their geometry is the same; it must be the same.
    assert _written_meshes.setdefault(relative, data) == data, relative + " written twice, differently"
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    return relative


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, layer=None,
        tag=None, active=None, template=None):
    o = {"name": name}
    if template is not None:
        o["template"] = template
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, fields=None, enabled=None):
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(path, component=None):
    out = {"ref": path}
    if component:
        out["component"] = component
    return out


def asset(address):
    return {"asset": address}


def data_asset(type_name, name, fields):
    return {"type": type_name, "name": name, "guid": guid(name), "fields": fields}


def one_object(o):
    return {"objects": [o]}


def curve(*keys, digits=4):
    return {"keys": [{"time": r(t, digits), "value": r(v), "inTangent": r(i), "outTangent": r(o)}
                     for t, v, i, o in keys]}


def linear_curve(points, digits=4):
    keys = []
    for index, (t, v) in enumerate(points):
        slope_in = slope_out = 0.0
        if index > 0:
            pt, pv = points[index - 1]
            slope_in = (v - pv) / (t - pt)
        if index + 1 < len(points):
            nt, nv = points[index + 1]
            slope_out = (nv - v) / (nt - t)
        if index == 0:
            slope_in = slope_out
        if index + 1 == len(points):
            slope_out = slope_in
        keys.append((t, v, slope_in, slope_out))
    return curve(*keys, digits=digits)


# ------------------------------------------------------------------------------------------------
# Materials

MATERIALS = {
    # racer looks
    "skin_light": "#F1C8A5", "skin_tan": "#C99168", "skin_dark": "#7A4E33",
    "hair_black": "#1E1B1A", "hair_brown": "#5B3A22", "hair_blond": "#E2C46C", "hair_red": "#A8421F",
    "shirt_red": "#D7332F", "shirt_blue": "#2F6FD7", "shirt_green": "#3FA34D", "shirt_yellow": "#F2C230",
    "shirt_purple": "#7B44C2", "shirt_orange": "#FF7A1A", "shirt_white": "#F4F4F0",
    "shirt_pink": "#E0408A", "shirt_teal": "#1FA7A0",
    "pants_denim": "#33466B", "pants_black": "#222226", "pants_khaki": "#B59E6E", "pants_grey": "#77797E",
    "shoes_white": "#EDEDED", "shoes_black": "#18181A", "shoes_red": "#C0262B",
    "crown_gold": "#FFD23F", "crown_gem": "#E0243A",
    # course
    "ramp_wood": "#B8844A", "ramp_sandstone": "#D9A06A", "ramp_ice": "#A8D8F0",
    "ramp_wood_side": "#7D5229", "ramp_sandstone_side": "#A86E42", "ramp_ice_side": "#7FB5D1",
    "ramp_stripe": "#FAFAF5", "ramp_ice_stripe": "#4A90D9", "fence_stone_cap": "#9C845F",
    "fence_wood": "#8A5A2B", "fence_stone": "#B9A07A", "fence_snow": "#E8F1F5",
    "pine_green": "#2E6B35", "snow_pine": "#5F8E78", "cactus_green": "#4F8A3C", "palm_green": "#5DA84A",
    "bark": "#6B4A2E", "palm_bark": "#9C7650", "snow_cap": "#FAFCFF", "cactus_flower": "#F06292",
    "rock_grey": "#5E5468", "rock_sand": "#B5613A", "rock_sand_band": "#8E4A2C", "ice_blue": "#7CC4E4",
    "coin_gold": "#FFC83A", "coin_rim": "#E09A1C", "flag_red": "#E23B3B", "flag_yellow": "#F5C542",
    "flag_white": "#F6F6F6", "flag_pole": "#D8D8DC", "barrier_red": "#D93030",
    "finish_banner": "#FFFFFF", "finish_check": "#23262E",
    "ground_grass": "#7BC950", "ground_sand": "#E8C07D", "ground_snow": "#F2F6FA",
}


def material(name):
    return asset("materials/%s.json" % name)


# One upward burst over the finish when the leader crosses it.
CONFETTI = {"duration": 1.5, "looping": False, "startLifetime": 3.0, "startSpeed": 12.0, "startSize": 0.5,
            "startColor": "#F2C230", "gravityModifier": 0.6, "simulationSpace": "World", "maxParticles": 400,
            "rateOverTime": 240.0, "shape": "Cone", "shapeAngle": 40.0, "shapeRadius": 2.0}


def write_materials():
    for name, color in MATERIALS.items():
        write("materials/%s.json" % name, data_asset("Engine.Material", name, {"color": color}))


def renderer(*names):
    return comp("Engine.Renderer", {"materials": [material(n) for n in names]})


def mesh_renderer(mesh, *names):
    """Draws the mesh at address mesh, its primitives in the materials names, in slot order."""
    return comp("Engine.Renderer", {"materials": [material(n) for n in names], "mesh": asset(mesh)})


# ------------------------------------------------------------------------------------------------
# Racers

BOOST_CURVE = curve((0.0, 0.6, 0.0, -0.1), (1.5, 0.4, -0.2, -0.2), (3.0, 0.0, -0.35, 0.0))


# The body's material slots, in the order the racers' looks list them.
SLOT_SKIN, SLOT_SHIRT, SLOT_PANTS = 0, 1, 2


def ragdoll_part(name, position, shape, mass, slot, joint_to=None, anchor=(0, 0, 0), children=None,
                 rotation=None):
    components = [shape, comp("Engine.RigidBody", {"isKinematic": True, "mass": mass, "angularDrag": 0.5})]
    if joint_to:
        components.append(comp("Engine.ConeTwistJoint", {
            "connectedBody": ref(joint_to, "Engine.RigidBody"),
            "anchor": vec(*anchor), "axis": [0, 1, 0], "swingAxis": [0, 0, 1],
            "swingLimit1": 35, "swingLimit2": 35, "twistLimit": 15}))
    return obj(name, components, children, position=position, rotation=rotation, layer="Ragdoll")


def box_shape(size, center=(0, 0, 0)):
    return comp("Engine.BoxCollider", {"size": vec(*size), "center": vec(*center)}, enabled=False)


def capsule_shape(radius, height, center=(0, 0, 0)):
    return comp("Engine.CapsuleCollider", {"radius": radius, "height": height, "center": vec(*center)},
                enabled=False)


def sphere_shape(radius):
    return comp("Engine.SphereCollider", {"radius": radius}, enabled=False)


RAGDOLL_BODIES = ["Racer/Hips", "Racer/Hips/Spine", "Racer/Hips/Spine/Head", "Racer/Hips/Spine/LeftArm",
                  "Racer/Hips/Spine/RightArm", "Racer/Hips/LeftLeg", "Racer/Hips/RightLeg"]
RAGDOLL_JOINTS = RAGDOLL_BODIES[1:]


def ragdoll(spine_extras=()):
    """The ragdoll's bodies, which are also the skinned body's bones; spine_extras ride on the spine."""
    spine = "Racer/Hips/Spine"
    hips = "Racer/Hips"
    return ragdoll_part("Hips", (0, 1.0, 0), box_shape((0.36, 0.26, 0.22)), 3.0, SLOT_PANTS, children=[
        ragdoll_part("Spine", (0, 0.36, 0), box_shape((0.4, 0.42, 0.24)), 2.5, SLOT_SHIRT, hips, (0, -0.2, 0),
                     children=[
            ragdoll_part("Head", (0, 0.42, 0), sphere_shape(0.15), 1.0, SLOT_SKIN, spine, (0, -0.18, 0)),
            ragdoll_part("LeftArm", (-0.29, 0.02, 0), capsule_shape(0.07, 0.6), 0.8, SLOT_SHIRT, spine,
                         (0, 0.25, 0)),
            ragdoll_part("RightArm", (0.29, 0.02, 0), capsule_shape(0.07, 0.6), 0.8, SLOT_SHIRT, spine,
                         (0, 0.25, 0)),
        ] + list(spine_extras)),
        ragdoll_part("LeftLeg", (-0.11, -0.46, 0), capsule_shape(0.09, 0.84), 1.5, SLOT_PANTS, hips, (0, 0.38, 0)),
        ragdoll_part("RightLeg", (0.11, -0.46, 0), capsule_shape(0.09, 0.84), 1.5, SLOT_PANTS, hips, (0, 0.38, 0)),
    ])


def controller_fields(speed):
    return {
        "Motor": ref("Racer", "Engine.KinematicCharacterMotor"),
        "boostCurve": BOOST_CURVE,
        "MaxStableMoveSpeed": speed,
        "StableMovementSharpness": 12,
        "OrientationSharpness": 8,
        "OrientationMethod": "TowardsMovement",
        "MaxAirMoveSpeed": speed,
        "AirAccelerationSpeed": 8,
        "Drag": 0.04,
        "bounceStrength": 8,
        "BonusOrientationMethod": "TowardsGroundSlopeAndGravity",
        "BonusOrientationSharpness": 10,
        "NormalGravity": [0, -14, 0],
        "MeshRoot": ref("Racer/Body", "Engine.Transform"),
        "CrouchedCapsuleHeight": 1,
        "requiredAirTime": 2.5,
    }


def racer(driver, body_materials, speed):
    gc = sys.modules[__name__]
    clips = presentation.clips(gc)
    return obj("Racer", layer="Racers", components=[
        comp("Engine.RigidBody", {"isKinematic": True, "mass": 70}),
        comp("Engine.CapsuleCollider", {"radius": 0.5, "height": 2, "center": [0, 1, 0]}),
        comp("Engine.KinematicCharacterMotor", {
            "capsuleRadius": 0.5, "capsuleHeight": 2, "capsuleYOffset": 1,
            "collidableLayers": RACER_MASK, "maxStableSlopeAngle": 60, "groundDetectionDistance": 0.05,
            "groundSnapping": True, "maxStableDenivelationAngle": 40, "ledgeHandling": True,
            "maxStableDistanceFromLedge": 0.5, "maxMovementIterations": 5, "maxDepenetrationIterations": 4}),
        comp("Mossbank.Galeway.CharacterMotorController", controller_fields(speed)),
        comp("Mossbank.Galeway.Entity", {
            "rb": ref("Racer", "Engine.RigidBody"),
            "cc": ref("Racer", "Mossbank.Galeway.CharacterMotorController"),
            "followTarget": ref("Racer/CameraTarget", "Engine.Transform"),
            "ragdollController": ref("Racer", "Mossbank.Kit.Core.RagdollController"),
            "animationEvents": ref("Racer", "Mossbank.Galeway.EntityAnimationEvents"),
            "crownMount": ref("Racer/CrownMount", "Engine.Transform"),
            "smashSoundTemplate": asset(presentation.smash_address()),
            "GliderOpen": False}),
        comp("Mossbank.Kit.Core.RagdollController", {
            "isRagdoll": False,
            "baseTransform": ref("Racer", "Engine.Transform"),
            "animator": ref("Racer", "Engine.AnimationPlayer"),
            "rigidbodies": [ref(p, "Engine.RigidBody") for p in RAGDOLL_BODIES],
            "colliders": [ref(p) for p in RAGDOLL_BODIES],
            "joints": [ref(p, "Engine.ConeTwistJoint") for p in RAGDOLL_JOINTS]}),
        driver,
    ] + presentation.racer_components(gc, clips), children=[
        presentation.body(gc, body_materials),
        ragdoll([presentation.glider(gc, clips)]),
        presentation.effects(gc),
        obj("CameraTarget", [comp("Mossbank.Galeway.FollowTarget", {"entity": ref("Racer", "Mossbank.Galeway.Entity")})],
            position=(0, 1.5, 0)),
        obj("CrownMount", position=(0, 2.35, 0)),
    ])


PLAYER_SPEED = 24
AI_LOOKS = [
    # name, top speed, reaction turn speed, probe radius, probe length, skin, shirt, pants, shoes, hair
    # The sprinter is quick and looks a short way ahead; the drifter is slow to turn; the climber is
    # the slowest and the most careful; the dasher is quick and sees far.
    ("ai_sprinter", 25.0, 5.0, 0.3, 16, ["skin_light", "skin_tan"], ["shirt_red", "shirt_pink"], ["pants_black"],
     ["shoes_white", "shoes_red"], ["hair_black", "hair_red"]),
    ("ai_drifter", 23.5, 3.0, 0.25, 20, ["skin_tan", "skin_dark"], ["shirt_blue", "shirt_purple"],
     ["pants_denim", "pants_grey"], ["shoes_black"], ["hair_black", "hair_brown"]),
    ("ai_climber", 22.0, 6.5, 0.4, 26, ["skin_light", "skin_dark"], ["shirt_green", "shirt_yellow"], ["pants_khaki"],
     ["shoes_white", "shoes_black"], ["hair_blond", "hair_brown"]),
    ("ai_dasher", 24.5, 5.5, 0.3, 24, ["skin_light", "skin_tan", "skin_dark"],
     ["shirt_white", "shirt_teal", "shirt_blue"], ["pants_grey", "pants_denim"], ["shoes_red", "shoes_white"],
     ["hair_red", "hair_blond", "hair_black"]),
]


def write_racers():
    player_driver = comp("Mossbank.Galeway.PlayerEntity",
                         {"Character": ref("Racer", "Mossbank.Galeway.CharacterMotorController")})
    for file_name, controls in [("player", player_input.drag_controls),
                                ("player_joystick", player_input.joystick_controls)]:
        player = racer(player_driver, ["skin_light", "shirt_orange", "pants_denim", "shoes_white", "hair_brown"],
                       PLAYER_SPEED)
        driver, canvas = controls("Racer")
        player["components"].append(driver)
        player["children"].append(canvas)
        write("templates/racers/%s.json" % file_name, one_object(rename_root(player, "Player Racer")))
    for name, speed, turn, radius, reach, skins, shirts, pants, shoes, hair in AI_LOOKS:
        driver = comp("Mossbank.Galeway.AiEntity", {
            "entity": ref("Racer", "Mossbank.Galeway.Entity"),
            "radius": radius, "distance": reach, "hitCheckMask": PROBE_MASK, "reactionTurnSpeed": turn,
            "skinMaterials": [material(m) for m in skins], "hairMaterials": [material(m) for m in hair],
            "shirtMaterials": [material(m) for m in shirts], "pantsMaterials": [material(m) for m in pants],
            "shoesMaterials": [material(m) for m in shoes],
            "_renderer": ref("Racer/Body", "Engine.Renderer")})
        # The body's slots are dressed at run time; the template shows its first choices.
        body = [skins[0], shirts[0], pants[0], shoes[0], hair[0]]
        write("templates/racers/%s.json" % name,
              one_object(rename_root(racer(driver, body, speed), "AI " + name[3:].capitalize())))


def rename_root(root, name):
    """Gives the root its display name and rewrites the in-file paths that start at it."""
    text = json.dumps(root)
    text = text.replace('"ref": "Racer/', '"ref": "%s/' % name).replace('"ref": "Racer"', '"ref": "%s"' % name)
    out = json.loads(text)
    out["name"] = name
    return out


def write_small_templates():
    write("templates/crown.json", one_object(obj("Crown", [
        mesh_renderer(write_mesh("crown", models.crown()), "crown_gold", "crown_gem")], layer="Default")))
    presentation.write_sound_templates(sys.modules[__name__])


# ------------------------------------------------------------------------------------------------
# Obstacles and decor

# Each prop's mesh and the materials of its slots; obstacles and the decor beside the course share them.
def prop_looks():
    m = models
    return {
        "pine": (write_mesh("pine", m.pine()), ["pine_green", "bark"]),
        "snow_pine": (write_mesh("snow_pine", m.pine(snow=True, scale=1.1)), ["snow_pine", "bark", "snow_cap"]),
        "cactus": (write_mesh("cactus", m.cactus()), ["cactus_green", "cactus_flower"]),
        "palm": (write_mesh("palm", m.palm()), ["palm_green", "palm_bark"]),
        "rock": (write_mesh("rock", m.rock((0, 1.1, 0), 1.6, seed=11)), ["rock_grey"]),
        "sandstone": (write_mesh("sandstone", m.sandstone()), ["rock_sand", "rock_sand_band"]),
        "ice_block": (write_mesh("ice_block", m.ice_block()), ["ice_blue", "snow_cap"]),
        "flag_red": (write_mesh("flag", m.flag()), ["flag_pole", "flag_red"]),
        "flag_yellow": (write_mesh("flag", m.flag()), ["flag_pole", "flag_yellow"]),
        "flag_white": (write_mesh("flag", m.flag()), ["flag_pole", "flag_white"]),
    }


def write_obstacles():
    looks = prop_looks()

    def look(name):
        mesh, materials = looks[name]
        return mesh_renderer(mesh, *materials)

    def obstacle(name, shape, kind, **kwargs):
        return one_object(obj(name, [shape, look(kind)], layer="Obstacles", **kwargs))

    write("obstacles/pine.json", obstacle("Pine", comp("Engine.CapsuleCollider",
                                                      {"radius": 0.7, "height": 10, "center": [0, 3.5, 0]}), "pine"))
    write("obstacles/snow_pine.json", obstacle("Snow Pine", comp("Engine.CapsuleCollider",
                                                                {"radius": 0.8, "height": 11, "center": [0, 4, 0]}), "snow_pine"))
    write("obstacles/cactus.json", obstacle("Cactus", comp("Engine.CapsuleCollider",
                                                          {"radius": 0.55, "height": 7, "center": [0, 2.5, 0]}), "cactus"))
    write("obstacles/rock.json", obstacle("Rock", comp("Engine.SphereCollider",
                                                      {"radius": 1.6, "center": [0, 1.2, 0]}), "rock"))
    write("obstacles/sandstone.json", obstacle("Sandstone", comp("Engine.SphereCollider",
                                                                {"radius": 1.8, "center": [0, 1.3, 0]}), "sandstone"))
    write("obstacles/ice_block.json", obstacle("Ice Block", comp("Engine.BoxCollider",
                                                                {"size": [2.6, 3.2, 2.6], "center": [0, 1.0, 0]}), "ice_block"))
    write("obstacles/palm.json", obstacle("Palm", comp("Engine.CapsuleCollider",
                                                      {"radius": 0.5, "height": 9, "center": [0, 3.5, 0]}), "palm"))
    # Decor beside the course: looks only, nothing to hit.
    for name in ["flag_red", "flag_yellow", "flag_white", "pine", "cactus", "snow_pine", "palm"]:
        write("decor/%s.json" % name, one_object(obj("Decor " + name.replace("_", " ").title(), [look(name)])))
    write("pickups/coin.json", one_object(obj("Coin", [
        comp("Engine.SphereCollider", {"isTrigger": True, "radius": 0.6, "center": [0, 1, 0]}),
        comp("Mossbank.Galeway.CoinPickup"),
        mesh_renderer(write_mesh("coin", models.coin()), "coin_gold", "coin_rim")], layer="Triggers")))


# ------------------------------------------------------------------------------------------------
# Track sections

THEMES = {
    # theme: tall and round obstacles, ramp, fence and decor looks, and the rows of the forests and
    # thickets (density, width of the way through, how far the way moves from row to row)
    "GrassLand": dict(tall="obstacles/pine.json", round="obstacles/rock.json", ramp="ramp_wood",
                      fence="fence_wood", decor="flag_red", evade=(3.5, 7.0, 9.0), dense=(4.5, 6.5, 10.0)),
    "Desert": dict(tall="obstacles/cactus.json", round="obstacles/sandstone.json", ramp="ramp_sandstone",
                   fence="fence_stone", decor="flag_yellow", evade=(3.5, 6.5, 10.0), dense=(4.5, 6.0, 11.0)),
    "MountainsWinter": dict(tall="obstacles/snow_pine.json", round="obstacles/ice_block.json", ramp="ramp_ice",
                            fence="fence_snow", decor="flag_white", evade=(3.0, 9.0, 7.0), dense=(3.5, 8.0, 5.0)),
}
THEMED_DECOR = [("GrassLand", "decor/pine.json"), ("Desert", "decor/cactus.json"),
                ("MountainsWinter", "decor/snow_pine.json"), ("Beach", "decor/palm.json")]


FENCE_LOOKS = {"fence_wood": ("wood", ["fence_wood", "bark"]), "fence_stone": ("stone", ["fence_stone", "fence_stone_cap"]),
               "fence_snow": ("snow", ["fence_snow", "barrier_red"])}


def fence_look(look, length):
    """The rail's renderer: a fence of the look, one mesh for each length of piece."""
    kind, materials = FENCE_LOOKS[look]
    centimetres = int(round(length * 100))
    return mesh_renderer(write_mesh("fence_%s_%dcm" % (kind, centimetres), models.fence(kind, centimetres / 100.0)),
                         *materials)


def fences(length, look):
    """Walls along both sides, in pieces that follow the ground; each piece overlaps the next a little so
    no racer slips between them."""
    out = []
    pieces = max(1, int(math.ceil(length / FENCE_SEGMENT)))
    for side, x in (("Left", -TRACK_HALF_WIDTH), ("Right", TRACK_HALF_WIDTH)):
        for k in range(pieces):
            z0 = length * k / pieces
            z1 = length * (k + 1) / pieces
            heights = [ground(z0 + (z1 - z0) * j / 4.0) for j in range(5)]
            bottom = min(heights) - 2.0
            top = max(heights) + FENCE_HEIGHT
            # The inner face stands half a unit inside x; the wall is thick outward, so a racer
            # pressed into it at speed is pushed back onto the course.
            centre_x = x + math.copysign(FENCE_THICKNESS / 2.0 - 0.5, x)
            centre_y = (top + bottom) / 2.0
            # The wall stays unseen; what shows is a low rail along its inner face, following the
            # ground. Its shape is a collider that stays disabled, so the physics sees only the wall.
            sign = math.copysign(1.0, x)
            pitch = math.degrees(math.atan2(heights[0] - heights[-1], z1 - z0))
            rail = obj("Rail", [box_shape((RAIL_THICKNESS, RAIL_HEIGHT, z1 - z0 + 0.5)), fence_look(look, z1 - z0 + 0.5)],
                       position=(sign * (RAIL_THICKNESS / 2.0 - FENCE_THICKNESS / 2.0),
                                 (heights[0] + heights[-1]) / 2.0 + RAIL_HEIGHT / 2.0 - centre_y, 0),
                       rotation=(pitch, 0, 0))
            out.append(obj("Fence %s %d" % (side, k), [
                comp("Engine.BoxCollider", {"size": vec(FENCE_THICKNESS, top - bottom, z1 - z0 + 0.5)})],
                children=[rail], position=(centre_x, centre_y, (z0 + z1) / 2.0), layer="Obstacles"))
    return out


def themeable_decor(index, x, z, default):
    """A marker beside the fence that shows the theme's decor, or its own flag without a theme."""
    return obj("Decor %d" % index, [comp("Mossbank.Galeway.TrackThemeableItem", {
        "map": [{"theme": theme, "assetAddress": address} for theme, address in THEMED_DECOR],
        "defaultItem": ref("SECTION/Decor %d/Flag" % index)})],
        children=[obj("Flag", template="decor/%s.json" % default)], position=(x, ground(z), z))


def markers(length):
    return [obj("Start", position=(0, 0, 0)), obj("End", position=(0, ground(length), length))]


def ramp_mesh(z_start, length, exit_angle, x_min, x_max):
    """A kicker: a surface that leaves the ground along the slope, bends up to exit_angle degrees and
    ends in a vertical back face. It starts deep enough below the ground that no front edge shows."""
    bury = 1.0
    lead = 6.0
    profile = [(z_start - lead, ground(z_start - lead) - bury)]
    profile.append((z_start, ground(z_start) - bury * 0.4))
    steps = 8
    dz = length / steps
    y = profile[-1][1]
    z = z_start
    for k in range(steps):
        angle = -PITCH + (exit_angle + PITCH) * (k + 0.5) / steps
        z += dz
        y += dz * math.tan(math.radians(angle))
        profile.append((z, y))
    lip_z, lip_y = profile[-1]
    base = ground(lip_z) - bury
    vertices = []
    triangles = []
    for z, y in profile:
        vertices.append(vec(x_min, y, z))
        vertices.append(vec(x_max, y, z))
    for k in range(len(profile) - 1):
        a, b, c, d = 2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3
        triangles += [a, c, b, b, c, d]
    # Back face down to below the ground.
    top_left, top_right = 2 * (len(profile) - 1), 2 * (len(profile) - 1) + 1
    vertices.append(vec(x_min, base, lip_z))
    vertices.append(vec(x_max, base, lip_z))
    bl, br = len(vertices) - 2, len(vertices) - 1
    triangles += [top_left, top_right, bl, top_right, br, bl]
    # Side walls, from each profile point down to a line below the ground: a separate mesh.
    side_vertices = []
    side_triangles = []
    for side_x, first in ((x_min, 0), (x_max, 1)):
        top_start = len(side_vertices)
        for z, y in profile:
            side_vertices.append(vec(side_x, y, z))
        bottom_start = len(side_vertices)
        for z, _ in profile:
            side_vertices.append(vec(side_x, ground(z) - bury - 0.5, z))
        for k in range(len(profile) - 1):
            top_a, top_b = top_start + k, top_start + k + 1
            bot_a, bot_b = bottom_start + k, bottom_start + k + 1
            triangles_side = [top_a, bot_a, top_b, top_b, bot_a, bot_b]
            side_triangles += triangles_side
    look = models.ramp(profile[1:], x_min, x_max, lambda z: ground(z) - bury)
    return vertices, triangles, side_vertices, side_triangles, lip_y - ground(lip_z), look


def ramp(name, mesh_name, z_start, length, exit_angle, x_min, x_max, look):
    """The ramp's riding surface (track pieces) and its side walls (obstacles: they are to be steered
    around). The surface's renderer draws the whole kicker, the walls included."""
    vertices, triangles, side_vertices, side_triangles, lip, model = ramp_mesh(z_start, length, exit_angle, x_min,
                                                                               x_max)
    seen = mesh_renderer(write_mesh(mesh_name, model), look, look + "_side",
                         "ramp_ice_stripe" if look == "ramp_ice" else "ramp_stripe")
    surface = obj(name, [comp("Engine.MeshCollider", {"vertices": vertices, "triangles": triangles}), seen],
                  layer="TrackPieces")
    sides = obj(name + " Sides", [comp("Engine.MeshCollider", {"vertices": side_vertices, "triangles": side_triangles})],
                layer="Obstacles")
    return [surface, sides], lip


def section(file_name, root_name, theme, order, length, content, look):
    children = markers(length) + fences(length, look["fence"]) + content
    decor = []
    for i, z in enumerate(range(10, int(length), 30)):
        decor.append(themeable_decor(2 * i, -TRACK_HALF_WIDTH - 4, z, look["decor"]))
        decor.append(themeable_decor(2 * i + 1, TRACK_HALF_WIDTH + 4, z + 15, look["decor"]))
    root = obj(root_name, [
        comp("Mossbank.Galeway.TrackSection", {
            "theme": theme, "themeCombination": theme, "orderType": order, "orderCombination": order,
            "start": ref(root_name + "/Start", "Engine.Transform"),
            "end": ref(root_name + "/End", "Engine.Transform")})],
        children=children + decor)
    text = json.dumps(one_object(root)).replace('"ref": "SECTION/', '"ref": "%s/' % root_name)
    write("track/sections/%s.json" % file_name, json.loads(text))
    return "track/sections/%s.json" % file_name


def placed(template, name, x, z, yaw=0.0):
    return obj(name, template=template, position=(x, ground(z), z), rotation=(0, yaw, 0))


def evade_layout(rng, length, density, tall, round_, first=18.0, spacing=16.0, gap=9.0, drift=7.0):
    """Rows of obstacles across the course. Each row leaves a way through at least gap wide between
    the obstacles' edges, and the way moves at most drift sideways from one row to the next, so a
    racer who reads the rows can follow it; the other slots fill by density."""
    out = []
    z = first
    row = 0
    way = rng.uniform(-12.0, 12.0)
    while z < length - 10:
        count = max(1, int(round(density + rng.uniform(-1.0, 1.0))))
        slots = []
        for x in [-20 + 5 * i for i in range(9)]:
            template = tall if (row + len(slots)) % 3 else round_
            reach = 2.0 if template == round_ else 0.9
            if abs(x - way) >= gap / 2.0 + reach + 1.5:  # jitter stays out of the way
                slots.append(x)
        rng.shuffle(slots)
        for i, x in enumerate(sorted(slots[:count])):
            template = tall if (row + i) % 3 else round_
            jitter_x = rng.uniform(-1.5, 1.5)
            jitter_z = rng.uniform(-2.0, 2.0)
            out.append(placed(template, "Obstacle %d.%d" % (row, i), x + jitter_x, z + jitter_z, rng.uniform(0, 90)))
        z += spacing + rng.uniform(-2.0, 3.0)
        way = max(-16.0, min(16.0, way + rng.uniform(-drift, drift)))
        row += 1
    return out


def coin_lines(rng, length, tall, count_obstacles):
    out = []
    x = rng.choice([-12, -6, 0, 6, 12])
    index = 0
    for z in range(14, int(length) - 8, 6):
        out.append(obj("Coin %d" % index, template="pickups/coin.json", position=(x, ground(z), z)))
        index += 1
        if index % 5 == 0:
            x = max(-18, min(18, x + rng.choice([-6, 6])))
    for i in range(count_obstacles):
        z = 25 + i * (length - 40) / max(1, count_obstacles)
        side = -1 if i % 2 else 1
        out.append(placed(tall, "Obstacle %d" % i, side * rng.uniform(8, 19), z))
    return out


# Ground profiles of the section kinds, as slope bumps (start, width, extra slope); see Profile.
PROFILES = {
    # a gentler stretch to settle into the race, or to run out after the finish
    "empty": Profile([(10, 60, -0.12)]),
    # a steep run-up into the ramp (the ramp itself stands on the base slope), a steeper landing hill
    "jump": Profile([(2, 22, 0.25), (48, 90, 0.2)]),
    "jump_split": Profile([(2, 22, 0.25), (50, 95, 0.2)]),
    # rolls: steeper and gentler in turn
    "evade": Profile([(4, 25, 0.18), (29, 25, -0.18), (54, 25, 0.18), (79, 25, -0.16)]),
    # a long gentle stretch through the trees, then a steep drop out of them
    "evade_dense": Profile([(8, 52, -0.15), (62, 50, 0.16)]),
    # a dip and a hump the coin line runs over
    "collect": Profile([(5, 30, 0.2), (35, 30, -0.2), (66, 28, 0.15)]),
}
SECTION_SHAPES = {}  # section address: (profile, length)


def shaped_section(kind, file_name, root_name, theme, order, length, content_of, look):
    """A section standing on the profile of its kind; content_of() makes its content on that ground."""
    _profile[-1] = PROFILES[kind]
    try:
        address = section(file_name, root_name, theme, order, length, content_of(), look)
    finally:
        _profile[-1] = FLAT
    SECTION_SHAPES[address] = (PROFILES[kind], length)
    return address


def layout_rng(file_name):
    """Each section's layout has a random stream of its own, so changing one leaves the others."""
    return random.Random("20240613:" + file_name)


def write_sections():
    catalogue = {}
    for theme, look in THEMES.items():
        key = {"GrassLand": "grass", "Desert": "desert", "MountainsWinter": "winter"}[theme]
        made = {}
        lips = []

        def jump():
            ramp_objs, lip = ramp("Ramp", "ramp_jump", 30, 16, 32, -TRACK_HALF_WIDTH, TRACK_HALF_WIDTH, look["ramp"])
            lips.append(lip)
            return ramp_objs

        def jump_split():
            left, _ = ramp("Ramp Left", "ramp_split_left", 30, 18, 34, -TRACK_HALF_WIDTH, -3, look["ramp"])
            right, _ = ramp("Ramp Right", "ramp_split_right", 30, 18, 34, 3, TRACK_HALF_WIDTH, look["ramp"])
            return left + right + [placed(look["round"], "Gap Stone", 0, 42)]

        made["empty"] = shaped_section("empty", "%s_empty" % key, "%s Run-out" % theme, theme, "Empty", 80,
                                       lambda: [], look)
        made["jump"] = shaped_section("jump", "%s_jump" % key, "%s Jump" % theme, theme, "Jump", 160, jump, look)
        made["jump_split"] = shaped_section("jump_split", "%s_jump_split" % key, "%s Split Jump" % theme, theme,
                                            "Jump", 170, jump_split, look)
        made["evade"] = shaped_section("evade", "%s_evade" % key, "%s Forest" % theme, theme, "Evade", 110,
                                       lambda: evade_layout(layout_rng(key + "_evade"), 110, look["evade"][0], look["tall"], look["round"],
                                 gap=look["evade"][1], drift=look["evade"][2]), look)
        made["evade_dense"] = shaped_section(
            "evade_dense", "%s_evade_dense" % key, "%s Thicket" % theme, theme, "Evade", 120,
            lambda: evade_layout(layout_rng(key + "_evade_dense"), 120, look["dense"][0], look["tall"], look["round"],
                                 spacing=15.0, gap=look["dense"][1], drift=look["dense"][2]), look)
        made["collect"] = shaped_section("collect", "%s_collect" % key, "%s Coins" % theme, theme, "Collect", 100,
                                         lambda: coin_lines(layout_rng(key + "_collect"), 100, look["tall"], 3), look)
        catalogue[theme] = made
        print("%s ramp lip %.2f above the ground" % (theme, lips[0]))
    # One run-out every theme shares.
    catalogue["any_empty"] = shaped_section("empty", "shared_empty", "Shared Run-out",
                                            "GrassLand, Desert, Beach, MountainsWinter, MountainPass", "Empty", 80,
                                            lambda: [], THEMES["GrassLand"])
    for made in list(catalogue.values()):
        if isinstance(made, dict):
            made["any_empty"] = catalogue["any_empty"]
    return catalogue


# ------------------------------------------------------------------------------------------------
# Levels

LEVELS = [
    # file stem, scene name, display name, theme, section kinds in track order
    ("level_01_meadow", "Level01Meadow", "Meadow Run", "GrassLand",
     ["empty", "collect", "jump", "evade", "evade", "jump", "empty", "any_empty"]),
    ("level_02_dunes", "Level02Dunes", "Dune Dash", "Desert",
     ["empty", "jump", "evade_dense", "evade", "jump_split", "empty", "any_empty"]),
    ("level_03_glacier", "Level03Glacier", "Glacier Drop", "MountainsWinter",
     ["empty", "jump_split", "evade_dense", "evade", "jump", "empty", "any_empty"]),
]


# The player's racer of each level: the second level steers with the on-screen joystick.
PLAYER_TEMPLATES = ["player", "player_joystick", "player"]


def course_height(z, chain):
    """World height of the ground at z for a chain of (profile, length) sections starting at z = 0: the
    base slope before the first and after the last."""
    start_z, start_y = 0.0, 0.0
    if z < 0.0:
        return -SLOPE * z
    for profile, length in chain:
        if z <= start_z + length:
            return start_y + profile.height(z - start_z)
        start_y += profile.height(length)
        start_z += length
    return start_y - SLOPE * (z - start_z)


# Per theme: the ground's look, the sky from its top to the horizon, the light from below, the fog
# (the horizon's colour, so the far slope fades into the sky) and the warm sun.
SKIES = {
    "GrassLand": dict(ground="ground_grass", top="#5AB8F0", horizon="#DDF3FF", below="#4F7A3A",
                      fog="#DDF3FF", sun="#FFF1D6"),
    "Desert": dict(ground="ground_sand", top="#F5B971", horizon="#FFE9C7", below="#9A7448",
                   fog="#FFE9C7", sun="#FFE4BD"),
    "MountainsWinter": dict(ground="ground_snow", top="#8FB8E8", horizon="#EEF5FF", below="#7D8FA3",
                            fog="#EEF5FF", sun="#FFF6EA"),
}
# From high behind the left shoulder of a view down the course (+z): the racers seen from behind are
# lit, and their shadows fall ahead and to the right, where they show how high a jump is.
SUN_ROTATION = [55, 30, 0]


def environment(theme):
    sky = SKIES[theme]
    return obj("Environment", [comp("Engine.RenderEnvironment", {"settings": {
        "skyTopColor": sky["top"], "skyHorizonColor": sky["horizon"], "groundColor": sky["below"],
        "fogColor": sky["fog"], "sunColor": sky["sun"], "sunRotation": SUN_ROTATION}})])


def terrain_objects(seed, chain, theme):
    # The generator's row i lies at z = -TERRAIN_BEHIND + i * length / (samples - 1) and reads the
    # length curve at i / samples (the last row at 1): one key per row gives each row its height.
    rows = [-TERRAIN_BEHIND + i * TERRAIN_LENGTH / (TERRAIN_SAMPLES - 1) for i in range(TERRAIN_SAMPLES)]
    heights = [course_height(z, chain) for z in rows]
    top, bottom = max(heights), min(heights)
    times = [i / TERRAIN_SAMPLES for i in range(TERRAIN_SAMPLES - 1)] + [1.0]
    length_curve = linear_curve([(t, h - bottom) for t, h in zip(times, heights)], digits=7)
    depth = top - bottom
    generator = comp("Mossbank.Galeway.TerrainMapGenerator", {
        "resolution": TERRAIN_RESOLUTION_STEP, "width": TERRAIN_WIDTH, "height": TERRAIN_LENGTH,
        "lengthHeightCurve": length_curve,
        "widthHeightCurve": linear_curve([(0.0, 1.0), (1.0, 1.0)]),
        "lengthWidthBlendCurve": linear_curve([(0.0, 0.0), (1.0, 0.0)]),
        "perlinTerrainSettings": [{
            "noiseType": "SimplexFractal", "perlinOffset": [seed * 3.1, 0, seed * 1.7],
            # The layer moves the ground by amplitude * (n - 0.5) fractions of the depth.
            "scale": [4, r(NOISE_AMPLITUDE / depth / 2.0, 9), 16], "seed": seed, "frequency": 1.0}],
        "terrain": ref("Terrain", "Engine.Terrain")})
    return [
        obj("Terrain", [
            comp("Engine.Terrain", {"heightmapResolution": TERRAIN_SAMPLES,
                                    "size": vec(TERRAIN_WIDTH, depth, TERRAIN_LENGTH)}),
            # Enabled once the heights are in, so its shape is built once.
            comp("Engine.TerrainCollider", enabled=False),
            renderer(SKIES[theme]["ground"])], layer=GROUND_LAYERS.get(theme, "Terrain"), tag="Terrain"),
        obj("Terrain Generator", [generator, comp("Mossbank.Galeway.TerrainHeightsOnLoad", {
            "generator": ref("Terrain Generator", "Mossbank.Galeway.TerrainMapGenerator"),
            "colliders": [ref("Terrain", "Engine.TerrainCollider")]})],
            position=(0, top, -TERRAIN_BEHIND)),
    ]


# The rig frames the player like a phone racing game: close and low while standing, higher and
# farther looking down the slope while running, wide and looking down in the air. Offsets are from
# the racer's camera anchor, 1.5 m above its feet; the track runs along +z.
RIG_CAMERAS = [
    # name, follow offset, look-at offset, follow damping per axis, aim damping, field of view
    # Along the course the body lags little, so speed does not shrink the racer on screen.
    # High enough to stay above a 35° slope behind the racer: it also frames a crashed racer, wherever
    # on the course that is.
    ("Idle Camera", [0, 2.8, -4.0], [0, 0, 6], [0.15, 0.2, 0.1], 0.08, 55),
    ("Running Camera", [0, 4.5, -7.5], [0, -2.5, 12], [0.2, 0.3, 0.06], 0.1, 60),
    ("Air Camera", [0, 6.5, -7.5], [0, -4, 11], [0.3, 0.35, 0.08], 0.15, 66),
]
CAMERA_BLENDS = [
    {"from": ref("Camera Rig/Idle Camera", "Engine.VirtualCamera"),
     "to": ref("Camera Rig/Running Camera", "Engine.VirtualCamera"), "seconds": 1.2},
    # Take-off and landing are quick, so the jump is framed while it happens.
    {"to": ref("Camera Rig/Air Camera", "Engine.VirtualCamera"), "seconds": 0.6},
    {"from": ref("Camera Rig/Air Camera", "Engine.VirtualCamera"), "seconds": 0.5},
]


def camera_rig():
    cams = []
    for index, (name, offset, look, damping, aim, fov) in enumerate(RIG_CAMERAS):
        cams.append(obj(name, [comp("Engine.VirtualCamera", {
            "priority": 10, "followOffset": offset, "lookAtOffset": look, "followDamping": damping,
            "aimDamping": aim, "fieldOfView": fov})], active=(index == 0)))
    cams.append(obj("Wind", presentation.sound_components(sys.modules[__name__], "audio/wind_loop.wav", 0.0, True)))
    path = "Camera Rig/%s"
    return obj("Camera Rig", [comp("Mossbank.Galeway.CameraController", {
        "idleCam": ref(path % "Idle Camera", "Engine.VirtualCamera"),
        "runningCam": ref(path % "Running Camera", "Engine.VirtualCamera"),
        "airCam": ref(path % "Air Camera", "Engine.VirtualCamera"),
        "windSound": ref(path % "Wind", presentation.SOUND_INSTANCE),
        "maxWindSound": 0.6,
        "entity": ref("Player", "Mossbank.Galeway.Entity")})], children=cams)


def level_scene(index, theme, chain):
    ai_templates = [asset("templates/racers/%s.json" % look[0]) for look in AI_LOOKS]
    manager = comp("Mossbank.Galeway.LevelManger", {
        "buildTrack": True,
        "_sectionBuilder": ref("Track", "Mossbank.Galeway.TrackSectionBuilder"),
        "player": ref("Player", "Mossbank.Galeway.PlayerEntity"),
        "_aiManager": ref("AI Manager", "Mossbank.Galeway.AiManager"),
        "_randomNameGenerator": asset("data/racer_names.json"),
        "crownTemplate": asset("templates/crown.json"),
        "terrain": ref("Terrain", "Engine.Terrain"),
        "startPoint": ref("Start Point", "Engine.Transform"),
        "endPoint": ref("Finish", "Engine.Transform"),
        "updateViews": True,
        "stateMachine": ref("Level States", "Mossbank.Kit.Core.StateMachine"),
        "menuState": ref("Level States/Menu", "Mossbank.Galeway.LevelMenuState"),
        "failedState": ref("Level States/Failed", "Mossbank.Galeway.LevelFailedState"),
        "playerCrownSound": ref("Level Manager/Crown Sound", presentation.SOUND_INSTANCE),
        **ui_screens.LEVEL_MANAGER_FIELDS,
    })
    objects = terrain_objects(index * 11 + 5, chain, theme) + [environment(theme)] + [
        obj("Track", [comp("Mossbank.Galeway.TrackSectionBuilder")], position=(0, 0, 0)),
        obj("Start Point", position=(0, 0, 8)),
        obj("Finish", children=[obj("Goal", [
            # Across the whole ground, so no racer can pass the finish beside it.
            comp("Engine.BoxCollider", {"isTrigger": True, "size": [TERRAIN_WIDTH, 60, 2],
                                        "center": [0, 20, 0]}),
            comp("Mossbank.Galeway.WinTrigger", {"ps": ref("Finish/Goal/Confetti", "Engine.ParticleSystem")})],
            children=[obj("Confetti", [comp("Engine.ParticleSystem", CONFETTI)], position=(0, 6, 0),
                                  rotation=(-90, 0, 0)),
                      obj("Banner", [mesh_renderer(
                          write_mesh("finish_arch", models.finish_arch(TRACK_HALF_WIDTH - 0.5, 9.0)),
                          "finish_banner", "finish_check", "barrier_red")], position=(0, 9, 0))], layer="Triggers")]),
        obj("Player", template="templates/racers/%s.json" % PLAYER_TEMPLATES[index], position=(0, 2, 8)),
        obj("Scenery", children=presentation.whoosh_gates(
            sys.modules[__name__], chain, course_height,
            write_mesh("finish_arch", models.finish_arch(TRACK_HALF_WIDTH - 0.5, 9.0)))),
        obj("AI Manager", [comp("Mossbank.Galeway.AiManager", {
            "numAi": 7, "aiTemplates": ai_templates, "reviveSpacing": 3,
            "courseHalfWidth": TRACK_HALF_WIDTH - 3})]),
        obj("Level Manager", [manager], children=[
            obj("Crown Sound", presentation.sound_components(sys.modules[__name__], "audio/crown.wav", 0.9))]),
        obj("Level States", [comp("Mossbank.Kit.Core.StateMachine", {
            "defaultState": ref("Level States/Menu", "Mossbank.Galeway.LevelMenuState"),
            "startState": ref("Level States/Menu", "Mossbank.Galeway.LevelMenuState")})], children=[
            obj("Menu", [comp("Mossbank.Galeway.LevelMenuState", {"stateKey": "menu"})]),
            obj("Failed", [comp("Mossbank.Galeway.LevelFailedState", {
                "stateKey": "failed", **ui_screens.FAILED_STATE_FIELDS})]),
        ]),
        # Racer sounds and AI racers are pooled per level, so nothing of a level outlives its scene.
        obj("Level Pools", [comp("Mossbank.Kit.Core.PoolManager", {"initializeAsActive": True, "key": "level"})]),
        obj("Main Camera", [
            comp("Engine.Camera", {"isMain": True, "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                                   "clearColor": SKIES[theme]["horizon"]}),
            comp("Engine.CameraBrain", {"defaultBlend": 0.8, "blendOverrides": CAMERA_BLENDS}),
            comp("Engine.AudioListener"),
            comp("Mossbank.Galeway.RegisterCameraBrain")], position=(0, 6, -6),
            children=[presentation.camera_volume(sys.modules[__name__])]),
        camera_rig(),
    ] + ui_screens.level_ui()
    return {"objects": objects}


def write_levels(catalogue):
    build = [{"name": "Bootstrap", "address": "scenes/bootstrap.json"}]
    level_addresses = []
    for index, (stem, scene, display, theme, kinds) in enumerate(LEVELS):
        sections = [asset(catalogue[theme][kind]) for kind in kinds]
        write("levels/%s.json" % stem, data_asset("Mossbank.Galeway.LevelAsset", display, {
            "id": stem, "sceneName": scene, "sections": sections}))
        chain = [SECTION_SHAPES[catalogue[theme][kind]] for kind in kinds]
        assert sum(length for _, length in chain) < TERRAIN_LENGTH - TERRAIN_BEHIND - 20, stem
        write("scenes/%s.json" % stem, level_scene(index, theme, chain))
        build.append({"name": scene, "address": "scenes/%s.json" % stem})
        level_addresses.append("levels/%s.json" % stem)
    write("settings/build_scenes.json", build)
    return level_addresses


def write_bootstrap(level_addresses):
    objects = [
        # The kit's manager runs ahead of ordinary components, so texts have a config from the start.
        obj("Kit Game Manager", [comp("Tellwick.Kit.Core.GameManager", {"configAsset": asset("config/text_config.json"),
                                                                    "followPlayerLanguage": True})]),
        obj("Game Data", [comp("Mossbank.Galeway.GameDataController", {"configAssetAddress": "config/game_config.json"})]),
        obj("Systems", children=[
            obj("Scene Manager", [comp("Tellwick.Kit.Core.SceneManagerController")]),
            obj("Pool Manager", [comp("Tellwick.Kit.Core.PoolManager", {"initializeAsActive": True, "key": "game"})]),
            obj("Pool Manager (new kit)", [comp("Mossbank.Kit.Core.PoolManager",
                                                {"initializeAsActive": True, "key": "game"})]),
        ]),
        # Turns the pointers of each frame into taps and drags on the screens.
        obj("Event System", [comp("Engine.EventSystem")]),
        obj("Game Manager", [comp("Mossbank.Galeway.GameManager", {
            "levelAssets": [asset(a) for a in level_addresses],
            "sm": ref("Systems/Scene Manager", "Tellwick.Kit.Core.SceneManagerController"),
            "splashScreen": ref("Splash Screen"),
            "loadingView": ref("Loading View")})]),
        ui_screens.splash_screen([
            comp("Engine.TimelinePlayer"),
            comp("Mossbank.Galeway.SplashScreenController", {"director": ref("Splash Screen", "Engine.TimelinePlayer")}),
            comp("Mossbank.Galeway.SplashSequence", {
                "duration": 1.5, "controller": ref("Splash Screen", "Mossbank.Galeway.SplashScreenController")})]),
        ui_screens.loading_view(),
    ] + services_content.bootstrap_objects(obj, comp) + services_content.screen_objects(obj, comp)
    write("scenes/bootstrap.json", {"objects": objects})


# ------------------------------------------------------------------------------------------------
# Settings and data

LAYERS = [(8, "Terrain"), (9, "TrackPieces"), (10, "Obstacles"), (11, "Racers"), (12, "Triggers"), (13, "Ragdoll"),
          (14, "Scenery"), (15, "CameraVolume"), (16, "Sand")]
# The layer of each theme's ground, which picks the racers' footstep sounds.
GROUND_LAYERS = {"Desert": "Sand"}
# Scenery is there to be seen and heard, never run into; the camera's volume meets only scenery.
SILENT_PAIRS = [("Ragdoll", "Scenery"), ("Racers", "Scenery")] + [
    ("CameraVolume", other) for other in
    ["Default", "Terrain", "Sand", "TrackPieces", "Obstacles", "Racers", "Triggers", "Ragdoll", "CameraVolume"]]

NAMES = ["Ardo", "Belka", "Corrin", "Dabney", "Elowen", "Fenna", "Gulliver", "Haska", "Isolde", "Jorvik",
         "Kestrel", "Liora", "Mabry", "Nerys", "Orlin", "Pimma", "Quillon", "Rosk", "Sabeline", "Tamsin",
         "Ulla", "Varro", "Wenna", "Xandrel", "Yorrick", "Zelie", "Brannoc", "Cressa", "Dovrin", "Evaline",
         "Faro", "Gwendle", "Hollis", "Ivo", "Junia", "Kellam", "Lusk", "Merrow", "Nim", "Odessa"]


def write_settings():
    write("settings/world.json", data_asset("Mossbank.Galeway.WorldSettings", "World", {
        "layers": [{"layer": n, "name": name} for n, name in LAYERS],
        "ignoredCollisions": [{"first": a, "second": b} for a, b in
                              [("Ragdoll", "Racers"), ("Ragdoll", "Ragdoll"), ("Ragdoll", "Triggers")] + SILENT_PAIRS],
        "gravity": [0, -9.81, 0],
        "renderPipeline": asset("settings/render_pipeline.json")}))
    write("settings/render_pipeline.json", data_asset("Engine.ForwardRenderPipelineAsset", "Forward Pipeline", {
        "rendererDataList": [asset("settings/forward_renderer.json")]}))
    write("settings/forward_renderer.json", data_asset("Engine.RendererData", "Forward Renderer", {
        "rendererFeatures": [asset("settings/fog_feature.json")]}))
    write("settings/fog_feature.json", data_asset("Engine.FogRendererFeature", "Distance Fog", {
        "isActive": True,
        "settings": {"color": "#C9DCEB", "density": 0.004, "startDistance": 40, "endDistance": 420}}))
    for name, friction, bounce in [("grass", 0.7, 0.0), ("stone", 0.9, 0.05), ("sand", 0.5, 0.0)]:
        write("physics/%s.json" % name, data_asset("Engine.PhysicsMaterial", name.title(), {
            "dynamicFriction": friction, "staticFriction": friction, "bounciness": bounce}))
    write("config/game_config.json", data_asset("Mossbank.Galeway.GameConfig", "Game Config", {
        "grassMaterial": asset("physics/grass.json"), "stoneMaterial": asset("physics/stone.json"),
        "sandMaterial": asset("physics/sand.json")}))
    write("config/text_config.json", data_asset("Tellwick.Kit.Core.GameConfigAsset", "Text Config", {
        "language": 10, "localizationTableAssets": [asset("text/localization.json")]}))
    write("data/racer_names.json", data_asset("Mossbank.Galeway.RandomNameGenerator", "Racer Names", {
        "id": "racer_names", "names": NAMES, "namesList": "data/racer_names.txt"}))
    write("data/racer_names.txt", "\n".join(NAMES))
    write("catalogue.json", {
        "aliases": {"Bootstrap": "scenes/bootstrap.json", "Game Config": "config/game_config.json",
                    "Text Config": "config/text_config.json",
                    "Racer Names": "data/racer_names.json", "World Settings": "settings/world.json"},
        "folders": {"Track Sections": ["track/sections/*.json"], "Levels": ["levels/*.json"],
                    "Racers": ["templates/racers/*.json"]}})


def generate():
    write_materials()
    write_racers()
    write_small_templates()
    movers.write_movers(sys.modules[__name__])
    write_obstacles()
    catalogue = write_sections()
    levels = write_levels(catalogue)
    write_bootstrap(levels)
    write_settings()
    ui_content.write_ui(ROOT)
    ui_screens.write_screens(write, data_asset)
    sounds.write_sounds(ROOT)


# Files under assets/ that are kept by hand: the build settings (save key, IV, library identity) are
# supplied with a build, not authored content.
HAND_KEPT = {os.path.join("settings", "build_settings.json")}


def differences(expected, actual):
    """Paths (relative, sorted) that are missing, extra or different in actual."""
    def files(top):
        found = set()
        for folder, _, names in os.walk(top):
            for name in names:
                found.add(os.path.relpath(os.path.join(folder, name), top))
        return found

    want, have = files(expected), files(actual) - HAND_KEPT
    lines = ["missing: " + p for p in sorted(want - have)]
    lines += ["not generated: " + p for p in sorted(have - want)]
    lines += ["differs: " + p for p in sorted(want & have)
              if not filecmp.cmp(os.path.join(expected, p), os.path.join(actual, p), shallow=False)]
    return lines


def main(argv):
    global ROOT
    parser = argparse.ArgumentParser(description="Writes the game's authored data.")
    parser.add_argument("--out", help="folder to write into instead of assets/")
    parser.add_argument("--check", action="store_true",
                        help="fail where assets/ differs from what this script writes")
    args = parser.parse_args(argv)
    if args.check and args.out:
        parser.error("--check and --out exclude each other")
    if not args.check:
        if args.out:
            ROOT = os.path.abspath(args.out)
        generate()
        return 0
    assets = ROOT
    with tempfile.TemporaryDirectory() as scratch:
        ROOT = scratch
        generate()
        lines = differences(scratch, assets)
    for line in lines:
        print("generate_content --check: " + line, file=sys.stderr)
    if lines:
        print("generate_content --check: assets/ is not what the generator writes; run "
              "python3 tools/content/generate_content.py and commit the result", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
