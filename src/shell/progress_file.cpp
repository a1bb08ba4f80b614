/*
 * Reads the progress record and recovers from writes that were cut short. The stored file is tried
 * first; one that exists but cannot be read is moved aside, and only then are leftover temporary
 * files settled, since settling may put a new file at the same path. The result carries the
 * record, if there is one, and a refusal text when saving must not overwrite what is there.
 */
#include "shell/progress_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "kit/core/save/read_write_utility.h"
#include "platform/log/log.h"
#include "platform/storage/file_storage.h"

namespace Mossbank::Galeway {
namespace {

using Tellwick::Kit::Core::ReadWriteUtility;

// Modification time in nanoseconds; nullopt when nothing is there.
std::optional<long long> ModifiedAt(const std::string& path) {
  struct stat info {};
  // lstat describes a symbolic link itself, not the file it points to.
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// The newest temporary file that decodes and is newer than the stored file, renamed over it; every
// other temporary file removed. True when one was renamed.
bool SettleTemporaries(const std::string& path) {
  const std::optional<long long> storedAt = ModifiedAt(path);
  std::string newest;
  long long newestAt = 0;
  for (const std::string& temporary : Engine::FileStorage::FindTemporaries(path)) {
    ReadWriteUtility::ReadFailure failure;
    const std::optional<long long> at = ModifiedAt(temporary);
    // Decoding the whole file tells a finished write from a partial one.
    const bool complete = at && ReadWriteUtility::DecryptFile<SaveData>(temporary, failure).has_value();
    // With the stored file at time 100 and decodable temporaries at 90, 120 and 150, the first is
    // removed, the second is kept until the third replaces it, and the third is renamed.
    if (complete && (!storedAt || *at > *storedAt) && (newest.empty() || *at > newestAt)) {
      if (!newest.empty()) std::remove(newest.c_str());
      newest = temporary;
      newestAt = *at;
      continue;
    }
    std::remove(temporary.c_str());
    Engine::Log::Info("Removed the temporary file '{0}' of a write that did not finish.", temporary);
  }
  if (newest.empty()) return false;
  std::error_code error;
  // The rename replaces a file already at the path; if it fails, the temporary stays on disk.
  std::filesystem::rename(newest, path, error);
  if (error) {
    Engine::Log::Error("Could not finish the interrupted write of '{0}' from '{1}': {2}", path, newest,
                       error.message());
    return false;
  }
  Engine::Log::Warning("Finished the interrupted write of '{0}': its temporary file held a newer record.",
                       path);
  return true;
}

}  // namespace

ProgressLoad LoadProgress(const std::string& directory, const std::string& fileName) {
  const std::string path = ReadWriteUtility::CombinePath({directory, fileName});
  ProgressLoad load;
  ReadWriteUtility::ReadFailure failure;
  load.record = ReadWriteUtility::ReadDecrypt<SaveData>(failure, directory, fileName);
  // A file that does not exist is no error: the record just stays empty.
  if (!load.record && failure.fileExists) {
    std::string error;
    const std::string movedTo =
        Engine::FileStorage::MoveAside(path, "unreadable", kUnreadableProgressKept, error);
    if (movedTo.empty()) {
      load.saveRefusal = "'" + path + "' could not be read (" + failure.reason +
                         ") and could not be moved aside (" + error + "); it is kept as it is";
      Engine::Log::Error("The progress file {0}. This run does not save progress.", load.saveRefusal);
      // Returns before the temporaries are settled, because a rename would overwrite the file that
      // is to be kept.
      return load;
    }
    Engine::Log::Error(
        "The progress file '{0}' could not be read: {1} It was moved to '{2}'; the game starts "
        "from a fresh record.",
        path, failure.reason, movedTo);
  }
  // Reads again only after a rename; otherwise the record from the first read stands.
  if (SettleTemporaries(path)) load.record = ReadWriteUtility::DecryptFile<SaveData>(path, failure);
  return load;
}

}  // namespace Mossbank::Galeway
