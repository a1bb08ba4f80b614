// Clips loaded by address from sound files the test writes, and the messages for files that do not
// make a clip.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/log/log_sinks.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

// Appends the low bytes of value, least significant first, as WAV needs on any host. 11025 is
// 0x2B11, so four bytes of it come out as 11 2b 00 00.
void Little(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PCM WAV file of the given raw sample bytes.
std::string Wav(int channels, int rate, int bits, const std::string& data) {
  std::string out = "RIFF";
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the samples.
  Little(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  // The format chunk's body is 16 bytes, the sum of the six fields below, and its first field, 1,
  // means plain PCM.
  Little(out, 16, 4);
  Little(out, 1, 2);
  Little(out, static_cast<std::uint32_t>(channels), 2);
  Little(out, static_cast<std::uint32_t>(rate), 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 11025 gives 44100 and 4.
  Little(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
  Little(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
  Little(out, static_cast<std::uint32_t>(bits), 2);
  out += "data";
  Little(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  // Going through uint16_t keeps the two's complement bits, so -100 becomes 0xFF9C and is stored
  // as 9c ff.
  for (std::int16_t s : samples) Little(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

class AudioClipImportTest : public ::testing::Test {
 protected:
  void Write(const std::string& address, const std::string& bytes) {
    std::filesystem::path full = tmp.Root() / address;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it. Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(full, std::ios::binary) << bytes;
  }
  std::string Messages() const { return ::testing::PrintToString(log.Messages()); }

  // The folder is declared before the store because the store's root is taken from it; it is also
  // destroyed after the store.
  GalewayTesting::TempDir tmp{"audio"};
  Runtime runtime;
  AssetStore store{tmp.Root().string()};
  CaptureLogSink log;
};

TEST_F(AudioClipImportTest, WavFilesDecodeToSixteenBitSamples) {
  struct Case {
    const char* name;
    int channels;
    int bits;
    // Raw bytes as stored in the file. The 8-bit cases pass an explicit length of 4 because they
    // hold a zero byte, which would end a plain C string. Their 0xff becomes (255 - 128) * 256 =
    // 32512.
    std::string data;
    std::vector<std::int16_t> samples;
  };
  // 8-bit WAV is unsigned around 128; a step of one is 256 in sixteen bits.
  const Case cases[] = {
      {"mono16.wav", 1, 16, Pcm16({0, 12345, -32768, 32767}), {0, 12345, -32768, 32767}},
      {"stereo16.wav", 2, 16, Pcm16({100, -100, 200, -200}), {100, -100, 200, -200}},
      {"mono8.wav", 1, 8, std::string("\x80\xff\x00\x81", 4), {0, 127 * 256, -32768, 256}},
      {"stereo8.wav", 2, 8, std::string("\x80\x00\xc0\x40", 4), {0, -32768, 64 * 256, -64 * 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string("audio/") + c.name, Wav(c.channels, 11025, c.bits, c.data));
    AudioClip* clip = store.Load<AudioClip>(std::string("audio/") + c.name);
    ASSERT_NE(nullptr, clip) << Messages();
    EXPECT_EQ(c.channels, clip->channels);
    EXPECT_EQ(11025, clip->frequency);
    EXPECT_EQ(c.samples, clip->samples);
    // Each case holds four samples in total, so a stereo clip has two frames and lasts half as
    // long as a mono one.
    EXPECT_DOUBLE_EQ(4.0 / c.channels / 11025.0, clip->Length());
  }
}

TEST_F(AudioClipImportTest, OggVorbisDecodesToTheSoundItHolds) {
  // Vorbis is lossy, so the tone is compared by its loudness rather than sample by sample.
  constexpr int kRate = 22050;
  std::vector<float> tone(kRate / 2);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate);
  const std::string path = tmp.Path("audio/tone.ogg");
  // sf_open creates the file but not its folder, so the folder has to be there first.
  std::filesystem::create_directories(tmp.Root() / "audio");
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(nullptr, file) << sf_strerror(nullptr);
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  // Closing writes out what the encoder still holds; loading before this could find an incomplete
  // file.
  sf_close(file);

  AudioClip* clip = store.Load<AudioClip>("audio/tone.ogg");
  ASSERT_NE(nullptr, clip) << Messages();
  EXPECT_EQ(1, clip->channels);
  EXPECT_EQ(kRate, clip->frequency);
  EXPECT_NEAR(0.5, clip->Length(), 0.01);
  double sum = 0.0;
  for (std::int16_t s : clip->samples) sum += static_cast<double>(s) * s;
  // Dividing by 32768 brings the samples back to the range of the tone. A sine of amplitude 0.5
  // has an RMS of 0.5 / sqrt(2), about 0.354.
  const double rms = std::sqrt(sum / static_cast<double>(clip->samples.size())) / 32768.0;
  EXPECT_NEAR(0.5 / std::sqrt(2.0), rms, 0.02);
}

TEST_F(AudioClipImportTest, FilesThatMakeNoClipAreNamedAndTheSourcePlaysSilence) {
  struct Case {
    const char* address;
    std::string bytes;  // empty: no file at all
  };
  // 44 header bytes and 800 sample bytes. Cutting it at 20 bytes keeps the format chunk's size but
  // none of the fields it announces.
  const std::string whole = Wav(1, 8000, 16, Pcm16(std::vector<std::int16_t>(400, 1000)));
  const Case cases[] = {
      {"audio/missing.wav", ""},
      {"audio/garbage.wav", "this is not a sound at all, only some words"},
      {"audio/cut_header.wav", whole.substr(0, 20)},
      {"audio/surround.wav", Wav(3, 8000, 16, Pcm16({1, 2, 3}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    if (!c.bytes.empty()) Write(c.address, c.bytes);
    // Without this, a message from an earlier case would still be in the list that is searched and
    // printed.
    log.Clear();
    AudioClip* clip = store.Load<AudioClip>(c.address);
    EXPECT_EQ(nullptr, clip);
    const std::string messages = Messages();
    EXPECT_NE(std::string::npos, messages.find(c.address)) << messages;

    // The failed load's null goes straight into a source, to show that Play and a frame cope with
    // it and leave nothing playing.
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    runtime.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(source->IsPlaying());
  }
}

TEST_F(AudioClipImportTest, AWavCutShortKeepsTheSamplesItHolds) {
  // A file whose data stops early still sounds as far as it goes; the clip is only that long.
  const std::string whole = Wav(1, 8000, 16, Pcm16(std::vector<std::int16_t>(400, 1000)));
  // Of 844 bytes 544 remain. Less the 44 of the header that is 500 bytes, or 250 samples, although
  // the header still announces 400.
  Write("audio/cut.wav", whole.substr(0, whole.size() - 300));
  AudioClip* clip = store.Load<AudioClip>("audio/cut.wav");
  ASSERT_NE(nullptr, clip) << Messages();
  EXPECT_EQ(250, clip->FrameCount());
}

}  // namespace
}  // namespace Engine
