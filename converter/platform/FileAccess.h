// File-system services of the converter: the file-existence lookup of the
// command line, whole-file reading of input files and deletion of inputs.
#pragma once

#include <string>

#include "sql/Text.h"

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

// Deletes the file path names (never a folder, no wildcard expansion).
// Throws PlatformError when it cannot.
void DeleteInputFile(const Text& path);

}  // namespace velmora
