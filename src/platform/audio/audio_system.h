#pragma once
// The runtime's audio: owns the backend, advances it at the start of each frame with the engine's
// frame time, and after the frame hands every enabled source's settings and the listener's place to it.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine_system.h"
#include "platform/core/runtime.h"

namespace Engine {

class AudioSource;
class AudioListener;

enum class AudioOutput {
  Silent,  // no device is opened: headless runs, tests
  Device,  // the default sound device; silent, with one warning, when there is none
};

class AudioSystem final : public RuntimeService, public EngineSystem {
 public:
  // The output systems created from now on use (process-wide; Silent until set).
  static void SetOutput(AudioOutput output);
  static AudioOutput Output();

  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Get();
  static AudioSystem* TryGet();

  AudioBackend& Backend() { return *_backend; }
  // Replaces the backend (tests); voices of the old one are lost, so do it before sources exist.
  void UseBackend(std::unique_ptr<AudioBackend> backend);

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void SetListener(AudioListener* listener) { _listener = listener; }
  AudioListener* Listener() const { return _listener; }

  int Order() const override { return 1000; }
  void OnInput() override;
  void OnRender() override;

 private:
  std::unique_ptr<AudioBackend> _backend;
  std::vector<AudioSource*> _sources;
  AudioListener* _listener = nullptr;
};

}  // namespace Engine
