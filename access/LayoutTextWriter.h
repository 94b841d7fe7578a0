// Writing the text of a report layout (access/LayoutSyntax.h) line by line,
// in UTF-8 with CR LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::access {

class LayoutTextWriter {
 public:
  // Starts the text with the header line.
  LayoutTextWriter();

  // "Begin <kind> <name>" (no name: "Begin <kind>"), nested in the block
  // still open. kind and name hold no blanks.
  void Begin(std::string_view kind, std::string_view name);
  // A property line of the open block, the value in double quotes: the
  // reader drops only the enclosing quotes, so any value without a line
  // break reads back whole.
  void Quoted(std::string_view name, std::string_view value);
  // A property line of the open block, the value as it is (numbers). value
  // holds no line break and does not end in " _".
  void Bare(std::string_view name, std::string_view value);
  // "End" of the open block.
  void End();

  // The text written. Every Begin has had its End.
  std::string Take() &&;

 private:
  void Property(std::string_view name, std::string_view value, bool quoted);
  void Indent();

  std::string text_;
  // For each open block, whether a block nested in it has ended: a property
  // after that belongs to no block (the reader does not track nesting), so
  // writing one is refused.
  std::vector<bool> open_;
};

}  // namespace velmora::access
