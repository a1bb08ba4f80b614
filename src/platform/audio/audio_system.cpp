/*
 * Connects the registered sources and one listener to a backend that is chosen when the system is
 * constructed. Sources are held as raw pointers from Add until Remove, so each must be removed
 * before it dies, because OnRender dereferences every entry. OnInput moves the backend's clock on,
 * and OnRender pushes the current settings to it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Engine {

namespace {
AudioOutput g_output = AudioOutput::Silent;

std::unique_ptr<AudioBackend> OpenBackend(AudioOutput output) {
  if (output == AudioOutput::Device) {
    std::string error;
    // A failed open falls through to the silent backend, so the result is non-null for either
    // output.
    if (auto device = OpenAlAudioBackend::Open(error)) return device;
    Log::Warning("No audio device ({0}); the game plays silently.", error);
  }
  return std::make_unique<SilentAudioBackend>();
}
}  // namespace

void AudioSystem::SetOutput(AudioOutput output) { g_output = output; }
AudioOutput AudioSystem::Output() { return g_output; }

AudioSystem::AudioSystem() : _backend(OpenBackend(g_output)) {
  _sources.reserve(128);
  Runtime::Current().AddSystem(this);
}

AudioSystem::~AudioSystem() {
  // Without a current runtime there is nothing to unregister from, so removal is skipped.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->RemoveSystem(this);
}

AudioSystem& AudioSystem::Get() { return Runtime::Current().Service<AudioSystem>(); }

AudioSystem* AudioSystem::TryGet() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime != nullptr ? runtime->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }

void AudioSystem::Add(AudioSource& source) {
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  _sources.erase(std::remove(_sources.begin(), _sources.end(), &source), _sources.end());
}

// Unscaled time keeps the backend's clock independent of the game's time scale.
void AudioSystem::OnInput() { _backend->Advance(Runtime::Current().Time().unscaledDeltaTime); }

void AudioSystem::OnRender() {
  // The listener goes first: the OpenAL backend places each voice against the stored listener, so
  // the reverse order would use the previous one.
  if (_listener != nullptr) {
    const Transform* at = _listener->GetTransform();
    _backend->SetListener(at->GetPosition(), at->GetForward(), at->GetUp());
  }
  for (AudioSource* source : _sources) _backend->Apply(source->Voice(), source->Settings());
}

}  // namespace Engine
