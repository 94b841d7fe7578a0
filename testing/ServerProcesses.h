// Programs a test starts by hand, such as a database server: run without a
// shell, their output appended to a log, on a port of the loopback address
// that is free.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// Starts args[0] with args (no shell), standard output and error appended
// to log, standard input from input when not empty. Returns the process
// id, or -1.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::filesystem::path& log,
                   const std::filesystem::path& input = {});

// Waits for the process; its exit status, or -1 when it could not be had.
int WaitForProgram(pid_t pid);

// SpawnProgram, then WaitForProgram.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& log,
               const std::filesystem::path& input = {});

// The whole content of a text file ("" when it cannot be read): a
// server's log, for the reason a test is skipped.
std::string ReadTextFile(const std::filesystem::path& path);

// A TCP port of 127.0.0.1 that nothing listens on now (another process may
// take it before the caller binds it); -1 when none could be had.
int FreeLoopbackPort();

}  // namespace velmora::testing
