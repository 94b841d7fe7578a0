/*
 * Builds the layout text in one string while a stack with one entry per open block drives both the
 * indentation and the checks. Begin pushes an entry and End pops it. Calls in an order the reader
 * could not follow throw std::logic_error before any text is added.
 */
#include "access/LayoutTextWriter.h"

#include <stdexcept>

#include "access/LayoutSyntax.h"

namespace velmora::access {

namespace syntax = layout_syntax;

LayoutTextWriter::LayoutTextWriter() {
  text_ += syntax::kHeader.Utf8();
  text_ += syntax::kLineEnd.Utf8();
}

void LayoutTextWriter::Indent() { text_.append(open_.size() * syntax::kIndent, ' '); }

void LayoutTextWriter::Begin(std::string_view kind, std::string_view name) {
  Indent();
  text_ += syntax::kBegin.Utf8();
  text_ += ' ';
  text_ += kind;
  if (!name.empty()) {
    text_ += ' ';
    text_ += name;
  }
  text_ += syntax::kLineEnd.Utf8();
  // Pushed after the line is written, so the Begin line takes its parent's indentation and the
  // block's properties stand four blanks deeper.
  open_.push_back(false);
}

void LayoutTextWriter::Property(std::string_view name, std::string_view value, bool quoted) {
  if (open_.empty()) throw std::logic_error("a layout property outside a block");
  if (open_.back()) throw std::logic_error("a layout property after a nested block, which the reader would lose");
  Indent();
  text_ += name;
  text_ += syntax::kSeparator.Utf8();
  if (quoted) text_ += syntax::kQuote.Utf8();
  text_ += value;
  if (quoted) text_ += syntax::kQuote.Utf8();
  text_ += syntax::kLineEnd.Utf8();
}

void LayoutTextWriter::Quoted(std::string_view name, std::string_view value) { Property(name, value, true); }
void LayoutTextWriter::Bare(std::string_view name, std::string_view value) { Property(name, value, false); }

void LayoutTextWriter::End() {
  if (open_.empty()) throw std::logic_error("a layout End without its Begin");
  open_.pop_back();
  // Marks the parent, which from here on refuses properties but still accepts further nested
  // blocks.
  if (!open_.empty()) open_.back() = true;
  // Must follow the pop, so that End lines up with its Begin.
  Indent();
  text_ += syntax::kEnd.Utf8();
  text_ += syntax::kLineEnd.Utf8();
}

std::string LayoutTextWriter::Take() && {
  if (!open_.empty()) throw std::logic_error("a layout block without its End");
  return std::move(text_);
}

}  // namespace velmora::access
