// A shared object that shows whether it was ever loaded: on loading it
// writes the file named by VELMORA_TEST_MARKER_FILE. It stands for native
// code a hostile report file might try to have a data source load.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded() {
  const char* path = std::getenv("VELMORA_TEST_MARKER_FILE");
  if (path == nullptr) return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fputs("loaded\n", f);
    std::fclose(f);
  }
}

}  // namespace

// The entry point SQLite's load_extension looks for.
extern "C" int sqlite3_extension_init(void*, char**, const void*) { return 0; }
