// A file an output writes, as a user expects it: written under a temporary
// name in the target's own folder and renamed into place by Commit, so a
// run that fails leaves no partial file and an existing file as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::render {

class OutputFile {
 public:
  // Creates the temporary file beside path. Throws RenderError kCannotWrite
  // naming path when its folder is missing or not writable.
  explicit OutputFile(std::string path);
  // Removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes (buffered). A write error is reported by Commit.
  void Write(std::string_view bytes);
  // The temporary file's name, for a writer that fills it by name (a
  // library that opens the file itself) instead of through Write.
  const std::string& TemporaryPath() const { return temporary_; }
  // Flushes, closes and renames the file into place (mode 0666 less the
  // umask, as a file the user creates). Throws RenderError kCannotWrite.
  void Commit();

 private:
  [[noreturn]] void fail(const std::string& why);
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace velmora::render
