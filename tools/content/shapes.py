"""Low-poly building blocks for the content tool's meshes: flat-shaded triangles gathered per material
slot, and the convex pieces the models are made of (boxes, frustums and cones, jittered spheres).

Coordinates are the game's: +y up, +z along the course, +x to the right. Every triangle gets its own
three vertices and its face normal, turned away from the piece's centre, so each facet reads as one
colour under the sun. A .glb holds glTF's right-handed frame, which the game reads mirrored in x, so
primitives() mirrors x and reverses each winding to keep it counter-clockwise seen from outside.
"""

import math
import random

from glb import Primitive


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def rotate_x(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_y(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_z(degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda p: (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def translate(offset):
    return lambda p: (p[0] + offset[0], p[1] + offset[1], p[2] + offset[2])


def chain(*steps):
    """The steps applied first to last."""
    def apply(p):
        for step in steps:
            p = step(p)
        return p
    return apply


def identity(p):
    return p


class Model:
    """Triangles per material slot; slots are numbered from 0 and none may be left empty."""

    def __init__(self, slots):
        self.triangles = [[] for _ in range(slots)]

    def triangle(self, slot, a, b, c, outside):
        """A facet whose normal points away from the point outside is not on (for a convex piece, its
        centre)."""
        normal = _cross(_sub(b, a), _sub(c, a))
        length = math.sqrt(_dot(normal, normal))
        if length < 1e-9:
            return
        normal = tuple(n / length for n in normal)
        if _dot(normal, _sub(a, outside)) < 0.0:
            normal = tuple(-n for n in normal)
            b, c = c, b
        self.triangles[slot].append((a, b, c, normal))

    def quad(self, slot, a, b, c, d, outside):
        self.triangle(slot, a, b, c, outside)
        self.triangle(slot, a, c, d, outside)

    def move(self, offset):
        """Shifts everything made so far by offset."""
        shift = translate(offset)
        self.triangles = [[(shift(a), shift(b), shift(c), n) for a, b, c, n in slot] for slot in self.triangles]

    def primitives(self):
        out = []
        for slot, triangles in enumerate(self.triangles):
            if not triangles:
                raise ValueError("material slot %d has no triangles" % slot)
            positions, normals = [], []
            for a, b, c, normal in triangles:
                positions += [(round(-p[0], 5), round(p[1], 5), round(p[2], 5)) for p in (a, c, b)]
                normals += [(round(-normal[0], 5), round(normal[1], 5), round(normal[2], 5))] * 3
            out.append(Primitive(positions, normals, range(len(positions))))
        return out


def ring(radius, y, sides, phase=0.0, squash=1.0):
    return [(radius * math.cos(2 * math.pi * (k + phase) / sides), y,
             radius * squash * math.sin(2 * math.pi * (k + phase) / sides)) for k in range(sides)]


def frustum(model, slot, bottom, top, r_bottom, r_top, sides=6, xf=identity, phase=0.5, squash=1.0):
    """A prism, frustum or cone (r_top 0) about the y axis from height bottom to top, capped."""
    centre = xf((0.0, (bottom + top) / 2.0, 0.0))
    low = [xf(p) for p in ring(r_bottom, bottom, sides, phase, squash)]
    if r_top <= 0.0:
        apex = xf((0.0, top, 0.0))
        for k in range(sides):
            model.triangle(slot, low[k], low[(k + 1) % sides], apex, centre)
    else:
        high = [xf(p) for p in ring(r_top, top, sides, phase, squash)]
        for k in range(sides):
            n = (k + 1) % sides
            model.quad(slot, low[k], low[n], high[n], high[k], centre)
        for k in range(1, sides - 1):
            model.triangle(slot, high[0], high[k], high[k + 1], centre)
    for k in range(1, sides - 1):
        model.triangle(slot, low[0], low[k], low[k + 1], centre)


def box(model, slot, centre, size, xf=identity, taper=1.0):
    """A box of size around centre; taper narrows its top face in x and z."""
    hx, hy, hz = size[0] / 2.0, size[1] / 2.0, size[2] / 2.0

    def corner(sx, sy, sz):
        t = taper if sy > 0 else 1.0
        return xf((centre[0] + sx * hx * t, centre[1] + sy * hy, centre[2] + sz * hz * t))

    c = {(sx, sy, sz): corner(sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)}
    mid = xf(centre)
    faces = [((-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)), ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),
             ((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)), ((-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)),
             ((-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)), ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1))]
    for a, b, cc, d in faces:
        model.quad(slot, c[a], c[b], c[cc], c[d], mid)


# An icosahedron: the base of the rocks and heads.
_T = (1.0 + math.sqrt(5.0)) / 2.0
_ICO_VERTICES = [(-1, _T, 0), (1, _T, 0), (-1, -_T, 0), (1, -_T, 0), (0, -1, _T), (0, 1, _T), (0, -1, -_T),
                 (0, 1, -_T), (_T, 0, -1), (_T, 0, 1), (-_T, 0, -1), (-_T, 0, 1)]
_ICO_FACES = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
              (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
              (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]


def _unit(p):
    length = math.sqrt(_dot(p, p))
    return (p[0] / length, p[1] / length, p[2] / length)


def sphere_points(subdivide):
    """Unit-sphere vertices and faces: the icosahedron, its faces split in four subdivide times."""
    vertices = [_unit(v) for v in _ICO_VERTICES]
    faces = list(_ICO_FACES)
    for _ in range(subdivide):
        cache = {}

        def middle(i, j):
            key = (min(i, j), max(i, j))
            if key not in cache:
                a, b = vertices[i], vertices[j]
                vertices.append(_unit(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)))
                cache[key] = len(vertices) - 1
            return cache[key]

        split = []
        for a, b, c in faces:
            ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
            split += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = split
    return vertices, faces


def blob(model, slot, centre, radii, seed, jitter=0.18, subdivide=0, flat_bottom=None, keep=None):
    """A jittered ellipsoid (a rock, a head); flat_bottom cuts it at that height; keep(p) picks which
    facets of the unit sphere it takes (None: all), so two slots can share one surface."""
    rng = random.Random(seed)
    vertices, faces = sphere_points(subdivide)
    moved = []
    for v in vertices:
        scale = 1.0 + rng.uniform(-jitter, jitter)
        p = (centre[0] + v[0] * radii[0] * scale, centre[1] + v[1] * radii[1] * scale,
             centre[2] + v[2] * radii[2] * scale)
        if flat_bottom is not None:
            p = (p[0], max(p[1], flat_bottom), p[2])
        moved.append(p)
    for a, b, c in faces:
        if keep is not None:
            mid = tuple((vertices[a][i] + vertices[b][i] + vertices[c][i]) / 3.0 for i in range(3))
            if not keep(mid):
                continue
        model.triangle(slot, moved[a], moved[b], moved[c], centre)
