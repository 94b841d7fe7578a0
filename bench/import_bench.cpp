// Import speed on the shared Access exports (../shared/saveastext beside the
// project, or the folder given): the whole velmora-import run (read, decode,
// parse, map, write the layouts, pictures and list), best of N runs, and the
// floor measured in the same run: reading the same files and writing the same
// number of bytes in the same number of new files in a new folder.
//
//   import_bench [export folder] [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "importer/ImportCommand.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path corpus = argc > 1 ? fs::path(argv[1]) : fs::path(VELMORA_BENCH_SOURCE_DIR) / ".." / "shared" / "saveastext";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const fs::path scratch = fs::temp_directory_path() / ("velmora-import-bench-" + std::to_string(::getpid()));
  const fs::path out = scratch / "out", floorOut = scratch / "floor";
  double best = 1e9;
  int files = 0;
  for (int i = 0; i < runs; ++i) {
    fs::remove_all(out);
    std::ostringstream summary, errors;
    const auto start = std::chrono::steady_clock::now();
    const int status = velmora::importer::RunImportCommand({"--dsn", "Bench", "--out", out.string(), corpus.string()},
                                                           summary, errors);
    best = std::min(best, Seconds(start));
    if (status != 0) {
      std::fprintf(stderr, "velmora-import failed:\n%s", errors.str().c_str());
      return 1;
    }
  }
  std::size_t inputBytes = 0, outputBytes = 0;
  std::vector<fs::path> inputs;
  for (const auto& e : fs::directory_iterator(corpus)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".bas" || ext == ".report" || ext == ".txt") {
      inputs.push_back(e.path());
      inputBytes += fs::file_size(e.path());
    }
  }
  for (const auto& e : fs::directory_iterator(out)) {
    outputBytes += fs::file_size(e.path());
    ++files;
  }

  double floor = 1e9;
  const std::string chunk(outputBytes / std::max(1, files), 'x');
  for (int i = 0; i < runs; ++i) {
    // New files in a new folder, as the import run makes them.
    fs::remove_all(floorOut);
    const auto start = std::chrono::steady_clock::now();
    fs::create_directories(floorOut);
    std::size_t read = 0;
    for (const fs::path& p : inputs) {
      std::ifstream in(p, std::ios::binary);
      std::string bytes(static_cast<std::size_t>(fs::file_size(p)), '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      read += static_cast<std::size_t>(in.gcount());
    }
    for (int f = 0; f < files; ++f) {
      std::ofstream o(floorOut / ("f" + std::to_string(f)), std::ios::binary);
      o << chunk;
    }
    floor = std::min(floor, Seconds(start) + (read == 0 ? 1e-9 : 0));
  }
  fs::remove_all(scratch);

  std::printf("exports: %zu files, %zu bytes; written: %d files, %zu bytes\n", inputs.size(), inputBytes, files,
              outputBytes);
  std::printf("import (best of %d): %.2f ms\n", runs, best * 1000);
  std::printf("floor  (best of %d): %.2f ms (read the exports, write the same bytes)\n", runs, floor * 1000);
  std::printf("ratio: %.1f x the floor\n", best / floor);
  return 0;
}
