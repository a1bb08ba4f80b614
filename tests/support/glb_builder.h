#pragma once
// Builds small glTF binary (".glb") files in memory: accessors over one binary buffer, meshes of
// primitives and nodes, written out with the file's header and chunks (a buffer over the binary chunk
// unless the JSON names its own). The JSON stays open to edit, so a test can damage any part of it.

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace GalewayTesting {

class GlbBuilder {
 public:
  static constexpr int kUnsignedByte = 5121;
  static constexpr int kUnsignedShort = 5123;
  static constexpr int kUnsignedInt = 5125;
  static constexpr int kFloat = 5126;

  nlohmann::json json = {{"asset", {{"version", "2.0"}}}};

  // An accessor over the values, each element components long ("VEC3" and the like).
  int Floats(const std::vector<float>& values, const std::string& type) {
    std::size_t components = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : 4;
    return Accessor(Append(values.data(), values.size() * sizeof(float)), kFloat,
                    static_cast<int>(values.size() / components), type);
  }
  int Indices16(const std::vector<std::uint16_t>& values) {
    return Accessor(Append(values.data(), values.size() * 2), kUnsignedShort, static_cast<int>(values.size()),
                    "SCALAR");
  }
  int Indices8(const std::vector<std::uint8_t>& values) {
    return Accessor(Append(values.data(), values.size()), kUnsignedByte, static_cast<int>(values.size()),
                    "SCALAR");
  }
  int Indices32(const std::vector<std::uint32_t>& values) {
    return Accessor(Append(values.data(), values.size() * 4), kUnsignedInt, static_cast<int>(values.size()),
                    "SCALAR");
  }

  // A primitive of the given attributes ({"POSITION", accessor}, ...); indices -1 for none.
  static nlohmann::json Primitive(const nlohmann::json& attributes, int indices = -1, int mode = 4) {
    nlohmann::json primitive = {{"attributes", attributes}, {"mode", mode}};
    if (indices >= 0) primitive["indices"] = indices;
    return primitive;
  }
  int Mesh(const std::vector<nlohmann::json>& primitives) {
    json["meshes"].push_back({{"primitives", primitives}});
    return static_cast<int>(json["meshes"].size()) - 1;
  }
  // A node; extra holds its other properties ("translation", "children", ...).
  int Node(int mesh, nlohmann::json extra = nlohmann::json::object()) {
    if (mesh >= 0) extra["mesh"] = mesh;
    json["nodes"].push_back(extra);
    return static_cast<int>(json["nodes"].size()) - 1;
  }
  void Scene(const std::vector<int>& roots) {
    json["scenes"] = {{{"nodes", roots}}};
    json["scene"] = 0;
  }

  // The file; jsonText replaces the JSON chunk's contents when given.
  std::string Bytes(const std::string* jsonText = nullptr) const {
    nlohmann::json full = json;
    if (!bin.empty() && !full.contains("buffers")) full["buffers"] = {{{"byteLength", bin.size()}}};
    std::string text = jsonText ? *jsonText : full.dump();
    while (text.size() % 4) text += ' ';
    std::string binary(bin.begin(), bin.end());
    while (binary.size() % 4) binary += '\0';
    std::string out = "glTF";
    Word(out, 2);
    Word(out, static_cast<std::uint32_t>(12 + 8 + text.size() + (binary.empty() ? 0 : 8 + binary.size())));
    Word(out, static_cast<std::uint32_t>(text.size()));
    Word(out, 0x4E4F534A);
    out += text;
    if (!binary.empty()) {
      Word(out, static_cast<std::uint32_t>(binary.size()));
      Word(out, 0x004E4942);
      out += binary;
    }
    return out;
  }

 private:
  // Appends bytes at a 4-byte boundary and gives the buffer view over them.
  int Append(const void* data, std::size_t size) {
    while (bin.size() % 4) bin.push_back(0);
    std::size_t offset = bin.size();
    bin.resize(offset + size);
    if (size) std::memcpy(bin.data() + offset, data, size);
    json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
    return static_cast<int>(json["bufferViews"].size()) - 1;
  }
  int Accessor(int view, int componentType, int count, const std::string& type) {
    json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(json["accessors"].size()) - 1;
  }
  static void Word(std::string& out, std::uint32_t value) {
    char raw[4];
    std::memcpy(raw, &value, 4);  // the file is little-endian, like the test machine
    out.append(raw, 4);
  }

  std::vector<std::uint8_t> bin;
};

}  // namespace GalewayTesting
