// What the fuzz targets share: a private folder for the process, a
// conversion context set up as a run sets it up, and the bytes of an input
// as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "converter/core/ConversionContext.h"
#include "testing/RecordingPlatform.h"

namespace velmora::fuzz {

// A folder of its own for this process, made on first use and removed at
// exit. The ODBC configuration files and the settings folder point into it
// (empty odbc.ini and odbcinst.ini: no data source is found; Calverin.ini
// says LeaveLyt=yes: no input is ever deleted).
const std::filesystem::path& Sandbox();

// The folder the reports of one input are written to, emptied afresh for
// every input so a long run does not fill the disk.
std::filesystem::path FreshOutputFolder();

// Writes bytes to path (replacing it).
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// One conversion as the program sets it up: the in-house designer, every
// handler, the default properties, the log ReportConversion.txt open in the
// output folder, and a platform that records instead of showing anything
// (the login form is always closed without a user ID).
struct Conversion {
  Conversion();
  ~Conversion();
  testing::RecordingPlatform platform;
  ConversionContext ctx;
};

inline std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace velmora::fuzz
