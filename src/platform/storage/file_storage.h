#pragma once
// Whole-file reads and crash-safe whole-file replacement for small data files (saves, settings).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::FileStorage {

enum class ReadStatus : std::uint8_t { Ok, NotFound, Failed };

// Reads the regular file at path into out. NotFound when nothing is there; Failed with a reason in
// error when it cannot be read, is larger than maxBytes or is not a regular file (a directory, say).
ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);

// Replaces the file at path with data so that it holds either its old or its new content, even if
// the write is interrupted: the data goes to a temporary file in the same directory, is flushed to
// the disk and then renamed over path. On failure the file at path is left as it was, no temporary
// file remains, and error says why.
bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error);

// The temporary files ReplaceAtomically makes for path and has not renamed (left by a killed
// process): regular files named path + ".tmp-" and six letters or digits, in name order.
std::vector<std::string> FindTemporaries(const std::string& path);

// Renames whatever is at path (a file or a directory) to path + "." + tag + "-" + a UTC time stamp,
// so that nothing is written over it, and removes the oldest entries of that name pattern beyond
// keep. Returns the new path, or an empty text with error set when the rename failed.
std::string MoveAside(const std::string& path, const std::string& tag, std::size_t keep, std::string& error);

// Makes ReplaceAtomically fail at a chosen step, for tests of what a failed write leaves behind.
enum class WriteFault : std::uint8_t {
  None,
  PartWay,       // after half of the data reached the temporary file
  BeforeSync,    // all data written, not yet flushed
  BeforeRename,  // flushed, not yet renamed over the target
};
void SetWriteFaultForTesting(WriteFault fault);

// The folder part of a path: "." without a slash, "/" for a file at the root.
std::string DirectoryOf(const std::string& path);

}  // namespace Engine::FileStorage
