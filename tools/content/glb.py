"""A small glTF 2.0 binary (.glb) writer and reader for the content tool, with nothing beyond the
standard library.

A mesh is a list of primitives, one per material slot, in slot order. Each primitive has positions,
normals, optional vertex colours (COLOR_0, RGBA floats) and optional texture coordinates
(TEXCOORD_0); its indices are stored as u16 where they fit and u32 otherwise. A skinned mesh also
gives each vertex up to four joints and weights (JOINTS_0 as u16, WEIGHTS_0) and the mesh a Skin: its
joints' names and inverse bind matrices. The output is byte for byte the same for the same input, so
the content check can compare files.

read() parses a file back and checks what a loader relies on: the magic, version and chunk lengths,
every accessor against its buffer view and the buffer, the min/max bounds of positions against the
data, every index against the vertex count, and every joint against its skin. It raises GlbError naming what is wrong.
"""

import json
import struct

MAGIC = 0x46546C67  # "glTF"
VERSION = 2
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942

FLOAT = 5126
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
TRIANGLES = 4

COMPONENT_SIZE = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
COMPONENT_FORMAT = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
TYPE_COUNT = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class GlbError(ValueError):
    pass


class Primitive:
    """One material slot's triangles."""

    def __init__(self, positions, normals, indices, colors=None, uvs=None, joints=None, weights=None):
        self.positions = [tuple(float(c) for c in p) for p in positions]
        self.joints = None if joints is None else [tuple(int(j) for j in v) for v in joints]
        self.weights = None if weights is None else [tuple(float(w) for w in v) for v in weights]
        self.normals = [tuple(float(c) for c in n) for n in normals]
        self.indices = [int(i) for i in indices]
        self.colors = None if colors is None else [tuple(float(c) for c in v) for v in colors]
        self.uvs = None if uvs is None else [tuple(float(c) for c in v) for v in uvs]
        count = len(self.positions)
        if count == 0 or not self.indices or len(self.indices) % 3:
            raise GlbError("a primitive needs vertices and whole triangles")
        if (self.joints is None) != (self.weights is None):
            raise GlbError("joints and weights come together")
        for name, values in (("normals", self.normals), ("colors", self.colors), ("uvs", self.uvs),
                             ("joints", self.joints), ("weights", self.weights)):
            if values is not None and len(values) != count:
                raise GlbError("%s: %d values for %d vertices" % (name, len(values), count))
        if max(self.indices) >= count or min(self.indices) < 0:
            raise GlbError("an index is outside the %d vertices" % count)


class Skin:
    """A skeleton: joint j is named names[j]; inverse_binds[j] is its 4x4 inverse bind matrix as 16
    floats, column by column, in glTF's frame."""

    def __init__(self, names, inverse_binds):
        if not names or len(names) != len(inverse_binds) or any(len(m) != 16 for m in inverse_binds):
            raise GlbError("a skin needs joints, each with one 4x4 inverse bind matrix")
        self.names = list(names)
        self.inverse_binds = [tuple(float(v) for v in m) for m in inverse_binds]


def _pad(data, fill):
    return data + fill * ((4 - len(data) % 4) % 4)


def _f32(value):
    """The value as the file stores it, so the bounds match the data exactly."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def encode(name, primitives, skin=None):
    """The .glb bytes of one mesh named name, one glTF primitive per entry of primitives, skinned to
    skin when given."""
    if not primitives:
        raise GlbError("%s: a mesh needs at least one primitive" % name)
    binary = bytearray()
    views, accessors, gltf_primitives = [], [], []

    def add(values, fmt, component, kind, target, bounds=False):
        offset = len(binary)
        packed = b"".join(struct.pack("<" + fmt * len(v) if isinstance(v, tuple) else "<" + fmt,
                                      *(v if isinstance(v, tuple) else (v,))) for v in values)
        binary.extend(packed)
        binary.extend(b"\0" * ((4 - len(binary) % 4) % 4))
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(packed)}
        if target is not None:
            view["target"] = target
        views.append(view)
        accessor = {"bufferView": len(views) - 1, "componentType": component, "count": len(values),
                    "type": kind}
        if bounds:
            accessor["min"] = [min(_f32(v[i]) for v in values) for i in range(3)]
            accessor["max"] = [max(_f32(v[i]) for v in values) for i in range(3)]
        accessors.append(accessor)
        return len(accessors) - 1

    for primitive in primitives:
        attributes = {"POSITION": add(primitive.positions, "f", FLOAT, "VEC3", ARRAY_BUFFER, bounds=True),
                      "NORMAL": add(primitive.normals, "f", FLOAT, "VEC3", ARRAY_BUFFER)}
        if primitive.colors is not None:
            attributes["COLOR_0"] = add(primitive.colors, "f", FLOAT, "VEC4", ARRAY_BUFFER)
        if primitive.uvs is not None:
            attributes["TEXCOORD_0"] = add(primitive.uvs, "f", FLOAT, "VEC2", ARRAY_BUFFER)
        if primitive.joints is not None:
            if skin is None or max(max(v) for v in primitive.joints) >= len(skin.names):
                raise GlbError("%s: a vertex names a joint the skin does not have" % name)
            attributes["JOINTS_0"] = add(primitive.joints, "H", UNSIGNED_SHORT, "VEC4", ARRAY_BUFFER)
            attributes["WEIGHTS_0"] = add(primitive.weights, "f", FLOAT, "VEC4", ARRAY_BUFFER)
        wide = len(primitive.positions) > 0xFFFF
        indices = add(primitive.indices, "I" if wide else "H", UNSIGNED_INT if wide else UNSIGNED_SHORT,
                      "SCALAR", ELEMENT_ARRAY_BUFFER)
        gltf_primitives.append({"attributes": attributes, "indices": indices, "mode": TRIANGLES,
                                "material": len(gltf_primitives)})

    nodes = [{"mesh": 0, "name": name}]
    skins = []
    if skin is not None:
        nodes[0]["skin"] = 0
        first = len(nodes)
        nodes += [{"name": joint} for joint in skin.names]
        binds = add(skin.inverse_binds, "f", FLOAT, "MAT4", None)
        skins.append({"joints": list(range(first, len(nodes))), "inverseBindMatrices": binds})
    document = {
        "asset": {"version": "2.0", "generator": "galeway content tool"},
        "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes,
        "meshes": [{"name": name, "primitives": gltf_primitives}],
        "materials": [{"name": "slot %d" % i} for i in range(len(gltf_primitives))],
        "buffers": [{"byteLength": len(binary)}], "bufferViews": views, "accessors": accessors,
    }
    if skins:
        document["skins"] = skins
    json_chunk = _pad(json.dumps(document, separators=(",", ":"), sort_keys=True).encode("utf-8"), b" ")
    bin_chunk = bytes(binary)
    total = 12 + 8 + len(json_chunk) + 8 + len(bin_chunk)
    return (struct.pack("<III", MAGIC, VERSION, total) + struct.pack("<II", len(json_chunk), CHUNK_JSON) +
            json_chunk + struct.pack("<II", len(bin_chunk), CHUNK_BIN) + bin_chunk)


def read(data, label="glb"):
    """Parses .glb bytes and checks them; returns (document, [per primitive: dict of attribute name to
    list of values, plus "indices"])."""
    def fail(message):
        raise GlbError("%s: %s" % (label, message))

    if len(data) < 12:
        fail("shorter than the 12-byte header")
    magic, version, total = struct.unpack_from("<III", data, 0)
    if magic != MAGIC:
        fail("bad magic")
    if version != VERSION:
        fail("version %d, not 2" % version)
    if total != len(data):
        fail("header says %d bytes, file has %d" % (total, len(data)))
    chunks = []
    offset = 12
    while offset < total:
        if offset + 8 > total:
            fail("chunk header past the end")
        length, kind = struct.unpack_from("<II", data, offset)
        if length % 4:
            fail("chunk length %d is not a multiple of 4" % length)
        if offset + 8 + length > total:
            fail("chunk of %d bytes runs past the end" % length)
        chunks.append((kind, data[offset + 8:offset + 8 + length]))
        offset += 8 + length
    if not chunks or chunks[0][0] != CHUNK_JSON:
        fail("first chunk is not JSON")
    try:
        document = json.loads(chunks[0][1].decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        fail("JSON chunk does not parse: %s" % error)
    binary = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == CHUNK_BIN else b""
    buffers = document.get("buffers", [])
    if len(buffers) != 1 or buffers[0].get("byteLength", -1) > len(binary):
        fail("buffer 0 is not within the binary chunk")

    def accessor_values(index):
        accessors = document.get("accessors", [])
        if not 0 <= index < len(accessors):
            fail("accessor %d does not exist" % index)
        accessor = accessors[index]
        views = document.get("bufferViews", [])
        view_index = accessor.get("bufferView", -1)
        if not 0 <= view_index < len(views):
            fail("accessor %d names buffer view %d, which does not exist" % (index, view_index))
        view = views[view_index]
        start, length = view.get("byteOffset", 0), view["byteLength"]
        if start + length > buffers[0]["byteLength"]:
            fail("buffer view %d runs past the buffer" % view_index)
        component = accessor["componentType"]
        width = TYPE_COUNT[accessor["type"]]
        size = COMPONENT_SIZE[component] * width
        stride = view.get("byteStride", size)
        count = accessor["count"]
        first = accessor.get("byteOffset", 0)
        if count < 1 or first + stride * (count - 1) + size > length:
            fail("accessor %d (%d values) runs past its buffer view" % (index, count))
        fmt = "<" + COMPONENT_FORMAT[component] * width
        values = [struct.unpack_from(fmt, binary, start + first + stride * i) for i in range(count)]
        return [v[0] for v in values] if width == 1 else values, accessor

    primitives = []
    for mesh in document.get("meshes", []):
        for primitive in mesh.get("primitives", []):
            if primitive.get("mode", TRIANGLES) != TRIANGLES:
                fail("primitive mode %d is not triangles" % primitive["mode"])
            read_back = {}
            for attribute, index in primitive["attributes"].items():
                read_back[attribute], accessor = accessor_values(index)
                if attribute == "POSITION":
                    for axis in range(3):
                        lowest = min(v[axis] for v in read_back[attribute])
                        highest = max(v[axis] for v in read_back[attribute])
                        if accessor.get("min", [lowest] * 3)[axis] != lowest or \
                                accessor.get("max", [highest] * 3)[axis] != highest:
                            fail("accessor %d: min/max do not bound its positions" % index)
            if "POSITION" not in read_back:
                fail("a primitive has no positions")
            vertices = len(read_back["POSITION"])
            for attribute, values in read_back.items():
                if len(values) != vertices:
                    fail("%s has %d values for %d vertices" % (attribute, len(values), vertices))
            if "indices" in primitive:
                read_back["indices"], _ = accessor_values(primitive["indices"])
                if max(read_back["indices"]) >= vertices:
                    fail("an index is past the %d vertices" % vertices)
                if len(read_back["indices"]) % 3:
                    fail("indices are not whole triangles")
            if "JOINTS_0" in read_back:
                skins = document.get("skins", [])
                if len(skins) != 1:
                    fail("a skinned primitive needs exactly one skin")
                joints = len(skins[0].get("joints", []))
                if max(max(v) for v in read_back["JOINTS_0"]) >= joints:
                    fail("a vertex names a joint past the skin's %d" % joints)
            primitives.append(read_back)
    for skin in document.get("skins", []):
        binds, _ = accessor_values(skin["inverseBindMatrices"])
        if len(binds) != len(skin.get("joints", [])):
            fail("%d inverse bind matrices for %d joints" % (len(binds), len(skin.get("joints", []))))
    if not primitives:
        fail("no primitives")
    return document, primitives
