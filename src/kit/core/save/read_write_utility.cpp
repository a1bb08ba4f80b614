/*
 * Moves save data between objects and files. Writing goes from object to binary stream to
 * ciphertext to an atomic file replacement, and reading takes the reverse path. Key, IV and
 * library name come from the build settings current at each call, so serializing, encrypting and
 * decrypting fail while none are loaded. The text functions need no settings and share only the
 * file access and the read size limit.
 */
#include "kit/core/save/read_write_utility.h"

#include <filesystem>

#include "platform/crypto/aes_cipher.h"
#include "platform/log/log.h"
#include "platform/serialization/binary_object_stream.h"
#include "platform/settings/build_settings.h"
#include "platform/storage/file_storage.h"

namespace Tellwick::Kit::Core {
namespace {

constexpr const char* kNoSettings = "The build settings with the save key are not loaded.";

}  // namespace

std::string ReadWriteUtility::CombinePath(std::initializer_list<std::string_view> pieces) {
  std::filesystem::path path;
  // Appending an empty piece would add a trailing separator: on POSIX, "save" followed by "" would
  // give "save/" instead of "save".
  for (std::string_view piece : pieces)
    if (!piece.empty()) path /= std::filesystem::path(piece);
  return path.string();
}

bool ReadWriteUtility::SerializeObject(Engine::BinaryObject object, ByteArray& out, std::string& error) {
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  if (!settings) {
    error = kNoSettings;
    return false;
  }
  // The object was taken by value, so setting the library name leaves the caller's own copy
  // unchanged.
  object.libraryName = settings->SaveLibraryName();
  return Engine::WriteBinaryObjectStream(object, out, error);
}

std::optional<Engine::BinaryObject> ReadWriteUtility::DeserializeObject(std::span<const std::uint8_t> data,
                                                                        std::string& error) {
  return Engine::ReadBinaryObjectStream(data, error);
}

bool ReadWriteUtility::WriteEncryptedBytes(const std::string& path, const ByteArray* plaintext,
                                           const std::string& serializeError) {
  std::string error = serializeError;
  // Each later step runs only while ok holds, so error keeps the reason of the first failure, and
  // the file is not touched before the whole ciphertext exists.
  bool ok = plaintext != nullptr;
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  if (ok && !settings) {
    error = kNoSettings;
    ok = false;
  }
  ByteArray ciphertext;
  if (ok) {
    Engine::AesCipher cipher(settings->SaveKey(), settings->SaveIv());
    ok = cipher.Encrypt(*plaintext, ciphertext, error);
  }
  if (ok) ok = Engine::FileStorage::ReplaceAtomically(path, ciphertext, error);
  if (!ok) {
    Engine::Log::Error("Failed to write file '" + path + "'!");
    Engine::Log::Error(error);
  }
  return ok;
}

bool ReadWriteUtility::ReadDecryptedBytes(const std::string& path, ByteArray& plaintext,
                                          ReadFailure& failure) {
  ByteArray ciphertext;
  auto status = Engine::FileStorage::ReadAll(path, kMaxFileBytes, ciphertext, failure.reason);
  if (status == Engine::FileStorage::ReadStatus::NotFound) return false;
  // Set before the status, settings and decryption checks, so each of those failures tells the
  // caller that something is at the path and should not be overwritten as if absent.
  failure.fileExists = true;
  if (status != Engine::FileStorage::ReadStatus::Ok) return false;
  const Engine::BuildSettings* settings = Engine::BuildSettings::Current();
  if (!settings) {
    failure.reason = kNoSettings;
    return false;
  }
  Engine::AesCipher cipher(settings->SaveKey(), settings->SaveIv());
  return cipher.Decrypt(ciphertext, plaintext, failure.reason);
}

void ReadWriteUtility::WriteTextFile(const std::string& path, const std::string& text) {
  std::string error;
  // A view of the text's own bytes, not a copy; they are written as they are, with no newline or
  // encoding conversion.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (Engine::FileStorage::ReplaceAtomically(path, std::span<const std::uint8_t>(bytes, text.size()), error))
    return;
  Engine::Log::Error("Failed to write file '" + path + "'!");
  Engine::Log::Error(error);
}

bool ReadWriteUtility::ReadTextFile(const std::string& path, std::string& text) {
  ByteArray bytes;
  std::string error;
  const auto status = Engine::FileStorage::ReadAll(path, kMaxFileBytes, bytes, error);
  if (status == Engine::FileStorage::ReadStatus::NotFound) {
    Engine::Log::Info("File not found.");
    return false;
  }
  if (status != Engine::FileStorage::ReadStatus::Ok) {
    Engine::Log::Error("Error loading file '" + path + "'");
    text.clear();
    // True sends ReadJson on to parse the empty text, whereas false for a missing file makes it
    // return a new T at once.
    return true;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

void ReadWriteUtility::LogJsonFailure(std::string_view typeName) {
  Engine::Log::Error("Error deserializing file to '{0}'", std::string(typeName));
  Engine::Log::Info("Creating new Save Data");
}

// Logs the path only; the reason stays in the ReadFailure for a caller that passed one.
void ReadWriteUtility::LogReadFailure(const std::string& path) {
  Engine::Log::Error("Failed to read file '" + path + "'.");
}

}  // namespace Tellwick::Kit::Core
