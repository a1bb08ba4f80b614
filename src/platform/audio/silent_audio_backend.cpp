/*
 * Imitates playback with plain bookkeeping: a voice is an index into a table of states, and
 * Advance moves the time of those that are playing. Find guards access by voice id, so calls with
 * an unknown or destroyed voice do nothing or return a default. Destroyed ids are reused, which
 * means an old id can later name a different voice.
 */
#include "platform/audio/silent_audio_backend.h"

#include <cmath>

#include "platform/audio/audio_clip.h"

namespace Engine {

SilentAudioBackend::SilentAudioBackend() {
  _voices.reserve(128);
  _free.reserve(128);
  _plays.reserve(64);
}

std::uint64_t SilentAudioBackend::PlayCount(std::int64_t clipId) const {
  // A linear search over one entry per clip played; a clip that was never started counts as 0.
  for (const auto& [clip, plays] : _plays)
    if (clip == clipId) return plays;
  return 0;
}

SilentAudioBackend::State* SilentAudioBackend::Find(Voice voice) {
  if (voice < 0 || voice >= static_cast<Voice>(_voices.size()) || !_voices[voice].inUse) return nullptr;
  return &_voices[voice];
}

const SilentAudioBackend::State* SilentAudioBackend::Find(Voice voice) const {
  return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

AudioBackend::Voice SilentAudioBackend::CreateVoice() {
  Voice voice;
  if (!_free.empty()) {
    voice = _free.back();
    _free.pop_back();
  } else {
    voice = static_cast<Voice>(_voices.size());
    _voices.emplace_back();
  }
  // A reused slot starts from the defaults, so nothing of its former voice leaks into the new one.
  _voices[voice] = State{};
  _voices[voice].inUse = true;
  return voice;
}

void SilentAudioBackend::DestroyVoice(Voice voice) {
  if (State* state = Find(voice)) {
    *state = State{};
    // Find rejects a voice that is no longer in use, so a second destroy cannot put the same id on
    // the free list twice.
    _free.push_back(voice);
  }
}

void SilentAudioBackend::Play(Voice voice, const AudioClip* clip, const VoiceSettings& settings) {
  State* state = Find(voice);
  if (state == nullptr) return;
  state->clip = clip != nullptr ? clip->GetInstanceId() : 0;
  state->length = clip != nullptr ? clip->Length() : 0.0;
  state->time = 0.0;
  state->pitch = settings.pitch;
  state->loop = settings.loop;
  // A playing voice has a length above zero, which the fmod calls in SetPlaybackTime and Advance
  // rely on.
  state->playing = state->length > 0.0;
  // A null clip has id 0 and is not counted; an empty clip is counted although it does not play.
  if (state->clip == 0) return;
  for (auto& [clip, plays] : _plays)
    if (clip == state->clip) {
      ++plays;
      return;
    }
  _plays.emplace_back(state->clip, 1);
}

void SilentAudioBackend::Stop(Voice voice) {
  if (State* state = Find(voice)) {
    state->playing = false;
    state->time = 0.0;
  }
}

void SilentAudioBackend::Apply(Voice voice, const VoiceSettings& settings) {
  if (State* state = Find(voice)) {
    state->pitch = settings.pitch;
    state->loop = settings.loop;
  }
}

bool SilentAudioBackend::IsPlaying(Voice voice) const {
  const State* state = Find(voice);
  return state != nullptr && state->playing;
}

double SilentAudioBackend::PlaybackTime(Voice voice) const {
  const State* state = Find(voice);
  return state != nullptr && state->playing ? state->time : 0.0;
}

void SilentAudioBackend::SetPlaybackTime(Voice voice, double seconds) {
  State* state = Find(voice);
  if (state == nullptr || !state->playing) return;
  // Negative times become 0 and times past the end wrap, even without looping: in a 2 s clip, 5
  // becomes 1 and exactly 2 becomes 0.
  state->time = std::fmod(std::fmax(seconds, 0.0), state->length);
}

void SilentAudioBackend::ForgetClip(std::int64_t clipId) {
  // Play counts are left alone, so PlayCount still answers for a forgotten clip.
  for (State& state : _voices) {
    if (state.clip != clipId) continue;
    state.clip = 0;
    state.playing = false;
    state.time = 0.0;
  }
}

void SilentAudioBackend::Advance(double deltaTime) {
  for (State& state : _voices) {
    if (!state.playing) continue;
    // A negative pitch would run the clip backwards; the clock treats it as paused.
    state.time += deltaTime * std::fmax(state.pitch, 0.0f);
    if (state.time < state.length) continue;
    if (state.loop) {
      // Keeping the remainder stops a loop from drifting: with a length of 2 s, a step from 1.9 to
      // 2.2 continues at 0.2.
      state.time = std::fmod(state.time, state.length);
    } else {
      state.playing = false;
      state.time = 0.0;
    }
  }
}

}  // namespace Engine
