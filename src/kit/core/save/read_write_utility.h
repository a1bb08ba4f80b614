#pragma once
// Stores serializable objects in encrypted files and reads them back.
//
// A type T can be stored when these two functions are declared next to it (found by argument lookup):
//   Engine::BinaryObject ToBinaryObject(const T& value);
//     its class name and members; the library name is filled in from the build settings.
//   bool FromBinaryObject(const Engine::BinaryObject& object, std::optional<T>& out);
//     builds out from the members (without running T's default constructor); false for another
//     class or a missing or mistyped member.
//
// File format: AES-128-CBC with PKCS#7 padding, key and IV from the current build settings, over
// the binary object stream of the object; nothing else is in the file.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/reflection/field_reader.h"
#include "platform/reflection/field_writer.h"
#include "platform/serialization/binary_object.h"

namespace Tellwick::Kit::Core {

using ByteArray = std::vector<std::uint8_t>;

template <class T>
concept BinarySerializable = requires(const T& value, const Engine::BinaryObject& object,
                                      std::optional<T>& out) {
  { ToBinaryObject(value) } -> std::same_as<Engine::BinaryObject>;
  { FromBinaryObject(object, out) } -> std::same_as<bool>;
};

// A type with reflected fields (a static DeclareFields), written to and read from JSON by name.
template <class T>
concept JsonSerializable = requires(Engine::Fields<T>& fields) {
  T::DeclareFields(fields);
};

template <class T>
concept PathPiece = std::convertible_to<const T&, std::string_view>;

class ReadWriteUtility {
 public:
  // Encrypted files larger than this are refused unread.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Serializes obj and replaces the file at the joined path with its encryption. A failure logs the
  // error "Failed to write file '<path>'!" and then its reason, also at error level, and leaves any
  // previous file as it was. True when the file was written.
  template <BinarySerializable T, PathPiece... Paths>
  static bool WriteEncrypt(const T& obj, const Paths&... paths) {
    std::string path = CombinePath({std::string_view(paths)...});
    std::string error;
    std::optional<ByteArray> bytes = ObjectToByteArray(obj, &error);
    return WriteEncryptedBytes(path, bytes ? &*bytes : nullptr, error);
  }

  // Logs "Decrypting file...", then reads, decrypts and deserializes the file at the joined path.
  // No file: nothing more is logged and the result is empty. Any other failure logs
  // "Failed to read file '<path>'." and the result is empty. Never throws.
  template <BinarySerializable T, PathPiece... Paths>
  static std::optional<T> ReadDecrypt(const Paths&... paths) {
    ReadFailure failure;
    return ReadDecrypt<T>(failure, paths...);
  }

  // What a read found, for callers that must not write over a file they could not read.
  struct ReadFailure {
    bool fileExists = false;  // something is at the path: a damaged file, say, or a directory
    std::string reason;       // why it could not be read; empty when nothing is there
  };

  // ReadDecrypt, telling a missing file apart from one that is there and could not be read.
  template <BinarySerializable T, PathPiece... Paths>
  static std::optional<T> ReadDecrypt(ReadFailure& failure, const Paths&... paths) {
    std::string path = CombinePath({std::string_view(paths)...});
    Engine::Log::Info("Decrypting file...");
    std::optional<T> result = DecryptFile<T>(path, failure);
    if (!result && failure.fileExists) LogReadFailure(path);
    return result;
  }

  // Reads, decrypts and deserializes the file at path without logging anything.
  template <BinarySerializable T>
  static std::optional<T> DecryptFile(const std::string& path, ReadFailure& failure) {
    failure = {};
    ByteArray plaintext;
    if (!ReadDecryptedBytes(path, plaintext, failure)) return std::nullopt;
    std::optional<T> result = FromByteArray<T>(plaintext, &failure.reason);
    return result;
  }

  // The binary object stream of obj; empty with a reason in error when it cannot be written (for
  // example while no build settings are loaded).
  template <BinarySerializable T>
  static std::optional<ByteArray> ObjectToByteArray(const T& obj, std::string* error = nullptr) {
    ByteArray out;
    std::string reason;
    if (SerializeObject(ToBinaryObject(obj), out, reason)) return out;
    if (error) *error = std::move(reason);
    return std::nullopt;
  }

  // The root object of the stream in data as a T; empty with a reason in error when the stream is
  // damaged or its root is not a T.
  template <BinarySerializable T>
  static std::optional<T> FromByteArray(std::span<const std::uint8_t> data, std::string* error = nullptr) {
    std::string reason;
    std::optional<Engine::BinaryObject> object = DeserializeObject(data, reason);
    std::optional<T> result;
    if (object && !FromBinaryObject(*object, result)) {
      result.reset();
      reason = "The root object of class '" + object->className + "' cannot be read as the expected type.";
    }
    if (!result && error) *error = std::move(reason);
    return result;
  }

  // Writes data as indented JSON, replacing the file at the joined path. A failure logs
  // "Failed to write file '<path>'!" and the reason, and leaves any previous file as it was.
  template <JsonSerializable T, PathPiece... Paths>
  static void WriteJson(const T& data, const Paths&... paths) {
    WriteTextFile(CombinePath({std::string_view(paths)...}), Engine::WriteValue(data, 2));
  }

  // Reads the JSON file at the joined path into a T. No file: "File not found." and a new T. An
  // unreadable file: "Error loading file '<path>'" and the text is taken as empty. Text that is not a
  // T: "Error deserializing file to '<type>'", "Creating new Save Data" and a new T.
  template <JsonSerializable T, PathPiece... Paths>
  static T ReadJson(const Paths&... paths) {
    const std::string path = CombinePath({std::string_view(paths)...});
    std::string text;
    if (!ReadTextFile(path, text)) return T{};
    T result;
    Engine::ReadContext context;
    context.file = path;
    std::vector<Engine::LoadError> errors;
    if (Engine::ReadValue(result, text, context, errors)) return result;
    LogJsonFailure(JsonTypeName<T>());
    return T{};
  }

  // Joins path pieces with the platform's separator; empty pieces are skipped and an absolute piece
  // starts the path anew.
  static std::string CombinePath(std::initializer_list<std::string_view> pieces);

 private:
  static bool SerializeObject(Engine::BinaryObject object, ByteArray& out, std::string& error);
  static std::optional<Engine::BinaryObject> DeserializeObject(std::span<const std::uint8_t> data,
                                                               std::string& error);
  // plaintext null means serialization failed with serializeError.
  static bool WriteEncryptedBytes(const std::string& path, const ByteArray* plaintext,
                                  const std::string& serializeError);
  static bool ReadDecryptedBytes(const std::string& path, ByteArray& plaintext, ReadFailure& failure);
  static void LogReadFailure(const std::string& path);
  static void WriteTextFile(const std::string& path, const std::string& text);
  // False when there is no file ("File not found." logged); an unreadable file gives empty text.
  static bool ReadTextFile(const std::string& path, std::string& text);
  static void LogJsonFailure(std::string_view typeName);
  template <class T>
  static std::string_view JsonTypeName() {
    if constexpr (requires { T::kClassName; }) {
      return T::kClassName;
    } else {
      return "object";
    }
  }
};

}  // namespace Tellwick::Kit::Core
