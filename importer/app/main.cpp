// velmora-import: Access report exports (SaveAsText) -> layouts for velmora11.
#include <iostream>
#include <string>
#include <vector>

#include "importer/ImportCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return velmora::importer::RunImportCommand(arguments, std::cout, std::cerr);
}
