// The bytes of one layout (.lyt) through the whole conversion of that file:
// reader, dispatch, report creation against a designer that finds no data
// source, the object creators, selection and sorting, and saving the .rpt.
#include <exception>

#include "converter/driver/ConvertLytReports.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = fuzz::Sandbox() / "input.lyt";
  fuzz::WriteBytes(path, fuzz::AsBytes(data, size));
  fuzz::Conversion run;
  try {
    ConvertLytReport(run.ctx, fromUtf8(path.string()));
  } catch (const std::exception&) {
    // A reader failure ends the file, as the list loop logs it.
  }
  return 0;
}
