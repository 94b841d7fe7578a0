#include "converter/platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "converter/platform/PlatformError.h"

namespace velmora {

namespace {

[[noreturn]] void throwSystemError(int err) {
  const std::int32_t number = err == ENOENT    ? errnum::kFileNotFound
                              : err == EACCES  ? errnum::kPermissionDenied
                              : err == ENOTDIR ? errnum::kPathNotFound
                                               : 75;  // path/file access error
  throw PlatformError(number, fromUtf8(std::strerror(err)));
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "*" matches any run of characters, "?" any one character.
bool matchesWildcards(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string NativePath(const Text& path) {
  if (path.find(u'\0') != Text::npos)
    throw PlatformError(52, u"Bad file name or number: the name holds a NUL character");
  return toUtf8(path);
}

bool FileLookupFinds(const Text& pattern) {
  if (pattern.empty() || pattern.find(u'\0') != Text::npos) return false;
  const std::string path = toUtf8(pattern);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.front() == '.') return false;
  if (name.find_first_of("*?") == std::string::npos) return isRegularFile(path);

  std::error_code ec;
  const std::filesystem::path listed = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  for (std::filesystem::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (candidate.front() == '.' || !matchesWildcards(name, candidate)) continue;
    if (isRegularFile(folder + candidate)) return true;
  }
  return false;
}

namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
// A file changed this recently may change again with the same times.
constexpr std::int64_t kSettledNs = 50 * 1000000;

std::int64_t nanoseconds(const struct timespec& t) { return std::int64_t(t.tv_sec) * kNsPerSecond + t.tv_nsec; }

FileStamp stampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedNs = nanoseconds(st.st_mtim);
  stamp.changedNs = nanoseconds(st.st_ctim);
  return stamp;
}

}  // namespace

Text ReadInputFile(const Text& path) { return ReadInputFile(path, nullptr); }

std::optional<FileStamp> StampOf(const Text& path) {
  if (path.find(u'\0') != Text::npos) return std::nullopt;
  struct stat st {};
  if (::stat(toUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return stampOf(st);
}

Text ReadInputFile(const Text& path, std::optional<FileStamp>* stamp) {
  if (stamp != nullptr) stamp->reset();
  const std::string native = NativePath(path);
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throwSystemError(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) throwSystemError(errno);
  if (S_ISDIR(st.st_mode)) throwSystemError(EISDIR);
  if (!S_ISREG(st.st_mode))
    throw PlatformError(75, u"Path/File access error: not a regular file");

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throwSystemError(errno);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (stamp != nullptr) {
    // A change while it was read moves its times on, so a later look at the
    // stamp sees it; one too recent for the times to tell is not trusted.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const FileStamp read = stampOf(st);
    if (nanoseconds(now) - read.changedNs > kSettledNs && nanoseconds(now) - read.modifiedNs > kSettledNs) *stamp = read;
  }
  return decodeInputFile(bytes);
}

void DeleteInputFile(const Text& path) {
  const std::string native = NativePath(path);
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0) throwSystemError(errno);
  if (S_ISDIR(st.st_mode)) throwSystemError(EISDIR);
  if (::unlink(native.c_str()) != 0) throwSystemError(errno);
}

}  // namespace velmora
