// A question asked on the controlling terminal, never on standard input or
// output, so that the answer cannot come from a pipe and the prompt never
// mixes with an output written to standard output.
#pragma once

#include <optional>
#include <string>

namespace velmora::render {

// Writes prompt to /dev/tty and reads one line (without its line end); with
// secret the typed characters are not echoed and a line end is written after
// the answer. nullopt when there is no terminal, or the input ends before a
// character or line end is read. A caller holding a secret wipes the line.
std::optional<std::string> AskOnTerminal(const std::string& prompt, bool secret);

}  // namespace velmora::render
