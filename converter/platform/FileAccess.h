// File-system services of the converter: the file-existence lookup of the
// command line, whole-file reading of input files and deletion of inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Text.h"

namespace velmora {

// The UTF-8 path handed to the file system. Throws PlatformError 52 ("Bad
// file name or number") for a path holding a NUL character, which the file
// system would otherwise cut short and so reach another file.
std::string NativePath(const Text& path);

// The plain file-existence lookup: true when pattern names at least one
// regular file (symbolic links followed). Folders and hidden files (a name
// starting with ".") are never found. "*" and "?" in the last path component
// are matched against the names in its folder; other characters match
// themselves. Never throws.
bool FileLookupFinds(const Text& pattern);

// Reads the whole file and decodes it with decodeInputFile. Throws
// PlatformError with the system's description when the file cannot be
// opened or read, or is not a regular file (a folder, a device, a pipe).
Text ReadInputFile(const Text& path);

// What tells one version of a file from another without reading it: its
// device, inode, size and change times in nanoseconds.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// ReadInputFile, also giving the stamp of the file as read, or nullopt in
// *stamp when the file changed too recently (within the file system's time
// resolution) for a later look at its stamp to tell whether it changed
// again.
Text ReadInputFile(const Text& path, std::optional<FileStamp>* stamp);

// The stamp of the regular file path names now, or nullopt (missing, not a
// regular file, a NUL in the path). Never throws.
std::optional<FileStamp> StampOf(const Text& path);

// Deletes the file path names (never a folder, no wildcard expansion).
// Throws PlatformError when it cannot.
void DeleteInputFile(const Text& path);

}  // namespace velmora
