#include "render/ParameterInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::render {

bool ReadParameterArgument(const std::string& argument, engine::ParameterValues& into) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  Text name = trimSpaces(fromUtf8(argument.substr(0, equals)));
  if (name.empty()) return false;
  // A later answer for the same name replaces an earlier one.
  for (auto& [n, v] : into) {
    if (equalsIgnoreCase(n, name)) {
      v = fromUtf8(argument.substr(equals + 1));
      return true;
    }
  }
  into.emplace_back(std::move(name), fromUtf8(argument.substr(equals + 1)));
  return true;
}

std::optional<Text> AskParameterOnTerminal(const rpt::ReportParameter& parameter) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const std::string prompt = "Enter Parameter Value: " + toUtf8(parameter.name) + ": ";
  for (std::size_t done = 0; done < prompt.size();) {
    const ssize_t n = ::write(fd, prompt.data() + done, prompt.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  std::string line;
  bool ended = true;
  for (;;) {
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (c == '\n') {
      ended = false;
      break;
    }
    if (c != '\r') line.push_back(c);
  }
  ::close(fd);
  if (ended && line.empty()) return std::nullopt;
  return fromUtf8(line);
}

std::vector<Text> AnswerParameters(const std::vector<rpt::ReportParameter>& needed, engine::ParameterValues& answers,
                                   const std::function<std::optional<Text>(const rpt::ReportParameter&)>& ask) {
  std::vector<Text> missing;
  for (const rpt::ReportParameter& p : needed) {
    if (engine::FindParameterValue(answers, p.name)) continue;
    std::optional<Text> answer = ask ? ask(p) : std::nullopt;
    if (answer) {
      answers.emplace_back(p.name, std::move(*answer));
    } else {
      missing.push_back(p.name);
    }
  }
  return missing;
}

}  // namespace velmora::render
