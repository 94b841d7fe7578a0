#include "designer/inhouse/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace velmora::designer::inhouse {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

// Creates a temporary file beside path with a name no other file has:
// ".<name>.tmp-<process>-<counter>", the counter moving on while a name is
// taken. The kernel applies the umask to mode. Returns the descriptor and
// sets tempName, or returns -1 with errno set.
int createTemporary(const std::filesystem::path& folder, const std::string& name, mode_t mode,
                    std::string& tempName) {
  static std::atomic<unsigned long> counter{0};
  static const pid_t process = getpid();  // a forked child that reuses it only meets taken names
  const std::string prefix = (folder / ("." + name + ".tmp-")).string() + std::to_string(process) + "-";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    tempName = prefix + std::to_string(counter.fetch_add(1));
    const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes all of bytes to fd; returns false with errno set on failure.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// A file that does not exist yet is written without a name in its folder
// and named once it is complete: one change of the folder instead of three
// (a temporary name made, renamed, gone). Returns false, having changed
// nothing, where this cannot be done: the file exists (it is replaced the
// other way, keeping its permissions), or the file system or the system
// has no unnamed files. Throws for a failed write.
bool writeNewFile(const std::filesystem::path& path, const std::filesystem::path& folder,
                  std::string_view bytes) {
  // The kernel applies the umask to the mode, as for any new file.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!writeAll(fd, bytes)) {
    const int error = errno;
    close(fd);
    fail("cannot write " + path.string(), error);
  }
  // Naming an unnamed file goes through its /proc link, which needs no
  // privilege; linkat never replaces a file that exists.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    close(fd);
    return false;
  }
  if (close(fd) != 0) {
    const int error = errno;
    unlink(path.c_str());
    fail("cannot close " + path.string(), error);
  }
  return true;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (writeNewFile(path, folder, bytes)) return;
  // A replaced file keeps its permissions; a new one gets 0666 less the
  // umask, which the kernel applies when the temporary file is created.
  struct stat existing {};
  const bool replacing = stat(path.c_str(), &existing) == 0;
  std::string tempName;
  int fd = createTemporary(folder, path.filename().string(), replacing ? 0600 : 0666, tempName);
  if (fd < 0) fail("cannot create a temporary file in " + folder.string(), errno);

  auto abandon = [&](const std::string& what, int error) {
    if (fd >= 0) close(fd);
    unlink(tempName.c_str());
    fail(what, error);
  };

  if (replacing && fchmod(fd, existing.st_mode & 07777) != 0)
    abandon("cannot set the permissions of " + tempName, errno);

  if (!writeAll(fd, bytes)) abandon("cannot write " + tempName, errno);
  if (close(fd) != 0) {
    fd = -1;
    abandon("cannot close " + tempName, errno);
  }
  fd = -1;
  if (rename(tempName.c_str(), path.c_str()) != 0) abandon("cannot replace " + path.string(), errno);
}

}  // namespace velmora::designer::inhouse
