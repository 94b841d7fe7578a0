// Shared by the tests of velmora-render's outputs: the program run through
// the shell, reports saved through the designer, CSV read back by Python.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/tests/EngineTestSupport.h"

namespace velmora::render::test {

using engine::test::CommandOutcome;
using engine::test::ReportBuilder;

// velmora-render with args, environment assignments first ("LC_ALL=C.UTF-8").
CommandOutcome Render(const std::vector<std::string>& args, const std::string& environment = "LC_ALL=C.UTF-8");

// A report on the Sales table, built by build and saved as name in the database's folder.
std::filesystem::path SavedReport(const char* name, const std::function<void(ReportBuilder&, designer::DatabaseTable&)>& build);

// A fresh empty folder for one test's files.
std::filesystem::path FreshFolder(const char* name);

// The rows of a CSV file as Python's csv module reads them (strict, the
// given separator and encoding). Fails the test when Python rejects the file.
std::vector<std::vector<std::string>> ReadCsvWithPython(const std::filesystem::path& path, char separator = ',',
                                                        const char* encoding = "utf-8");

// Whether program is on the PATH.
bool HaveProgram(const char* program);

}  // namespace velmora::render::test
