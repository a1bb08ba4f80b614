"""The two capsule movers: a racer template for each and a small scene in which they run down a slope,
fly off its end and land on a gentler slope below (long enough in the air for the landing boost).

The generator hands in itself (its obj, comp, ref, asset, write and look helpers), so this module
writes through the same functions as the rest of the content.
"""

import math

import models
from shapes import Model, box

# Ground the movers stand on and probe; their own layer is left out so no ray meets their capsule.
GROUND_MASK = ["Default", "Terrain", "TrackPieces", "Obstacles"]
COLLIDE_MASK = GROUND_MASK + ["Racers"]

GRAVITY = [0, -20, 0]
GROUND_CHECK_HEIGHT = 0.2
# Fall factor over the seconds since take-off: a soft start, full fall after a second.
FALL_POINTS = [(0.0, 0.4), (1.0, 1.0), (10.0, 1.0)]

RUN_IN_ANGLE = 10.0     # degrees, the slope the movers start on
RUN_IN_LENGTH = 150.0   # along z: long enough to reach top speed
DROP = 15.0             # the landing slope starts this far below the lip
LANDING_ANGLE = 15.0    # gentler than a full-speed mover's fall, so it comes down on it
LANDING_LENGTH = 900.0
WIDTH = 40.0
THICKNESS = 2.0

MOVER_STATES = [("Idle", None), ("Run", None), ("Fly", None)]


def _slab(width, thickness, length):
    m = Model(1)
    box(m, 0, (0, 0, 0), (width, thickness, length))
    return m


def _slope_box(g, name, top_start, angle, length):
    """A box whose top face runs from top_start (y, z) downhill along +z at angle degrees."""
    y0, z0 = top_start
    a = math.radians(angle)
    # Centre: half the length along the face, half the thickness below it.
    cy = y0 - math.sin(a) * length / 2 - math.cos(a) * THICKNESS / 2
    cz = z0 + math.cos(a) * length / 2 - math.sin(a) * THICKNESS / 2
    return g.obj(name, [g.comp("Engine.BoxCollider", {"size": [WIDTH, THICKNESS, length]}),
                        g.mesh_renderer(g.write_mesh("mover_slope_%d" % int(round(length)), _slab(WIDTH, THICKNESS, length)),
                                        "ground_grass")],
                 position=(0, g.r(cy), g.r(cz)), rotation=(angle, 0, 0), layer="TrackPieces")


def _animation(g):
    return g.comp("Engine.AnimationPlayer", {"states": [{"name": n, "speed": 1} for n, _ in MOVER_STATES]})


def _capsule(g, root):
    return [
        g.comp("Engine.RigidBody", {"isKinematic": True, "mass": 70}),
        g.comp("Engine.CapsuleCollider", {"radius": 0.5, "height": 2, "center": [0, 1, 0]}),
        g.comp("Engine.CapsuleCharacterController", {
            "radius": 0.5, "height": 2, "center": [0, 1, 0], "skinWidth": 0.08, "slopeLimit": 50,
            "stepOffset": 0.4, "collidableLayers": COLLIDE_MASK}),
    ]


def _shared_fields(g, root):
    return {
        "gravity": GRAVITY,
        "thisTransform": g.ref(root, "Engine.Transform"),
        "groundCheckOrigin": g.ref(root + "/Ground Check", "Engine.Transform"),
        "rb": g.ref(root, "Engine.RigidBody"),
        "cc": g.ref(root, "Engine.CapsuleCharacterController"),
        "baseSpeed": 30, "maxSpeed": 80, "maxBoostSpeed": 120,
        "stickToGround": False, "desiredSpeed": 0,
        "maxSideSpeed": 5, "sideSpeedLerp": 5, "currentSideSpeed": 0,
        "gravityCurve": g.linear_curve(FALL_POINTS),
        "groundCheckMask": GROUND_MASK, "skinWidth": 0.05,
        "animationPlayer": g.ref(root, "Engine.AnimationPlayer"),
        "runAnim": "Run", "flyAnim": "Fly",
        "timeWrapper": g.ref(root + "/Clock", "Tellwick.Kit.Core.TimeWrapperController"),
        "boostFeedback": g.ref(root + "/Boost Feedback", "Engine.FeedbackPlayer"),
    }


def _children(g, look, extra=()):
    torso = g.write_mesh("mover_body", models.racer_torso())
    return [
        g.obj("Body", [g.mesh_renderer(torso, *look)], position=(0, 1.0, 0)),
        # The ground ray starts a little above the feet, clear of the ground's collision margin.
        g.obj("Ground Check", position=(0, GROUND_CHECK_HEIGHT, 0)),
        g.obj("Clock", [g.comp("Tellwick.Kit.Core.TimeWrapperController", {"name": "mover"})]),
        g.obj("Boost Feedback", [g.comp("Engine.FeedbackPlayer")]),
    ] + list(extra)


def mover_template(g):
    root = "Entity Mover"
    fields = _shared_fields(g, root)
    # The runner is told to accelerate; its turn inputs stay zero, so it runs straight down the fall line.
    fields.update({"boostSteepnessThreshold": 0.15, "idleAnim": "Idle", "accelerateInput": True,
                   "input": [0, 0]})
    return g.obj(root, _capsule(g, root) + [
        g.comp("Mossbank.Galeway.EntityMoveController", fields), _animation(g)], layer="Racers",
        children=_children(g, ["shirt_orange", "skin_light"]))


def ai_mover_template(g):
    root = "Entity AI Mover"
    fields = _shared_fields(g, root)
    effects = ["Dust 1", "Dust 2", "Dust 3", "Boost Ring", "Boost Ground"]
    fields.update({
        "groundParticles1": g.ref(root + "/Dust 1", "Engine.ParticleSystem"),
        "groundParticles2": g.ref(root + "/Dust 2", "Engine.ParticleSystem"),
        "groundParticles3": g.ref(root + "/Dust 3", "Engine.ParticleSystem"),
        "boostParticlesRing": g.ref(root + "/Boost Ring", "Engine.ParticleSystem"),
        "boostParticlesGround": g.ref(root + "/Boost Ground", "Engine.ParticleSystem"),
        # Looks half a second ahead with probes a racer wide.
        "lookAheadMultiplier": 0.5, "checkRadius": 0.5, "spread": 0.5, "maxTurningSpeed": 20})
    particles = [g.obj(n, [g.comp("Engine.ParticleSystem", {"looping": True, "playOnCreation": False})])
                 for n in effects]
    return g.obj(root, _capsule(g, root) + [
        g.comp("Mossbank.Galeway.EntityAiMoveController", fields), _animation(g)], layer="Racers",
        children=_children(g, ["shirt_teal", "skin_tan"], particles))


def slope_scene(g):
    a = math.radians(RUN_IN_ANGLE)
    # The run-in's face passes through the origin and starts a little behind the movers.
    start = (math.tan(a) * 5.0, -5.0)
    length = (RUN_IN_LENGTH + 5.0) / math.cos(a)
    lip = (start[0] - math.sin(a) * length, start[1] + math.cos(a) * length)
    return {"objects": [
        _slope_box(g, "Run-in", start, RUN_IN_ANGLE, length),
        _slope_box(g, "Landing", (lip[0] - DROP, lip[1] + 2.0), LANDING_ANGLE, LANDING_LENGTH),
        g.obj("Entity Mover", template="templates/movers/entity_mover.json", position=(-4, 0.2, 0)),
        g.obj("Entity AI Mover", template="templates/movers/entity_ai_mover.json", position=(4, 0.2, 0)),
    ]}


def write_movers(g):
    g.write("templates/movers/entity_mover.json", g.one_object(mover_template(g)))
    g.write("templates/movers/entity_ai_mover.json", g.one_object(ai_mover_template(g)))
    g.write("scenes/mover_slope.json", slope_scene(g))
