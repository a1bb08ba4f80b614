"""The game's meshes, built from the pieces in shapes.py. Each function returns a Model whose slots are
listed beside it; the templates give the materials in that order.

A racer's parts are each modelled in the space of its ragdoll body, around the same origin and within
about the same extent as that body's collider, so a crashed racer's pieces fall where its colliders
do. The props stand on their object's origin, inside the extent of their colliders.
"""

import math

from shapes import Model, blob, box, chain, frustum, rotate_x, rotate_y, rotate_z, translate

# A racer part's slots are the look's: skin, shirt, pants, shoes, hair (the body renderer's order).
SKIN, SHIRT, PANTS, SHOES, HAIR = 0, 1, 2, 3, 4


def racer_hips():
    """Trousers around the hips box (0.36 x 0.26 x 0.22). Slots: pants."""
    m = Model(1)
    box(m, 0, (0, 0.0, 0), (0.36, 0.26, 0.23), taper=1.05)
    return m


def racer_torso():
    """Shirt over the spine box (0.4 x 0.42 x 0.24), wider at the shoulders, with the neck. Slots:
    shirt, skin."""
    m = Model(2)
    box(m, 0, (0, -0.01, 0), (0.34, 0.4, 0.24), taper=1.25)
    frustum(m, 1, 0.19, 0.27, 0.06, 0.055, sides=6)
    return m


def racer_head():
    """A round head (collider radius 0.15) with a cap of hair and a nose toward +z. Slots: skin,
    hair."""
    m = Model(2)

    def face(p):  # the face and the nape show skin; the camera behind the racer sees mostly hair
        return (p[2] > 0.15 and p[1] < 0.5) or p[1] < -0.55

    # A little larger than the body, so the racers read from far up the slope.
    blob(m, 0, (0, 0.02, 0), (0.17, 0.18, 0.17), seed=3, jitter=0.0, subdivide=1, keep=face)
    blob(m, 1, (0, 0.02, 0), (0.18, 0.19, 0.18), seed=3, jitter=0.0, subdivide=1, keep=lambda p: not face(p))
    box(m, 0, (0, 0.0, 0.175), (0.045, 0.07, 0.05))
    return m


def racer_arm():
    """A sleeve from the shoulder (the top of the torso, 0.2 above the arm's centre) to the elbow, then
    the bare forearm and hand, inside the arm capsule (radius 0.07, 0.6 long). Slots: shirt, skin."""
    m = Model(2)
    frustum(m, 0, -0.02, 0.21, 0.065, 0.08, sides=6)
    frustum(m, 1, -0.24, -0.02, 0.05, 0.058, sides=6)
    box(m, 1, (0, -0.27, 0.005), (0.07, 0.08, 0.09))
    return m


def racer_leg():
    """Trousers from the hip (+0.42) down the leg capsule (radius 0.09, 0.84 long), and a shoe that
    reaches the ground below the capsule, its toe toward +z. Slots: pants, shoes."""
    m = Model(2)
    frustum(m, 0, -0.36, 0.42, 0.075, 0.095, sides=6)
    box(m, 1, (0, -0.44, 0.04), (0.13, 0.2, 0.26), taper=0.85)
    return m


def crown(sink=0.3):
    """A gold band with five points and a red stone, its base sink below the origin: the mount floats
    above the racer's head, and the crown sits on the hair. Slots: gold, stone."""
    m = Model(2)
    points = 5
    radius, band = 0.2, 0.12
    for k in range(points * 2):
        a0 = 2 * math.pi * k / (points * 2)
        a1 = 2 * math.pi * (k + 1) / (points * 2)
        low0 = (radius * math.cos(a0), 0.0, radius * math.sin(a0))
        low1 = (radius * math.cos(a1), 0.0, radius * math.sin(a1))
        high0 = (low0[0], band, low0[2])
        high1 = (low1[0], band, low1[2])
        m.quad(0, low0, low1, high1, high0, (0, band / 2, 0))
        if k % 2 == 0:
            am = (a0 + a1) / 2.0
            tip = (radius * 1.05 * math.cos(am), band + 0.14, radius * 1.05 * math.sin(am))
            m.triangle(0, high0, high1, tip, (0, band, 0))
    blob(m, 1, (0, band * 0.5, -radius - 0.01), (0.035, 0.035, 0.02), seed=1, jitter=0.0)
    m.move((0, -sink, 0))
    return m


def coin():
    """A gold disc standing upright around (0, 1, 0), its faces toward the racers, its face raised from
    a darker edge. Slots: face, edge."""
    m = Model(2)
    upright = chain(rotate_x(90), translate((0, 1.0, 0)))
    frustum(m, 0, -0.1, 0.1, 0.38, 0.38, sides=12, xf=upright)
    frustum(m, 1, -0.07, 0.07, 0.5, 0.5, sides=12, xf=upright)
    return m


def pine(snow=False, scale=1.0):
    """A trunk and three stacked cones, up to 8.5 above the origin (the collider reaches 8.5); with snow
    each cone has a white cap. Slots: needles, bark, and snow."""
    m = Model(3 if snow else 2)
    s = scale
    frustum(m, 1, -1.0 * s, 2.2 * s, 0.35 * s, 0.28 * s, sides=6)
    tiers = [(1.4, 4.4, 2.3), (3.3, 6.4, 1.75), (5.1, 8.5, 1.2)]
    for index, (bottom, top, radius) in enumerate(tiers):
        twist = rotate_y(index * 20)
        frustum(m, 0, bottom * s, top * s, radius * s, 0.0, sides=7, xf=twist)
        if snow:
            # Snow along the rim of each tier, where the tier above leaves it showing, and on the top.
            frustum(m, 2, (bottom - 0.05) * s, (bottom + 0.45) * s, radius * 1.04 * s, radius * 0.9 * s, sides=7,
                    xf=twist)
            if index == len(tiers) - 1:
                cap_bottom = bottom + (top - bottom) * 0.6
                frustum(m, 2, cap_bottom * s, (top + 0.06) * s, radius * 0.42 * s, 0.0, sides=7, xf=twist)
    return m


def cactus():
    """A ribbed column with two arms, up to 6 above the origin (the collider reaches 6). Slots: green,
    flower."""
    m = Model(2)
    frustum(m, 0, -1.0, 5.0, 0.5, 0.45, sides=8)
    frustum(m, 0, 5.0, 5.6, 0.45, 0.2, sides=8)
    for side, low, high in ((1, 2.0, 4.2), (-1, 2.8, 4.8)):
        # Out sideways, then up.
        out = chain(rotate_z(-side * 90), translate((0, low, 0)))
        frustum(m, 0, 0.0, 1.05, 0.26, 0.26, sides=6, xf=out)
        frustum(m, 0, low - 0.26, high, 0.24, 0.22, sides=6, xf=translate((side * 1.05, 0, 0)))
        frustum(m, 0, high, high + 0.25, 0.22, 0.08, sides=6, xf=translate((side * 1.05, 0, 0)))
    blob(m, 1, (0.12, 5.62, 0.05), (0.16, 0.1, 0.16), seed=5, jitter=0.1)
    return m


def palm():
    """A leaning trunk of rings and a crown of drooping fronds, up to about 8 above the origin. Slots:
    fronds, bark."""
    m = Model(2)
    rings = 7
    top = (0.0, 0.0, 0.0)
    for k in range(rings):
        y0, y1 = -1.0 + k * 1.3, -1.0 + (k + 1) * 1.3
        lean = 0.9 * ((k + 0.5) / rings) ** 2
        top = (lean, y1, 0.0)
        frustum(m, 1, y0, y1, 0.36 - 0.02 * k, 0.3 - 0.02 * k, sides=6, xf=translate((lean, 0, 0)))
    fronds = 7
    for k in range(fronds):
        heading = rotate_y(360.0 * k / fronds + 10)
        # Each frond: two panels out from the crown, bending down.
        points = [(0.0, 0.0), (1.4, 0.5), (2.8, 0.2), (3.6, -0.7)]
        widths = [0.15, 0.7, 0.55, 0.05]
        for (x0, y0), (x1, y1), w0, w1 in zip(points, points[1:], widths, widths[1:]):
            def at(x, y, w):
                p = heading((x, y, w))
                return (p[0] + top[0], p[1] + top[1], p[2] + top[2])
            a, b = at(x0, y0, -w0), at(x0, y0, w0)
            c, d = at(x1, y1, w1), at(x1, y1, -w1)
            below = at((x0 + x1) / 2.0, (y0 + y1) / 2.0 - 1.0, 0)
            m.quad(0, a, b, c, d, below)
    blob(m, 1, (top[0], top[1] - 0.1, 0), (0.35, 0.3, 0.35), seed=9, jitter=0.1)
    return m


def rock(centre, radius, seed):
    """A jagged boulder around centre with about the collider's radius, its base sunk into the ground.
    Slots: stone."""
    m = Model(1)
    blob(m, 0, centre, (radius * 1.05, radius * 0.82, radius * 0.95), seed=seed, jitter=0.2, subdivide=1,
         flat_bottom=-0.6)
    return m


def sandstone():
    """A squat, flat-topped block of layered sandstone (the collider: radius 1.8 around (0, 1.3, 0)).
    Slots: stone, darker band."""
    m = Model(2)
    layers = [(0, -0.6, 0.9, 1.95, 1.8), (1, 0.9, 1.3, 1.8, 1.7), (0, 1.3, 2.4, 1.7, 1.35), (1, 2.4, 2.7, 1.35, 1.1)]
    for index, (slot, bottom, top, r_bottom, r_top) in enumerate(layers):
        frustum(m, slot, bottom, top, r_bottom, r_top, sides=7, xf=rotate_y(index * 11), squash=0.85)
    return m


def ice_block():
    """A chunk of ice in the collider's box (2.6 x 3.2 x 2.6 around (0, 1, 0)), its top corners knocked
    off, with snow lying on it. Slots: ice, snow."""
    m = Model(2)
    frustum(m, 0, -0.6, 2.35, 1.45, 1.2, sides=6, phase=0.25)
    frustum(m, 1, 2.35, 2.6, 1.2, 0.9, sides=6, phase=0.25)
    return m


def flag():
    """A pole with a pennant, about 3 high. Slots: pole, cloth."""
    m = Model(2)
    frustum(m, 0, -0.2, 3.2, 0.06, 0.05, sides=5)
    blob(m, 0, (0, 3.25, 0), (0.09, 0.09, 0.09), seed=2, jitter=0.0)
    tip = (0.0, 3.1, 0.0)
    low = (0.0, 2.1, 0.0)
    out = (0.0, 2.6, 1.3)
    m.triangle(1, tip, low, out, (-0.1, 2.6, 0.4))
    return m


def fence(look, length):
    """A low fence along z in the rail's box (0.5 thick, 1.2 high, length long, around the origin).
    Slots: main, accent."""
    m = Model(2)
    half = length / 2.0
    posts = max(2, int(round(length / 2.5)) + 1)
    if look == "wood":
        for k in range(posts):
            z = -half + 0.15 + (length - 0.3) * k / (posts - 1)
            box(m, 0, (0, 0.0, z), (0.2, 1.2, 0.2))
            box(m, 1, (0, 0.65, z), (0.22, 0.1, 0.22))
        box(m, 0, (0.02, 0.3, 0), (0.12, 0.16, length))
        box(m, 0, (0.02, -0.15, 0), (0.12, 0.16, length))
    elif look == "stone":
        blocks = max(1, int(round(length / 1.6)))
        for k in range(blocks):
            z = -half + length * (k + 0.5) / blocks
            lean = 0.08 * math.sin(k * 1.7)
            box(m, 0, (0, -0.15, z), (0.5, 0.9, length / blocks - 0.06), xf=rotate_y(lean * 10))
        box(m, 1, (0, 0.38, 0), (0.58, 0.16, length))
    else:
        # A red and white barrier: white boards on red posts.
        for k in range(posts):
            z = -half + 0.15 + (length - 0.3) * k / (posts - 1)
            box(m, 1, (0, 0.0, z), (0.18, 1.2, 0.18))
        boards = max(1, posts - 1)
        for k in range(boards):
            z0 = -half + 0.15 + (length - 0.3) * k / boards
            z1 = -half + 0.15 + (length - 0.3) * (k + 1) / boards
            slot = k % 2
            box(m, slot, (0.05, 0.25, (z0 + z1) / 2.0), (0.08, 0.5, z1 - z0 - 0.2))
            box(m, 1 - slot, (0.05, -0.3, (z0 + z1) / 2.0), (0.08, 0.3, z1 - z0 - 0.2))
    return m


def finish_arch(half_width, height):
    """An arch over the finish line, drawn around its banner: two posts standing height below the
    banner at +-half_width and a chequered banner between them. Slots: light squares, dark squares,
    posts."""
    m = Model(3)
    for x in (-half_width, half_width):
        frustum(m, 2, -height - 1.0, 1.4, 0.45, 0.4, sides=8, xf=translate((x, 0, 0)))
    rows, columns = 3, int(round(half_width * 2 / 1.1))
    size = 2.0 * half_width / columns
    for row in range(rows):
        for column in range(columns):
            x = -half_width + size * (column + 0.5)
            box(m, (row + column) % 2, (x, 1.4 - size * (row + 0.5), 0), (size, size, 0.2))
    return m


def ramp(profile, x_min, x_max, base_of, stripe_depth=0.7, lane=8.0, line=0.35):
    """A kicker's look over its riding surface: profile is its (z, y) line from the front edge to the
    lip, base_of(z) the height below the ground its sides reach. Lines run up the surface every lane
    across, and a stripe marks the lip. Slots: surface, sides, lines and stripe."""
    m = Model(3)
    stripe_from = profile[-1][0] - stripe_depth
    below = (0.5 * (x_min + x_max), -1000.0, 0.5 * (profile[0][0] + profile[-1][0]))
    # Cuts across the surface: the lane lines' edges, centred on the ramp.
    centre = 0.5 * (x_min + x_max)
    cuts = {x_min, x_max}
    k = 1
    while centre + k * lane - line < x_max:
        for sign in (-1, 1):
            cuts.update(min(max(centre + sign * k * lane + d, x_min), x_max) for d in (-line / 2, line / 2))
        k += 1
    cuts = sorted(cuts)

    def strip(z0, y0, z1, y1, lip):
        for xa, xb in zip(cuts, cuts[1:]):
            on_line = (xb - xa) < line * 1.01 and xa > x_min and xb < x_max
            slot = 2 if lip or on_line else 0
            m.quad(slot, (xa, y0, z0), (xb, y0, z0), (xb, y1, z1), (xa, y1, z1), below)

    for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
        if z1 <= stripe_from or z0 >= stripe_from:
            strip(z0, y0, z1, y1, z0 >= stripe_from)
            continue
        t = (stripe_from - z0) / (z1 - z0)
        ym = y0 + (y1 - y0) * t
        strip(z0, y0, stripe_from, ym, False)
        strip(stripe_from, ym, z1, y1, True)
    for x, inside in ((x_min, x_max), (x_max, x_min)):
        for (z0, y0), (z1, y1) in zip(profile, profile[1:]):
            m.quad(1, (x, y0, z0), (x, y1, z1), (x, base_of(z1), z1), (x, base_of(z0), z0), (inside, y0, z0))
    lip_z, lip_y = profile[-1]
    m.quad(1, (x_min, lip_y, lip_z), (x_max, lip_y, lip_z), (x_max, base_of(lip_z), lip_z),
           (x_min, base_of(lip_z), lip_z), (0.5 * (x_min + x_max), lip_y, lip_z - 1.0))
    return m
