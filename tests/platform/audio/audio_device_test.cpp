// The device backend for real: OpenAL Soft's wave-file output stands in for a sound card, so the mix
// it would have played is read back and searched for the clip. Each case runs in a child process,
// since the library reads its configuration once per process.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/log/log_sinks.h"
#include "platform/math/quaternion.h"
#include "support/temp_dir.h"

namespace Engine {
namespace {

// The clips, the configured mix and the expected frame positions all use this one rate, so a frame
// offset in a clip is the same offset in the recording.
constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Stereo: a click at 0 in the left channel only, silence, then from 0.3 s a tone of 0.1 s at 0.8
// on the left and 0.4 on the right.
std::unique_ptr<AudioClip> MarkedClip() {
  auto clip = std::make_unique<AudioClip>();
  clip->channels = 2;
  clip->frequency = kRate;
  // 17640 frames, or 0.4 s. Samples are interleaved, so frame i has its left sample at 2 * i and
  // its right one at 2 * i + 1.
  const int frames = kRate * 4 / 10;
  clip->samples.assign(static_cast<std::size_t>(frames) * 2, 0);
  for (int i = 0; i < 32; ++i) clip->samples[2 * i] = 26000;
  // The tone starts at frame 13230, exactly 132 cycles of 440 Hz, so it rises from zero instead of
  // adding a click of its own.
  for (int i = kRate * 3 / 10; i < frames; ++i) {
    const double wave = std::sin(kTwoPi * 440.0 * i / kRate);
    clip->samples[2 * i] = static_cast<std::int16_t>(std::lround(0.8 * 32767.0 * wave));
    clip->samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(0.4 * 32767.0 * wave));
  }
  return clip;
}

struct Recording {
  std::vector<float> left, right;
};

Recording Read(const std::string& path) {
  Recording out;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // A file that cannot be used is recorded as a failure and gives an empty recording, which the
  // callers' own assertions then stop at. The error text is fetched before the handle is closed.
  if (file == nullptr || info.channels != 2) {
    ADD_FAILURE() << "no stereo recording at " << path << ": " << sf_strerror(file);
    if (file != nullptr) sf_close(file);
    return out;
  }
  EXPECT_EQ(kRate, info.samplerate);
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * 2);
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    out.left.push_back(frames[i]);
    out.right.push_back(frames[i + 1]);
  }
  return out;
}

// Largest absolute value in [begin, end). The end is clamped to the recording, and a range that
// starts past it gives 0.
float Peak(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  float peak = 0.0f;
  for (std::size_t i = begin; i < std::min(end, samples.size()); ++i)
    peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

// Returns the recording's size when nothing exceeds the level, so callers compare the result with
// size() to learn whether anything was found.
std::size_t FirstAbove(const std::vector<float>& samples, std::size_t from, float level) {
  for (std::size_t i = from; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > level) return i;
  return samples.size();
}

// Points the library at a wave file in folder instead of a sound card; returns the file's path.
std::string RecordInto(const std::string& folder) {
  const std::string wav = folder + "/mix.wav";
  const std::string conf = folder + "/alsoft.conf";
  // The stream is a temporary, so the configuration is on disk before the library can look for it.
  std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = " << kRate
                      << "\nchannels = stereo\nsample-type = float32\ndither = false\n"
                      << "[wave]\nfile = " << wav << "\n";
  // This has to happen before the device is opened for the first time in the process.
  // ALSOFT_DRIVERS is cleared because it would take precedence over the drivers line in the file.
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  return wav;
}

double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  // An empty recording counts as silence, which avoids a division by zero.
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

void RecordAndCheckTheMix(const std::string& folder) {
  const std::string wav = RecordInto(folder);
  {
    Runtime runtime;
    AudioSystem::SetOutput(AudioOutput::Device);
    // A failed ASSERT only leaves this function, which is why it returns void and the test reads
    // HasFailure afterwards.
    ASSERT_EQ("openal", AudioSystem::Get().Backend().Name());
    std::unique_ptr<AudioClip> clip = MarkedClip();
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip.get();
    source->volume = 0.5f;
    source->Play();
    runtime.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(source->IsPlaying());
    // The device runs in real time, not by frames, so the test really waits. 900 ms leaves half a
    // second beyond the clip's 0.4 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    EXPECT_FALSE(source->IsPlaying()) << "the device should have finished a 0.4 s clip";
  }  // closing the device completes the file

  const Recording mix = Read(wav);
  ASSERT_GT(mix.left.size(), static_cast<std::size_t>(kRate / 2));
  // The recording may open with silence before the clip starts, so later positions are measured
  // from the click. Its level is about 0.4, well above the 0.1 searched for.
  const std::size_t click = FirstAbove(mix.left, 0, 0.1f);
  ASSERT_LT(click, mix.left.size()) << "the clip never sounded";
  EXPECT_LT(click, static_cast<std::size_t>(kRate / 2)) << "the clip started long after it was played";
  EXPECT_NEAR(0.5f * 26000.0f / 32768.0f, Peak(mix.left, click, click + 32), 0.02f);
  // The click exists only on the left, so anything here on the right would be mixed across.
  EXPECT_LT(Peak(mix.right, click, click + 64), 0.01f) << "the left channel leaked into the right";

  const std::size_t toneAt = click + kRate * 3 / 10;
  // The click lasts 32 frames; starting 64 after it and stopping 8 short of the tone leaves room
  // for smearing at the edges.
  EXPECT_LT(Peak(mix.left, click + 64, toneAt - 8), 0.01f) << "the silence between is not silent";
  const std::size_t tone = FirstAbove(mix.left, click + 64, 0.01f);
  // The allowance is 2 ms, about 88 frames. The tone rises from zero, so it passes 0.01 slightly
  // after its first frame.
  EXPECT_NEAR(static_cast<double>(toneAt), static_cast<double>(tone), kRate * 0.002)
      << "the tone comes at the wrong time after the click";
  // The volume of 0.5 halves both channels: 0.8 becomes 0.4 on the left and 0.4 becomes 0.2 on the
  // right.
  EXPECT_NEAR(0.4f, Peak(mix.left, toneAt, toneAt + kRate / 10), 0.02f);
  EXPECT_NEAR(0.2f, Peak(mix.right, toneAt, toneAt + kRate / 10), 0.01f);
  EXPECT_LT(Peak(mix.left, toneAt + kRate / 10 + 64, mix.left.size()), 0.01f) << "sound after the clip ended";
}

TEST(AudioDeviceTest, APlayedClipIsHeardInTheMixAtItsTimeAndLevel) {
  GalewayTesting::TempDir folder("audio_device");
  // Failures recorded in the child process do not reach the parent, so they are turned into an
  // exit code, and only 0 passes.
  EXPECT_EXIT(
      {
        RecordAndCheckTheMix(folder.Root().string());
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A mono tone a few metres to one side of the listener, which faces +z or turns round to face -z.
void RecordAndCheckPlacement(const std::string& folder) {
  struct Case {
    const char* name;
    float listenerYaw;  // degrees about +y
    float sourceX;
    // With +z ahead and +y up, +x is to the right. After a half turn the same source is on the
    // left, so the third case shows that the listener's rotation counts and not just the source's
    // position.
    bool louderOnTheRight;
  };
  const Case cases[] = {
      {"ahead, source right", 0.0f, 3.0f, true},
      {"ahead, source left", 0.0f, -3.0f, false},
      {"turned round, source right", 180.0f, 3.0f, false},
  };
  // Called once, before the loop, because the configuration is read once per process. Every case
  // records to the same path, so each recording is read before the next case opens the device.
  const std::string wav = RecordInto(folder);
  // OpenAL places only mono sounds in space, hence one channel. The clip is made outside the loop
  // so that it outlives each case's runtime.
  auto clip = std::make_unique<AudioClip>();
  clip->channels = 1;
  clip->frequency = kRate;
  for (int i = 0; i < kRate / 5; ++i)
    clip->samples.push_back(
        static_cast<std::int16_t>(std::lround(16000.0 * std::sin(kTwoPi * 330.0 * i / kRate))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Runtime runtime;
      AudioSystem::SetOutput(AudioOutput::Device);
      auto* ears = SceneObject::Create("camera");
      ears->GetTransform()->SetRotation(Quaternion::Euler(0.0f, c.listenerYaw, 0.0f));
      ears->AddComponent<AudioListener>();
      auto* speaker = SceneObject::Create("speaker");
      speaker->GetTransform()->SetPosition({c.sourceX, 0.0f, 0.0f});
      auto* source = speaker->AddComponent<AudioSource>();
      source->clip = clip.get();
      source->spatialBlend = 1.0f;
      runtime.RunFrame(1.0f / 60.0f);  // the listener's place reaches the device before the sound starts
      source->Play();
      runtime.RunFrame(1.0f / 60.0f);
      // Twice the clip's 0.2 s, so the whole tone is in the file before the runtime ends.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    const Recording mix = Read(wav);
    // The silence around the tone lowers both values alike, since the channels are equally long,
    // and leaves their ratio unchanged.
    const double left = Rms(mix.left), right = Rms(mix.right);
    // Two silent channels would say nothing about sides, so this stops the case before the
    // comparison.
    ASSERT_GT(left + right, 0.001) << "nothing was heard";
    if (c.louderOnTheRight)
      EXPECT_GT(right, 1.5 * left);
    else
      EXPECT_GT(left, 1.5 * right);
  }
}

TEST(AudioDeviceTest, APlacedSoundIsHeardOnItsSideOfTheListener) {
  GalewayTesting::TempDir folder("audio_device");
  EXPECT_EXIT(
      {
        RecordAndCheckPlacement(folder.Root().string());
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A driver name that matches nothing keeps the device from opening; it is set in the child, so
// other tests do not see it. The sink is made before the output is chosen in order to catch the
// warning. One frame of 0.25 s falls inside the 0.4 s clip, and 0.25 is exact in binary, so the
// playback time can be compared with ==.
TEST(AudioDeviceTest, WithoutADeviceTheGamePlaysSilentlyAfterOneWarning) {
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        CaptureLogSink log;
        Runtime runtime;
        AudioSystem::SetOutput(AudioOutput::Device);
        auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        std::unique_ptr<AudioClip> clip = MarkedClip();
        source->clip = clip.get();
        source->Play();
        runtime.RunFrame(0.25f);
        const bool silent = AudioSystem::Get().Backend().Name() == "silent";
        const bool keepsTime = source->IsPlaying() && source->PlaybackTime() == 0.25f;
        const auto warnings = log.Messages(LogLevel::Warning);
        const bool oneWarning = warnings.size() == 1 && warnings[0].find("audio device") != std::string::npos;
        if (!silent || !keepsTime || !oneWarning)
          std::fprintf(stderr, "silent %d keeps time %d warnings %zu\n", silent, keepsTime, warnings.size());
        std::exit(silent && keepsTime && oneWarning ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Engine
