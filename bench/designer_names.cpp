// Reports with very many objects: every object's name must be checked
// against the others. Builds a report of N text objects through the
// designer's operations, saves it, and loads it back; prints each time, the
// floor (reading and parsing the same file as plain JSON) and the ratio.
//
//   designer_names <objects> <scratch folder>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

using namespace velmora;
using namespace velmora::designer::inhouse;

namespace {

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <objects> <scratch folder>\n", argv[0]);
    return 2;
  }
  const long n = std::strtol(argv[1], nullptr, 10);
  const auto file = std::filesystem::path(argv[2]) / "many-objects.rpt";

  auto start = std::chrono::steady_clock::now();
  InHouseReport report(designer::Generation::V11);
  auto& details = report.Sections().Item(u"D");
  for (long i = 0; i < n; ++i) {
    auto& label = details.AddTextObject(u"Label", 0, 0);
    label.SetName(u"lbl" + fromUtf8(std::to_string(i)));
  }
  const double build = since(start);
  start = std::chrono::steady_clock::now();
  report.Save(fromUtf8(file.string()), designer::kSaveOptionCurrentFormat);
  const double save = since(start);
  start = std::chrono::steady_clock::now();
  auto loaded = LoadReportFile(fromUtf8(file.string()));
  const double load = since(start);

  start = std::chrono::steady_clock::now();
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto parsed = nlohmann::ordered_json::parse(text);
  const double floor = since(start);

  std::printf("%8s %10s %10s %10s %10s %8s\n", "objects", "build_s", "save_s", "load_s", "floor_s", "ratio");
  std::printf("%8ld %10.3f %10.3f %10.3f %10.3f %8.1f\n", n, build, save, load, floor,
              floor > 0 ? load / floor : 0.0);
  return loaded->SectionListImpl().Section(2).ObjectCount() == static_cast<std::size_t>(n) ? 0 : 1;
}
