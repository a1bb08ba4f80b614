#include "platform/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Engine {

namespace {
// OpenAL rejects a pitch of 0 or below; the silent clock pauses there, so come as close as it allows.
constexpr float kMinimumPitch = 1.0e-4f;
}  // namespace

struct OpenAlAudioBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> sources;        // by voice; 0 for a free voice
  std::vector<std::int64_t> playing;  // by voice: the instance id of its clip, 0 for none
  std::vector<Voice> free;
  // Clips are uploaded on their first play and freed when they go; keyed by instance id, which is
  // never reused.
  std::unordered_map<std::int64_t, ALuint> buffers;
  bool directChannels = false;
  Vector3 listenerPosition{};
  Vector3 listenerRight{1.0f, 0.0f, 0.0f};
  Vector3 listenerUp{0.0f, 1.0f, 0.0f};
  Vector3 listenerForward{0.0f, 0.0f, 1.0f};

  ALuint Source(Voice voice) const {
    return voice >= 0 && voice < static_cast<Voice>(sources.size()) ? sources[voice] : 0;
  }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(std::string& error) {
  // The library's own report of a missing device would add lines to the game's one warning; a
  // level set by the person running the game is kept.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  auto device = std::make_unique<Device>();
  device->device = alcOpenDevice(nullptr);
  if (device->device == nullptr) {
    error = "no output device opens";
    return nullptr;
  }
  device->context = alcCreateContext(device->device, nullptr);
  if (device->context == nullptr || alcMakeContextCurrent(device->context) == ALC_FALSE) {
    error = "the output device refuses a context";
    if (device->context != nullptr) alcDestroyContext(device->context);
    alcCloseDevice(device->device);
    return nullptr;
  }
  device->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  device->sources.reserve(128);
  device->free.reserve(128);
  device->playing.reserve(128);
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  for (ALuint source : _device->sources)
    if (source != 0) alDeleteSources(1, &source);
  for (auto& [id, buffer] : _device->buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_device->context);
  alcCloseDevice(_device->device);
}

AudioBackend::Voice OpenAlAudioBackend::CreateVoice() {
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return kNoVoice;
  // Placement is worked out here against the listener, so the library sees listener-relative places.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  // A two-channel clip is already mixed for the speakers: left to left, right to right, unpanned.
  if (_device->directChannels) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  Voice voice;
  if (!_device->free.empty()) {
    voice = _device->free.back();
    _device->free.pop_back();
    _device->sources[voice] = source;
    _device->playing[voice] = 0;
  } else {
    voice = static_cast<Voice>(_device->sources.size());
    _device->sources.push_back(source);
    _device->playing.push_back(0);
  }
  return voice;
}

void OpenAlAudioBackend::DestroyVoice(Voice voice) {
  ALuint source = _device->Source(voice);
  if (source == 0) return;
  alSourceStop(source);
  alDeleteSources(1, &source);
  _device->sources[voice] = 0;
  _device->playing[voice] = 0;
  _device->free.push_back(voice);
}

void OpenAlAudioBackend::Play(Voice voice, const AudioClip* clip, const VoiceSettings& settings) {
  ALuint source = _device->Source(voice);
  if (source == 0) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  _device->playing[voice] = 0;
  if (clip == nullptr || clip->FrameCount() == 0 || (clip->channels != 1 && clip->channels != 2)) return;
  auto [at, added] = _device->buffers.try_emplace(clip->GetInstanceId(), 0);
  if (added) {
    alGenBuffers(1, &at->second);
    alBufferData(at->second, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)),
                 clip->frequency);
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(at->second));
  _device->playing[voice] = clip->GetInstanceId();
  Apply(voice, settings);
  alSourcePlay(source);
}

void OpenAlAudioBackend::Stop(Voice voice) {
  if (ALuint source = _device->Source(voice)) alSourceStop(source);
}

void OpenAlAudioBackend::Apply(Voice voice, const VoiceSettings& settings) {
  ALuint source = _device->Source(voice);
  if (source == 0) return;
  alSourcef(source, AL_GAIN, std::clamp(settings.volume, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, std::max(settings.pitch, kMinimumPitch));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  // The blend pulls the sound from the listener's head (heard flat) out to its place in the world.
  const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
  const Vector3 offset = (settings.position - _device->listenerPosition) * blend;
  // Ours is left-handed with +z ahead; the library's listener looks down -z.
  alSource3f(source, AL_POSITION, Vector3::Dot(offset, _device->listenerRight),
             Vector3::Dot(offset, _device->listenerUp), -Vector3::Dot(offset, _device->listenerForward));
}

bool OpenAlAudioBackend::IsPlaying(Voice voice) const {
  ALuint source = _device->Source(voice);
  if (source == 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlAudioBackend::PlaybackTime(Voice voice) const {
  if (!IsPlaying(voice)) return 0.0;
  ALfloat seconds = 0.0f;
  alGetSourcef(_device->Source(voice), AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::SetPlaybackTime(Voice voice, double seconds) {
  if (IsPlaying(voice)) alSourcef(_device->Source(voice), AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

void OpenAlAudioBackend::ForgetClip(std::int64_t clipId) {
  const auto buffer = _device->buffers.find(clipId);
  if (buffer == _device->buffers.end()) return;
  // The library refuses to delete a buffer a source still holds.
  for (std::size_t voice = 0; voice < _device->playing.size(); ++voice) {
    if (_device->playing[voice] != clipId) continue;
    alSourceStop(_device->sources[voice]);
    alSourcei(_device->sources[voice], AL_BUFFER, 0);
    _device->playing[voice] = 0;
  }
  alDeleteBuffers(1, &buffer->second);
  _device->buffers.erase(buffer);
}

void OpenAlAudioBackend::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  _device->listenerPosition = position;
  _device->listenerForward = forward.Normalized();
  _device->listenerUp = up.Normalized();
  _device->listenerRight = Vector3::Cross(_device->listenerUp, _device->listenerForward);
}

}  // namespace Engine
