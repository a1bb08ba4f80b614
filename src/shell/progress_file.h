#pragma once
// Reads the progress record at start so that nothing stored is ever lost: a file that is there but
// cannot be read is moved aside before anything could be written over it, and the temporary files of
// a write cut short by a kill are cleared away (or finished, when they hold the newer record).

#include <cstddef>
#include <optional>
#include <string>

#include "shell/save_data.h"

namespace Mossbank::Galeway {

struct ProgressLoad {
  std::optional<SaveData> record;  // empty: start from a fresh record
  // Set when an unreadable file is still at the path (it could not be moved aside): writing now
  // would destroy it, so the run must not save.
  std::string saveRefusal;
};

// Unreadable files moved aside are kept up to this many, the newest.
inline constexpr std::size_t kUnreadableProgressKept = 5;

// Reads directory/fileName.
// - No file: empty record.
// - A file (or a directory) that cannot be read: moved to "<fileName>.unreadable-<UTC stamp>", and an
//   error says why it could not be read and where it is now; when the move fails, saveRefusal says
//   why the run does not save.
// - Temporary files of an unfinished write (a kill between the write and its rename): one that
//   decodes and is newer than the stored file (or when there is none) holds the last record written,
//   so it is renamed over the stored file and read; all others are removed.
ProgressLoad LoadProgress(const std::string& directory, const std::string& fileName);

}  // namespace Mossbank::Galeway
