"""The racers' presentation: the skinned body over the ragdoll's bones, the body clips (idle, run, fly)
with their footstep and glider events, the glider with its open and closed clips, the dust and boost
effects, and the sound instance templates the racers and the level scenes play.

The body is one skinned mesh whose joints are the ragdoll's bodies: each part of the figure follows
its own body rigidly, so the clips move the figure while the racer runs and the physics moves it once
it crashes. The clips animate those same bodies; the ragdoll switches the clips' player off while it
owns them.

The glider is opened by the clips, not by code: the fly clip asks for it a while into a flight and
the ground clips close it again (events "OpenGlider" and "CloseGlider" on the racer's Entity), so
short hops never open it.

Every function takes the content tool's module (gc) for its helpers (obj, comp, ref, write, ...).
"""

import os

import glb
import models
from shapes import Model, box

# The ragdoll's bodies in joint order, with their bind positions in the racer's space (the positions
# the ragdoll part objects are authored at, added up along the hierarchy).
JOINTS = [
    ("Hips", "Racer/Hips", (0.0, 1.0, 0.0)),
    ("Spine", "Racer/Hips/Spine", (0.0, 1.36, 0.0)),
    ("Head", "Racer/Hips/Spine/Head", (0.0, 1.78, 0.0)),
    ("LeftArm", "Racer/Hips/Spine/LeftArm", (-0.29, 1.38, 0.0)),
    ("RightArm", "Racer/Hips/Spine/RightArm", (0.29, 1.38, 0.0)),
    ("LeftLeg", "Racer/Hips/LeftLeg", (-0.11, 0.54, 0.0)),
    ("RightLeg", "Racer/Hips/RightLeg", (0.11, 0.54, 0.0)),
]

FOOTSTEP = "OnFootstep"  # the operation the run clip's events call on the racer's event relay

SOUND_TEMPLATES = {
    # template file: object name, clip, volume, loop, spatial blend, repeat limit (seconds). The
    # instances share one play record (none has an identity of its own), so any limit here would
    # also hold a sound back after any other sound.
    "footstep_grass": ("Footstep Grass", "audio/footstep_grass.wav", 0.5, False, 1.0, 0.0),
    "footstep_stone": ("Footstep Stone", "audio/footstep_stone.wav", 0.5, False, 1.0, 0.0),
    "footstep_sand": ("Footstep Sand", "audio/footstep_sand.wav", 0.5, False, 1.0, 0.0),
    "whoosh_1": ("Whoosh 1", "audio/whoosh_1.wav", 0.8, False, 0.0, 0.0),
    "whoosh_2": ("Whoosh 2", "audio/whoosh_2.wav", 0.8, False, 0.0, 0.0),
    "smash": ("Smash Sound", "audio/smash.wav", 1.0, False, 1.0, 0.0),
}

SOUND_INSTANCE = "Tellwick.Kit.Core.Audio.SoundInstance"


def sound_components(gc, clip, volume=1.0, loop=False, spatial=0.0, min_frequency=0.0, disable=True):
    """An audio source with its clip and the sound instance that plays it."""
    return [gc.comp("Engine.AudioSource", {"clip": gc.asset(clip), "volume": volume, "loop": loop,
                                           "spatialBlend": spatial}),
            gc.comp(SOUND_INSTANCE, {"minFrequency": min_frequency, "disableWhenNotPlaying": disable})]


def sound_template_address(key):
    return "templates/sounds/%s.json" % key


def write_sound_templates(gc):
    for key, (name, clip, volume, loop, spatial, limit) in SOUND_TEMPLATES.items():
        gc.write(sound_template_address(key), gc.one_object(gc.obj(
            name, sound_components(gc, clip, volume, loop, spatial, limit))))


# --- the skinned body -----------------------------------------------------------------------------

def _inverse_bind(position):
    """glTF's inverse bind matrix of a joint at position (the game's frame): a translation back, in the
    file's frame, which is the game's mirrored in x."""
    x, y, z = -position[0], position[1], position[2]
    return (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1)


def _body_primitives(looks):
    """One primitive per look slot: every part's triangles of that slot, moved to the part's bind
    position and bound wholly to its joint."""
    parts = [("hips", 0), ("torso", 1), ("head", 2), ("arm", 3), ("arm", 4), ("leg", 5), ("leg", 6)]
    slots = max(max(slots) for _, slots in looks.values()) + 1
    gathered = [[] for _ in range(slots)]
    for part, joint in parts:
        model, part_slots = looks[part]
        offset = JOINTS[joint][2]
        for part_slot, look_slot in enumerate(part_slots):
            for a, b, c, normal in model.triangles[part_slot]:
                moved = [tuple(p[i] + offset[i] for i in range(3)) for p in (a, b, c)]
                gathered[look_slot].append((moved, normal, joint))
    out = []
    for slot, triangles in enumerate(gathered):
        if not triangles:
            raise ValueError("body slot %d has no triangles" % slot)
        positions, normals, joints = [], [], []
        for (a, b, c), normal, joint in triangles:
            # Mirrored in x with the winding reversed, as shapes.Model writes its primitives.
            positions += [(round(-p[0], 5), round(p[1], 5), round(p[2], 5)) for p in (a, c, b)]
            normals += [(round(-normal[0], 5), round(normal[1], 5), round(normal[2], 5))] * 3
            joints += [(joint, 0, 0, 0)] * 3
        out.append(glb.Primitive(positions, normals, range(len(positions)), joints=joints,
                                 weights=[(1.0, 0.0, 0.0, 0.0)] * len(positions)))
    return out


def write_body(gc):
    """meshes/racer_body.glb, skinned to the ragdoll's bodies; its address."""
    m = models
    looks = {"hips": (m.racer_hips(), [m.PANTS]), "torso": (m.racer_torso(), [m.SHIRT, m.SKIN]),
             "head": (m.racer_head(), [m.SKIN, m.HAIR]), "arm": (m.racer_arm(), [m.SHIRT, m.SKIN]),
             "leg": (m.racer_leg(), [m.PANTS, m.SHOES])}
    skin = glb.Skin([name for name, _, _ in JOINTS], [_inverse_bind(p) for _, _, p in JOINTS])
    relative = "meshes/racer_body.glb"
    data = glb.encode("racer_body", _body_primitives(looks), skin)
    glb.read(data, relative)
    path = os.path.join(gc.ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    return relative


def body(gc, materials):
    """The racer's Body object: the skinned mesh, its bones the ragdoll's bodies."""
    return gc.obj("Body", [gc.comp("Engine.SkinnedMeshRenderer", {
        "materials": [gc.material(n) for n in materials], "mesh": gc.asset(write_body(gc)),
        "bones": [gc.ref(path, "Engine.Transform") for _, path, _ in JOINTS],
        "rootBone": gc.ref("Racer/Hips", "Engine.Transform")})])


# --- clips ----------------------------------------------------------------------------------------

def _track(bone, prop, keys):
    """A bone's channel through (time, value) keys, linear between them."""
    out = []
    for i, (t, v) in enumerate(keys):
        before = (v - keys[i - 1][1]) / (t - keys[i - 1][0]) if i > 0 else 0.0
        after = (keys[i + 1][1] - v) / (keys[i + 1][0] - t) if i + 1 < len(keys) else before
        if i == 0:
            before = after
        out.append((t, v, before, after))
    return {"bone": bone, "property": prop, "curve": _curve(out)}


def _curve(keys):
    def r(v):
        v = round(v, 4)
        return int(v) if v == int(v) else v
    return {"keys": [{"time": r(t), "value": r(v), "inTangent": r(i), "outTangent": r(o)} for t, v, i, o in keys]}


def _swing(bone, prop, length, amplitude, phase=0.0, centre=0.0):
    """A back-and-forth over one loop: centre, +amplitude, centre, -amplitude, centre, shifted by phase
    (a fraction of the loop)."""
    values = [0.0, 1.0, 0.0, -1.0, 0.0]
    shift = int(round(phase * 4)) % 4
    values = values[shift:4] + values[:shift] + [values[shift]]
    return _track(bone, prop, [(length * i / 4.0, centre + amplitude * v) for i, v in enumerate(values)])


RUN_LENGTH = 0.6  # one stride of each leg


def clips(gc):
    """Writes the body and glider clips; their addresses by name."""
    run = RUN_LENGTH
    specs = {
        "idle": {"length": 2.0, "loop": True, "curves": [
            _swing("Spine", "rotation.x", 2.0, 2.5),
            _swing("LeftArm", "rotation.z", 2.0, 3.0, centre=-6.0),
            _swing("RightArm", "rotation.z", 2.0, 3.0, phase=0.5, centre=6.0)],
            "events": [{"time": 0.05, "operation": "CloseGlider"}]},
        "run": {"length": run, "loop": True, "curves": [
            _swing("LeftLeg", "rotation.x", run, 38.0),
            _swing("RightLeg", "rotation.x", run, 38.0, phase=0.5),
            _swing("LeftArm", "rotation.x", run, 30.0, phase=0.5),
            _swing("RightArm", "rotation.x", run, 30.0),
            _swing("Spine", "rotation.x", run / 2.0, 2.0, centre=8.0),
            _track("Hips", "position.y", [(0.0, 1.0), (run / 4.0, 1.05), (run / 2.0, 1.0),
                                          (3.0 * run / 4.0, 1.05), (run, 1.0)])],
            # A foot lands twice a stride, once per leg.
            "events": [{"time": 0.05, "operation": "CloseGlider"},
                       {"time": run / 4.0, "operation": FOOTSTEP},
                       {"time": 3.0 * run / 4.0, "operation": FOOTSTEP}]},
        "fly": {"length": 1.6, "loop": True, "curves": [
            _swing("LeftArm", "rotation.z", 1.6, 6.0, centre=-75.0),
            _swing("RightArm", "rotation.z", 1.6, 6.0, phase=0.5, centre=75.0),
            _swing("LeftLeg", "rotation.x", 1.6, 5.0, centre=-15.0),
            _swing("RightLeg", "rotation.x", 1.6, 5.0, phase=0.5, centre=-15.0),
            _swing("Spine", "rotation.x", 1.6, 2.0, centre=20.0)],
            # Long enough in the air to glide.
            "events": [{"time": 0.8, "operation": "OpenGlider"}]},
        # Folded, the wing hangs down the back as a narrow strip; open, it spreads over the shoulders.
        "glider_open": {"length": 0.35, "loop": False, "curves": [
            _track("Wings", "scale.x", [(0.0, 0.05), (0.35, 1.0)]),
            _track("Wings", "scale.z", [(0.0, 0.35), (0.35, 1.0)]),
            _track("Wings", "rotation.x", [(0.0, 80.0), (0.35, 0.0)])]},
        "glider_closed": {"length": 0.25, "loop": False, "curves": [
            _track("Wings", "scale.x", [(0.0, 1.0), (0.25, 0.05)]),
            _track("Wings", "scale.z", [(0.0, 1.0), (0.25, 0.35)]),
            _track("Wings", "rotation.x", [(0.0, 0.0), (0.25, 80.0)])]},
    }
    out = {}
    for name, fields in specs.items():
        address = "animations/%s.json" % name
        gc.write(address, {"type": "Engine.AnimationClip", "name": name, "fields": fields})
        out[name] = address
    return out


# --- effects --------------------------------------------------------------------------------------

DUST = {"duration": 1.0, "looping": True, "startLifetime": 0.6, "startSpeed": 1.5, "startSize": 0.35,
        "startColor": "#C8B89A", "gravityModifier": -0.05, "simulationSpace": "World", "shape": "Cone",
        "shapeAngle": 35.0, "shapeRadius": 0.25, "colorOverLifetime": True,
        "lifetimeColorStart": "#C8B89AB0", "lifetimeColorEnd": "#C8B89A00", "sizeOverLifetime": True}


def _dust(rate, size, seed, particles):
    fields = dict(DUST, rateOverTime=rate, startSize=size, randomSeed=seed, maxParticles=particles)
    fields["lifetimeSize"] = {"keys": [{"time": 0, "value": 0.5, "inTangent": 0, "outTangent": 1.5},
                                       {"time": 1, "value": 2, "inTangent": 1.5, "outTangent": 0}]}
    return fields


RING = {"duration": 0.4, "looping": True, "startLifetime": 0.35, "startSpeed": 6.0, "startSize": 0.25,
        "startColor": "#7FE8FF", "simulationSpace": "Local", "shape": "Sphere", "shapeRadius": 0.6,
        "rateOverTime": 90.0, "maxParticles": 64, "randomSeed": 41, "colorOverLifetime": True,
        "lifetimeColorStart": "#7FE8FFFF", "lifetimeColorEnd": "#2F6FD700"}
GROUND_BOOST = {"duration": 1.0, "looping": True, "startLifetime": 0.5, "startSpeed": 0.5, "startSize": 0.5,
                "startColor": "#FFD35A", "simulationSpace": "World", "shape": "Box", "shapeBoxSize": [0.6, 0.05, 0.3],
                "rateOverTime": 0.0, "rateOverDistance": 3.0, "maxParticles": 96, "randomSeed": 43,
                "colorOverLifetime": True, "lifetimeColorStart": "#FFD35AFF", "lifetimeColorEnd": "#FF7A1A00"}


def effects(gc):
    """The racer's Effects object: dust of three intensities at the feet, the boost ring around the
    body (with a faint inner ring as its child), the ground boost trail and the boost sound."""
    dust_rotation = (-90, 0, 0)  # the cone opens upward
    return gc.obj("Effects", children=[
        gc.obj("Dust 1", [gc.comp("Engine.ParticleSystem", _dust(12.0, 0.3, 31, 24))], position=(0, 0.05, -0.2),
               rotation=dust_rotation),
        gc.obj("Dust 2", [gc.comp("Engine.ParticleSystem", _dust(28.0, 0.4, 33, 48))], position=(0, 0.05, -0.3),
               rotation=dust_rotation),
        gc.obj("Dust 3", [gc.comp("Engine.ParticleSystem", _dust(55.0, 0.55, 37, 96))], position=(0, 0.05, -0.4),
               rotation=dust_rotation),
        gc.obj("Boost Ring", [gc.comp("Engine.ParticleSystem", RING)], position=(0, 1.0, 0), children=[
            gc.obj("Inner Ring", [gc.comp("Engine.ParticleSystem", dict(
                RING, startSpeed=3.0, startSize=0.15, rateOverTime=45.0, maxParticles=32, randomSeed=47))])]),
        gc.obj("Boost Ground", [gc.comp("Engine.ParticleSystem", GROUND_BOOST)], position=(0, 0.05, -0.3)),
        gc.obj("Boost Sound", sound_components(gc, "audio/boost.wav", 0.8, False, 1.0)),
    ])


# --- the glider -----------------------------------------------------------------------------------

def _wings_model():
    """A swept canvas wing over the shoulders with its spar. Slots: canvas, spar."""
    m = Model(2)
    box(m, 0, (0, 0.0, 0), (2.4, 0.03, 0.55), taper=0.6)
    box(m, 1, (0, -0.03, 0.05), (2.3, 0.04, 0.05))
    return m


GLIDER_MATERIALS = {"glider_canvas": "#FF5A3C", "glider_spar": "#3B3B40"}


def glider(gc, clip_addresses):
    """The glider on the racer's back: its own clip player with the open and closed states, the
    controller, the wings and the opening sound."""
    for name, color in GLIDER_MATERIALS.items():
        gc.write("materials/%s.json" % name, gc.data_asset("Engine.Material", name, {"color": color}))
    path = "Racer/Hips/Spine/Glider"
    wings = gc.write_mesh("glider_wings", _wings_model())
    return gc.obj("Glider", [
        gc.comp("Engine.AnimationPlayer", {"states": [
            {"name": "Closed", "clip": gc.asset(clip_addresses["glider_closed"]), "speed": 1},
            {"name": "Open", "clip": gc.asset(clip_addresses["glider_open"]), "speed": 1}]}),
        gc.comp("Mossbank.Galeway.GliderController", {
            "entity": gc.ref("Racer", "Mossbank.Galeway.Entity"),
            "animationPlayer": gc.ref(path, "Engine.AnimationPlayer"),
            "_animationOpen": gc.asset(clip_addresses["glider_open"]),
            "_animationClosed": gc.asset(clip_addresses["glider_closed"]),
            "_openSound": gc.ref(path + "/Glider Sound", SOUND_INSTANCE)}),
    ], children=[
        gc.obj("Wings", [gc.mesh_renderer(wings, "glider_canvas", "glider_spar")], position=(0, 0.25, -0.18),
               scale=(0.05, 1, 0.35), rotation=(80, 0, 0)),
        gc.obj("Glider Sound", sound_components(gc, "audio/glider_open.wav", 0.7, False, 1.0)),
    ], position=(0, 0.05, 0))


# --- the racer's presentation components ------------------------------------------------------------

# Layers of the ground a racer runs on: the ramps are stone, the desert's terrain is sand, any other
# ground is grass.
STONE_LAYERS = ["TrackPieces"]
SAND_LAYERS = ["Sand"]
GRASS_LAYERS = ["Terrain"]


def racer_components(gc, clip_addresses):
    """The components the racer's root carries for its presentation, and what Entity and the
    ragdoll refer to."""
    racer = gc.ref("Racer", "Mossbank.Galeway.Entity")
    states = [{"name": "Idle", "clip": gc.asset(clip_addresses["idle"]), "speed": 1},
              {"name": "Run", "clip": gc.asset(clip_addresses["run"]), "speed": 1},
              {"name": "Fly", "clip": gc.asset(clip_addresses["fly"]), "speed": 1}]
    return [
        gc.comp("Engine.AnimationPlayer", {"states": states, "defaultState": "Idle"}),
        gc.comp("Mossbank.Galeway.EntityAnimationEvents"),
        gc.comp("Mossbank.Galeway.EntityAnimations", {
            "entity": racer, "animationPlayer": gc.ref("Racer", "Engine.AnimationPlayer"),
            "idle": gc.asset(clip_addresses["idle"]), "move": gc.asset(clip_addresses["run"]),
            "fly": gc.asset(clip_addresses["fly"]), "moveSpeedAnimationSpeed": 1.6}),
        gc.comp("Mossbank.Galeway.FootstepController", {
            "entity": racer, "grassLayer": GRASS_LAYERS, "stoneLayer": STONE_LAYERS, "sandLayer": SAND_LAYERS,
            "grassSoundAddresses": [sound_template_address("footstep_grass")],
            "stoneSoundAddresses": [sound_template_address("footstep_stone")],
            "sandSoundAddresses": [sound_template_address("footstep_sand")]}),
        gc.comp("Mossbank.Galeway.MoveEffectController", {
            "entity": racer,
            "groundParticles1": gc.ref("Racer/Effects/Dust 1", "Engine.ParticleSystem"),
            "groundParticles2": gc.ref("Racer/Effects/Dust 2", "Engine.ParticleSystem"),
            "groundParticles3": gc.ref("Racer/Effects/Dust 3", "Engine.ParticleSystem"),
            "boostParticlesRing": gc.ref("Racer/Effects/Boost Ring", "Engine.ParticleSystem"),
            "boostParticlesGround": gc.ref("Racer/Effects/Boost Ground", "Engine.ParticleSystem"),
            "boostSound": gc.ref("Racer/Effects/Boost Sound", SOUND_INSTANCE)}),
    ]


# --- the level scenes' part -------------------------------------------------------------------------

WHOOSH_MASK = ["Scenery"]


def camera_volume(gc):
    """The camera's trigger volume (a child of the main camera): a small kinematic sphere whose relay
    tells the camera sounds what the camera passes through."""
    path = "Main Camera/Sound Volume"
    return gc.obj("Sound Volume", [
        gc.comp("Engine.RigidBody", {"isKinematic": True, "mass": 1}),
        gc.comp("Engine.SphereCollider", {"radius": 1.2, "isTrigger": True}),
        gc.comp("Tellwick.Kit.Core.TriggerController"),
        gc.comp("Mossbank.Galeway.CameraSounds", {
            "trigger": gc.ref(path, "Tellwick.Kit.Core.TriggerController"),
            "whooshSoundTemplates": [gc.asset(sound_template_address("whoosh_1")),
                                     gc.asset(sound_template_address("whoosh_2"))],
            "whooshSoundLayerMask": WHOOSH_MASK}),
    ], layer="CameraVolume")


def whoosh_gates(gc, chain, course_height, arch_mesh):
    """Banner gates over the course that the camera flies through: scenery nobody collides with but the
    camera's volume. One every 140 units, clear of the start and the finish."""
    length = sum(section_length for _, section_length in chain)
    gates = []
    z, index = 70.0, 1
    while z < length - 120.0:
        gates.append(gc.obj("Whoosh Gate %d" % index, [
            # From above a runner's head to over the banner: the running and air cameras pass through.
            gc.comp("Engine.BoxCollider", {"size": [2 * gc.TRACK_HALF_WIDTH, 8, 1.5], "center": [0, 7, 0]})],
            children=[gc.obj("Banner", [gc.mesh_renderer(arch_mesh, "shirt_teal", "shirt_teal", "flag_pole")],
                             position=(0, 9, 0))],
            position=(0, course_height(z, chain), z), layer="Scenery"))
        z += 140.0
        index += 1
    return gates


def smash_address():
    return sound_template_address("smash")
