/*
 * Collects parameter answers in one list of name and value pairs. ReadParameterArgument fills it
 * from NAME=VALUE text, and AnswerParameters asks only for needed names the list still lacks,
 * appending what it gets, so a value put there beforehand is what keeps a prompt from appearing.
 */
#include "render/ParameterInput.h"

#include "render/TerminalPrompt.h"

namespace velmora::render {

bool ReadParameterArgument(const std::string& argument, engine::ParameterValues& into) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  // Only the name is trimmed: " =x" passes the position test above but fails the next one, and
  // spaces in the value stay.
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
  const std::optional<std::string> line = AskOnTerminal("Enter Parameter Value: " + toUtf8(parameter.name) + ": ", false);
  if (!line) return std::nullopt;
  return fromUtf8(*line);
}

std::vector<Text> AnswerParameters(const std::vector<rpt::ReportParameter>& needed, engine::ParameterValues& answers,
                                   const std::function<std::optional<Text>(const rpt::ReportParameter&)>& ask) {
  std::vector<Text> missing;
  for (const rpt::ReportParameter& p : needed) {
    if (engine::FindParameterValue(answers, p.name)) continue;
    // An empty ask counts as no answer, so the name goes to missing; an answer of empty text is
    // still an answer.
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
