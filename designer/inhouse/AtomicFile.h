// Writing a file atomically: a new file is written unnamed in its folder and
// named once complete; a file that exists is replaced through a temporary
// file in the same folder, renamed over it. Readers and a program that stops
// half-way see no file or the old one, or the new one, never a mixture. The
// file is not forced to disk (no fsync): a batch writes thousands of reports,
// and a flush per file would cost more than all the rest of the save.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora::designer::inhouse {

// Writes bytes to path. A new file gets the usual permissions (0666 less the
// umask); a replaced file keeps its permissions. On failure the target is
// left as it was, the temporary file is removed, and std::system_error is
// thrown.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velmora::designer::inhouse
