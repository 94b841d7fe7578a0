// The floor of the conversion benchmark: reads every input file of a corpus
// and writes output files of the same total size as the converter wrote, so
// the converter's time can be compared with plain file input and output.
//
//   converter_floor <corpus folder> <output bytes> <file count> <scratch folder>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <corpus> <output bytes> <file count> <scratch>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const auto start = std::chrono::steady_clock::now();
  std::size_t readBytes = 0;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".lyt" && entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    readBytes += text.size();
  }
  const std::size_t total = std::strtoull(argv[2], nullptr, 10);
  const std::size_t files = std::max<std::size_t>(1, std::strtoull(argv[3], nullptr, 10));
  const std::string chunk(total / files, 'x');
  for (std::size_t i = 0; i < files; ++i) {
    std::ofstream out(fs::path(argv[4]) / ("floor" + std::to_string(i) + ".out"), std::ios::binary);
    out << chunk;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.3f\n", seconds);
  std::fprintf(stderr, "floor: read %zu bytes, wrote %zu bytes in %zu files\n", readBytes, total, files);
  return 0;
}
