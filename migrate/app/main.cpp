// velmora-migrate: an Access database's tables -> SQLite or an ODBC data source.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "migrate/Interrupt.h"
#include "migrate/MigrateCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  velmora::migrate::CatchInterrupt();
  return velmora::migrate::RunMigrateCommand(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
