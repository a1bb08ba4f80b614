/*
 * Decodes a whole sound held in memory into 16-bit samples. libsndfile pulls the bytes through
 * callbacks that share one MemoryFile cursor, so no file is opened here. A failure puts its reason
 * in error and returns null; a clip comes back only when all its frames were read.
 */
#include "platform/audio/audio_clip_import.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace Engine {

namespace {

// libsndfile's own words, without the full stop the store's message adds.
std::string Reason(SNDFILE* sound) {
  std::string text = sf_strerror(sound);
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

// libsndfile reads through these from the bytes the store already holds.
struct MemoryFile {
  // A reference, not a copy, so the bytes must outlive the sound handle.
  const std::string& bytes;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? size : 0;
  // Keeps the cursor inside the file: with 100 bytes, -10 from SEEK_END gives 90, and 20 more from
  // there gives 100, not 110.
  file->at = std::clamp<sf_count_t>(base + offset, 0, size);
  return file->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* file = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(file->bytes.size());
  // At 90 of 100 bytes a request for 32 copies 10; at the end it copies 0.
  const sf_count_t n = std::clamp<sf_count_t>(size - file->at, 0, count);
  std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(n));
  file->at += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->at; }

}  // namespace

std::unique_ptr<Asset> ImportAudioClip(const std::string& path, const std::string& bytes,
                                       std::string& error) {
  MemoryFile file{bytes};
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (sound == nullptr) {
    error = "it is not a sound file that can be read (" + Reason(nullptr) + ")";
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    error = "it has " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
            " Hz; a clip takes one or two channels";
    sf_close(sound);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->channels = info.channels;
  clip->frequency = info.samplerate;
  // Sized in samples, while the read below counts frames: 1000 stereo frames need 2000 samples.
  clip->samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t read = sf_readf_short(sound, clip->samples.data(), info.frames);
  const bool damaged = sf_error(sound) != SF_ERR_NO_ERROR;
  // The reason is copied before sf_close, which frees the handle it is read from.
  const std::string why = damaged ? Reason(sound) : std::string();
  sf_close(sound);
  if (damaged || read < info.frames) {
    error = "it is damaged (" + (damaged ? why : std::string("it ends before its last sample")) + ")";
    return nullptr;
  }
  return clip;
}

}  // namespace Engine
