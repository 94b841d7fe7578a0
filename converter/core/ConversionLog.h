// The conversion log file "ReportConversion.txt": UTF-8, CR LF line ends,
// flushed after every message so nothing is lost if the process dies.
#pragma once

#include <cstdio>

#include "base/OperationError.h"
#include "base/Text.h"

namespace velmora {

class ConversionLog {
 public:
  ConversionLog() = default;
  ConversionLog(const ConversionLog&) = delete;
  ConversionLog& operator=(const ConversionLog&) = delete;
  ~ConversionLog();

  // Opens path for writing, replacing an earlier file. Throws OperationError
  // (number 75/76, description from the system) when it cannot be created.
  void Open(const Text& path);
  bool IsOpen() const { return file_ != nullptr; }
  const Text& Path() const { return path_; }

  // Appends message and CR LF and flushes. Throws OperationError when the
  // log is not open or the write fails (for instance a full disk).
  void Write(const Text& message);

  void Close();

 private:
  std::FILE* file_ = nullptr;
  Text path_;
};

}  // namespace velmora
