/*
 * Keeps the log as a binary C stream and turns errno values into numbered OperationErrors; Open
 * has to succeed before Write, while Close may be repeated.
 */
#include "converter/core/ConversionLog.h"

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

[[noreturn]] void throwFileError(std::int32_t number, int err) {
  throw OperationError(number, u"Velmora", fromUtf8(std::strerror(err)));
}

}  // namespace

ConversionLog::~ConversionLog() { Close(); }

void ConversionLog::Open(const Text& path) {
  Close();
  path_ = path;
  file_ = std::fopen(toUtf8(path).c_str(), "wb");
  if (file_ == nullptr) throwFileError(errno == ENOENT ? errnum::kPathNotFound : 75, errno);
}

void ConversionLog::Write(const Text& message) {
  if (file_ == nullptr)
    throw OperationError(52, u"Velmora", u"Bad file name or number: the log is not open");
  const std::string bytes = toUtf8(message) + "\r\n";
  // The stream calls need not set errno, so it is zeroed first; a failure that leaves it at 0 is
  // then reported as EIO, not as some older error.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
    const int err = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throwFileError(err == ENOSPC ? 61 : 57, err);
  }
}

void ConversionLog::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace velmora
