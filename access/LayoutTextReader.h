// Reading the text of a report layout (access/LayoutSyntax.h) into blocks of
// views into that text: no copy is made of a line, a name or a value, so
// reading allocates per block and per joined line only, never per line.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "access/LineReader.h"
#include "base/Text.h"

namespace velmora::access {

// A layout's text cut into its blocks, in file order.
struct ScannedLayout {
  struct Property {
    TextView name;
    TextView value;  // unquoted
  };
  struct Block {
    TextView kind;  // "Report", "Section", "TextBox", ...
    TextView name;  // from the Begin line; empty when it has none
    std::size_t first = 0;  // the block's properties in properties
    std::size_t count = 0;
  };
  std::unique_ptr<LineReader> file;  // the text the views point into
  std::deque<Text> joined;           // lines joined with their continuation
  std::vector<Block> blocks;
  std::vector<Property> properties;
  // A failure of the reading after the blocks (a continuation mark on the
  // last line, a value of a single double quote, a line over the scanners'
  // limit); null when there is none.
  std::exception_ptr failure;
};

// Cuts the text of a layout into blocks: the header line is skipped, then
// every "Begin <kind> <name>" line starts a block whose property lines
// follow. Never throws: a failure ends the blocks and is kept in failure.
ScannedLayout ScanLayout(Text content);

// Reads the property lines that follow a block start into
// scanned.properties and returns the line that ended the block (a view of
// the file's text or of a joined line kept in scanned.joined), or the last
// line read when the file ended; nullopt when the file ended before any
// line was read. Throws OperationError for a continuation mark on the last
// line, a lone double quote as a value, a line the token scan refuses.
std::optional<TextView> ScanPropertyBlock(LineReader& file, ScannedLayout& scanned);

}  // namespace velmora::access
