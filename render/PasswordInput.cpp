/*
 * Gets a password as one line of bytes, from a file or the terminal, and converts it to Text. Both
 * paths pass the byte copy to WipeSecret after the conversion, which must come first because it
 * reads those bytes.
 */
#include "render/PasswordInput.h"

#include <fstream>
#include <iterator>

#include "base/TerminalEcho.h"
#include "engine/EngineError.h"
#include "render/TerminalPrompt.h"

namespace velmora::render {

namespace {

using engine::EngineError;
namespace engine_errnum = engine::engine_errnum;

}  // namespace

Text ReadPasswordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw EngineError(engine_errnum::kBadPassword, u"cannot read the password file " + fromUtf8(path));
  }
  std::string line;
  std::getline(in, line);
  // The binary stream leaves the '\r' of a CRLF line end in place. An empty file also ends up at
  // the empty test below.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) {
    throw EngineError(engine_errnum::kBadPassword, u"the password file " + fromUtf8(path) + u" is empty");
  }
  Text password = fromUtf8(line);
  WipeSecret(line);
  return password;
}

std::optional<Text> AskPasswordOnTerminal(const Text& dsn, const Text& userId) {
  std::optional<std::string> line =
      AskOnTerminal("Password for " + toUtf8(userId) + " on ODBC data source " + toUtf8(dsn) + ": ", true);
  if (!line) return std::nullopt;
  Text password = fromUtf8(*line);
  WipeSecret(*line);
  return password;
}

}  // namespace velmora::render
