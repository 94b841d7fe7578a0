/*
 * Output collects in a hidden temporary file beside the target and takes the target's name by a
 * rename. The constructor creates that file, writes go through the stdio buffer, and Commit comes
 * last because it closes the stream. Without a successful Commit the destructor deletes the
 * temporary file.
 */
#include "render/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/RenderError.h"

namespace velmora::render {

namespace {
// "a.pdf" gives ".", "/a.pdf" gives "/" and "out/a.pdf" gives "out".
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask() {
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  const std::string folder = folderOf(path_);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) fail("no such folder");
  temporary_ = folder + "/." + baseNameOf(path_) + ".XXXXXX";
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(temporary_.begin(), temporary_.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    temporary_.clear();
    fail(error == EACCES || error == EROFS || error == EPERM ? "the folder is not writable" : std::strerror(error));
  }
  temporary_ = name.data();
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    // No destructor runs when a constructor throws, so the descriptor and the file are released
    // here.
    close(fd);
    unlink(temporary_.c_str());
    fail(std::strerror(error));
  }
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void OutputFile::Write(std::string_view bytes) {
  // A failed fwrite sets the stream's error flag, which Commit tests with ferror.
  if (file_ && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file_);
}

void OutputFile::Commit() {
  // fsync precedes the rename, so the data is flushed to disk before it takes the target's name.
  const bool failed = std::fflush(file_) != 0 || std::ferror(file_) || fsync(fileno(file_)) != 0;
  // Saved here because fchmod and fclose may change errno.
  const int error = errno;
  // mkstemp makes the file readable by its owner only; the output gets the
  // permissions of any file the user creates.
  fchmod(fileno(file_), 0666 & ~currentUmask());
  const bool closeFailed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed || closeFailed) fail(std::strerror(failed ? error : errno));
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(std::strerror(errno));
  committed_ = true;
}

void OutputFile::fail(const std::string& why) {
  throw RenderError(render_errnum::kCannotWrite, fromUtf8("cannot write " + path_ + ": " + why));
}

}  // namespace velmora::render
