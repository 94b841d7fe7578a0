#include "designer/inhouse/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::designer::inhouse {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) fail("cannot create a temporary file in " + folder.string(), errno);
  const std::string tempName(name.data());

  auto abandon = [&](const std::string& what, int error) {
    if (fd >= 0) close(fd);
    unlink(tempName.c_str());
    fail(what, error);
  };

  mode_t mode;
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) abandon("cannot set the permissions of " + tempName, errno);

  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("cannot write " + tempName, errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    fd = -1;
    abandon("cannot close " + tempName, errno);
  }
  fd = -1;
  if (rename(tempName.c_str(), path.c_str()) != 0) abandon("cannot replace " + path.string(), errno);
}

}  // namespace velmora::designer::inhouse
