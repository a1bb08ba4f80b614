// Textures loaded by address from PNG files written by the test, and the errors of files that are
// not PNG images or are damaged.

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/runtime.h"
#include "platform/log/log_sinks.h"
#include "platform/rendering/material.h"
#include "platform/rendering/texture.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

// A PNG of width x height pixels with the given channels per pixel.
std::string Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  EXPECT_TRUE(stbi_write_png_to_func(append, &out, width, height, channels, pixels.data(), width * channels));
  return out;
}

void BigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// A PNG written chunk by chunk, each with a correct checksum: a header of width x height RGB pixels
// and idat as the compressed pixels.
std::string HandMadePng(std::uint32_t width, std::uint32_t height, const std::string& idat) {
  std::string out = "\x89PNG\r\n\x1a\n";
  auto chunk = [&](const char* type, const std::string& data) {
    BigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body = type + data;
    out += body;
    BigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                    static_cast<uInt>(body.size()))));
  };
  std::string header;
  BigEndian(header, width);
  BigEndian(header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  chunk("IHDR", header);
  chunk("IDAT", idat);
  chunk("IEND", "");
  return out;
}

class TextureImportTest : public ::testing::Test {
 protected:
  void Write(const std::string& address, const std::string& bytes) {
    std::filesystem::path full = _tmp.Root() / address;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }

  GalewayTesting::TempDir _tmp{"png"};
  Runtime _runtime;
  AssetStore _store{_tmp.Root().string()};
  CaptureLogSink _log;
};

TEST_F(TextureImportTest, APngBecomesRgbaPixelsTopRowFirst) {
  // Three channels, so the missing alpha has to be filled in as opaque.
  Write("textures/check.png", Png(2, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
  Texture* texture = _store.Load<Texture>("textures/check.png");
  ASSERT_NE(nullptr, texture) << ::testing::PrintToString(_log.Messages());
  EXPECT_EQ(2, texture->width);
  EXPECT_EQ(2, texture->height);
  EXPECT_EQ((std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}),
            texture->pixels);
}

TEST_F(TextureImportTest, AMaterialFileNamesItsTexture) {
  Write("textures/grey.png", Png(1, 1, 4, {128, 128, 128, 255}));
  Write("materials/painted.json",
        R"({"type": "Engine.Material", "fields": {"texture": {"asset": "textures/grey.png"}}})");
  Material* material = _store.Load<Material>("materials/painted.json");
  ASSERT_NE(nullptr, material);
  ASSERT_NE(nullptr, material->texture.Get());
  EXPECT_EQ(1, material->texture->width);
}

TEST_F(TextureImportTest, ADamagedPngIsALoadErrorNamingTheFile) {
  const std::string good = Png(4, 4, 4, std::vector<std::uint8_t>(64, 200));
  std::string badChecksum = good;
  badChecksum[good.size() / 2] ^= 0x5a;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string hugeChunk = good;
  hugeChunk[33] = 0x73;  // the top byte of the pixel chunk's length: far past the file's end
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "cut short"},
      {"signature only", good.substr(0, 8), "cut short"},
      {"chunk longer than the file", hugeChunk, "cut short"},
      {"damaged pixels", badChecksum, "fails its checksum"},
      {"size out of range", HandMadePng(100000, 100000, "x"), "size 100000 x 100000 is out of range"},
      {"pixels that do not inflate", HandMadePng(2, 2, "not deflated pixels"), "does not decode"},
      {"not a PNG", "BM this is no PNG at all", "not a PNG image"},
      {"empty", "", "not a PNG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _log.Clear();
    const std::string address = "textures/" + std::string(c.name) + ".png";
    Write(address, c.bytes);
    EXPECT_EQ(nullptr, _store.Load<Texture>(address));
    const std::vector<std::string> errors = _log.Messages(LogLevel::Error);
    ASSERT_EQ(1u, errors.size()) << ::testing::PrintToString(_log.Messages());
    EXPECT_NE(std::string::npos, errors[0].find("'" + address + "'")) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find(c.says)) << errors[0];
  }
}

}  // namespace
}  // namespace Engine
