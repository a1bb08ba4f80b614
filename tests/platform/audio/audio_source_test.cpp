// Sources on the silent backend: the clock a headless run hears by, driven only by frame time.

#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace Engine {
namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so times compare exactly

std::unique_ptr<AudioClip> SecondLongClip() {
  auto clip = std::make_unique<AudioClip>();
  clip->channels = 1;
  // Eight samples at eight a second last exactly one second, so a 0.25 s frame at pitch 1 covers
  // two samples.
  clip->frequency = 8;
  clip->samples.assign(8, 1000);
  return clip;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Makes a new speaker on each call, so sources in one test are independent. They refer to the
  // fixture's clip without owning it.
  AudioSource* Source(float pitch = 1.0f, bool loop = false) {
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip.get();
    source->pitch = pitch;
    source->loop = loop;
    return source;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }

  Runtime runtime;
  std::unique_ptr<AudioClip> clip = SecondLongClip();
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAtItsPitch) {
  struct Case {
    float pitch;
    bool loop;
    int frames;
    bool playing;
    float time;
  };
  // The position is frames * 0.25 * pitch. Seven frames at 0.5 give 0.875; the eighth reaches 1,
  // which ends the clip and puts the time back to 0. A loop wraps instead: nine frames at 0.5 give
  // 1.125, which reads as 0.125.
  const Case cases[] = {
      {1.0f, false, 3, true, 0.75f},  {1.0f, false, 4, false, 0.0f}, {0.5f, false, 4, true, 0.5f},
      {0.5f, false, 7, true, 0.875f}, {0.5f, false, 8, false, 0.0f}, {2.0f, false, 1, true, 0.5f},
      {2.0f, false, 2, false, 0.0f},  {1.0f, true, 4, true, 0.0f},   {1.0f, true, 5, true, 0.25f},
      {2.0f, true, 3, true, 0.5f},    {0.5f, true, 9, true, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames);
    AudioSource* source = Source(c.pitch, c.loop);
    // A frame passes before Play so that the zero below shows that time counts from Play and not
    // from the source's creation.
    Frames(1);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(0.0f, source->PlaybackTime());
    Frames(c.frames);
    EXPECT_EQ(c.playing, source->IsPlaying());
    EXPECT_EQ(c.time, source->PlaybackTime());
  }
}

TEST_F(AudioSourceTest, TheSilentBackendCountsEachClipsPlays) {
  auto* silent = dynamic_cast<Engine::SilentAudioBackend*>(&Engine::AudioSystem::Get().Backend());
  // The next calls go through this pointer, so a runtime that starts with another backend has to
  // stop the test here.
  ASSERT_NE(nullptr, silent);
  std::unique_ptr<AudioClip> other = SecondLongClip();
  AudioSource* first = Source(1.0f, false);
  AudioSource* second = Source(1.0f, false);
  second->clip = other.get();
  Frames(1);
  first->Play();
  first->Play();  // a restart is a play
  second->Play();
  // Plays are counted by the clip's instance id, not by source. An id that was never played reads
  // as 0.
  EXPECT_EQ(2u, silent->PlayCount(clip->GetInstanceId()));
  EXPECT_EQ(1u, silent->PlayCount(other->GetInstanceId()));
  EXPECT_EQ(0u, silent->PlayCount(0));
}

TEST_F(AudioSourceTest, StopAndPlayingAgainStartOver) {
  AudioSource* stopped = Source();
  AudioSource* replayed = Source();
  Frames(1);
  stopped->Play();
  replayed->Play();
  Frames(2);
  stopped->Stop();
  // This source stands at 0.5 s. Had it simply gone on, three more frames would take it to 1.25 s,
  // past the end; started over, it is at 0.75 s.
  replayed->Play();
  EXPECT_FALSE(stopped->IsPlaying());
  EXPECT_EQ(0.0f, stopped->PlaybackTime());
  EXPECT_EQ(0.0f, replayed->PlaybackTime());
  Frames(3);
  EXPECT_FALSE(stopped->IsPlaying());
  EXPECT_TRUE(replayed->IsPlaying()) << "a second Play restarts the clip instead of finishing the first";
  EXPECT_EQ(0.75f, replayed->PlaybackTime());
}

TEST_F(AudioSourceTest, TimeIsFrameTimeEvenWhenTheGameIsSlowedDown) {
  AudioSource* source = Source();
  Frames(1);
  // Two frames still count as 0.5 s; scaled time would give 0.25.
  runtime.Time().timeScale = 0.5f;
  source->Play();
  Frames(2);
  EXPECT_EQ(0.5f, source->PlaybackTime());
}

TEST_F(AudioSourceTest, PlayOnCreationStartsOnceWhenTheObjectComesAlive) {
  auto* object = SceneObject::Create("speaker");
  // The object is made inactive before the component is added, so that the source does not come
  // alive until SetActive(true).
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = clip.get();
  source->playOnCreation = true;
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  object->SetActive(true);
  // No frame has run since the activation, so the clip starts within SetActive itself.
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying()) << "a source whose object goes inactive falls silent";
  object->SetActive(true);
  EXPECT_FALSE(source->IsPlaying()) << "play-on-creation starts the clip only the first time";
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource* empty = Source();
  empty->clip = nullptr;
  AudioSource* lost = Source();
  Frames(1);
  empty->Play();
  clip.reset();  // the clip's asset unloads: its reference reads as empty
  lost->Play();
  Frames(1);
  EXPECT_FALSE(empty->IsPlaying());
  EXPECT_FALSE(lost->IsPlaying());
  EXPECT_EQ(0.0f, lost->PlaybackTime());
}

TEST_F(AudioSourceTest, AClipThatUnloadsWhilePlayingFallsSilent) {
  // The clip loops, so it cannot end by itself and only its unloading can explain the silence.
  AudioSource* source = Source(1.0f, true);
  Frames(1);
  source->Play();
  Frames(1);
  clip.reset();
  // Checked before the next frame as well as after it: the source must notice the lost clip
  // without waiting for an update.
  EXPECT_FALSE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(0.0f, source->PlaybackTime());
}

TEST_F(AudioSourceTest, VoicesOfDestroyedSourcesAreReusedWithoutTheirState) {
  AudioSource* first = Source(1.0f, true);
  Frames(1);
  first->Play();
  // The source is destroyed in the middle of a loop, the case in which a voice handed on with its
  // old state would make the new source report that it is playing.
  runtime.Destroy(first->GetSceneObject());
  Frames(1);
  AudioSource* second = Source();
  Frames(1);
  EXPECT_FALSE(second->IsPlaying()) << "a reused voice keeps playing the destroyed source's loop";
}

}  // namespace
}  // namespace Engine
