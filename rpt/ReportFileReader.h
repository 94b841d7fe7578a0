// Reading a report file's JSON (docs/rpt-format.md) into the report model.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "rpt/ReportModel.h"

namespace velmora::rpt {

// Name and version written at the top of every report file.
inline constexpr const char* kFormatName = "Velmora Report";
// Version 2 keeps each distinct picture's data once per report
// ("pictureData"); version 1 files, with the data in each picture object,
// are still read. Version 3 adds record sources kept whole (a table's
// "command") and report parameters; a report without them is written as
// version 2, which older programs read.
inline constexpr int kFormatVersion = 3;
inline constexpr int kPlainFormatVersion = 2;

// Subreports inside subreports are read this deep at most.
inline constexpr int kDeepestSubreport = 4;

// The report of a whole file's JSON: every value present and of its type,
// every name a field reference, link or group gives found, the sections
// those of the report's groups, pictures decoded and their sizes matching.
// Throws ReportFileError saying what is wrong (a picture that is no usable
// image: designer::DesignerError kBadImage).
std::shared_ptr<const Report> ReportFromFileJson(const nlohmann::ordered_json& file);

}  // namespace velmora::rpt
