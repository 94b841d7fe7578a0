/*
 * Runs programs as child processes and finds a port for them. SpawnProgram forks and returns at
 * once; the process id it gives goes to WaitForProgram, which reaps the child, and RunProgram
 * joins the two. No state is kept here, so the caller holds the process id.
 */
#include "testing/ServerProcesses.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace velmora::testing {

pid_t SpawnProgram(const std::vector<std::string>& args, const std::filesystem::path& log,
                   const std::filesystem::path& input) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
    close(out);
  }
  if (!input.empty()) {
    const int in = open(input.c_str(), O_RDONLY);
    if (in >= 0) {
      dup2(in, 0);
      close(in);
    }
  }
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails, so a missing program shows up as exit status 127. _exit leaves
  // the stdio buffers copied from the parent unflushed.
  _exit(127);
}

int WaitForProgram(pid_t pid) {
  int status = 0;
  // A failed fork must stop here: waitpid would take -1 to mean any child.
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& log,
               const std::filesystem::path& input) {
  return WaitForProgram(SpawnProgram(args, log, input));
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = -1;
  // Port 0, left by the zeroed address, lets the kernel choose; getsockname reads the choice back.
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace velmora::testing
