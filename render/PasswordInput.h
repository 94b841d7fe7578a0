// Where velmora-render gets the ODBC password: a file, the environment, or
// a prompt on the terminal. Never the command line.
#pragma once

#include <optional>
#include <string>

#include "engine/ReportRun.h"

namespace velmora::render {

// The environment variable that may hold the password.
inline constexpr const char* kPasswordVariable = "VELMORA_ODBC_PASSWORD";

// The password stored in path: the file's first line without its line end.
// Throws EngineError kBadPassword when the file cannot be read or the
// password is empty.
Text ReadPasswordFile(const std::string& path);

// Asks for the password of dsn/userId on the controlling terminal
// (/dev/tty) with echo off; nullopt when there is no terminal or the input
// ends. The prompt goes to the terminal, never to standard output.
std::optional<Text> AskPasswordOnTerminal(const Text& dsn, const Text& userId);

}  // namespace velmora::render
