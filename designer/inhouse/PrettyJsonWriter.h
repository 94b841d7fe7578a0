// A streaming JSON writer that appends to a string in the layout of a
// two-space indented dump: one member or element per line, "key": value,
// empty arrays and objects as [] and {}. It writes the same bytes as
// RapidJSON's PrettyWriter with an indent of two spaces (a test holds the
// two side by side), at a fraction of the cost: constant keys and the
// indentation are copied in one piece, and text needs no second pass when
// it holds nothing to escape.
//
// The caller keeps to JSON's grammar (a key before each member's value,
// balanced starts and ends); the writer does not check it.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::designer::inhouse {

class PrettyJsonWriter {
 public:
  // baseDepth: the nesting level the text starts at, when it is to be
  // written later as a value inside a document at that level.
  explicit PrettyJsonWriter(std::string& out, std::size_t baseDepth = 0) : out_(out), baseDepth_(baseDepth) {}

  // The nesting level of the next member or element.
  std::size_t Depth() const { return baseDepth_ + levels_.size(); }

  void StartObject() { Open('{', false); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('[', true); }
  void EndArray() { Close(']'); }

  // A member's name; the value written next belongs to it. Names are the
  // writer's own constants and need no escapes: they are copied as they are.
  void Key(std::string_view key) {
    Prefix();
    out_.push_back('"');
    out_.append(key);
    out_.append("\": ", 3);
    afterKey_ = true;
  }

  // A string value, escaped: quote and backslash, and control characters
  // as \b \f \n \r \t or \u00xx (lower-case hex).
  void String(std::string_view text) {
    Prefix();
    AppendQuoted(text);
  }
  void Int(std::int64_t value) {
    Prefix();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<std::size_t>(end - digits));
  }
  void Bool(bool value) {
    Prefix();
    value ? out_.append("true", 4) : out_.append("false", 5);
  }
  void Null() {
    Prefix();
    out_.append("null", 4);
  }
  // A value already in JSON form (a number, a quoted string), written as is.
  void Raw(std::string_view json) {
    Prefix();
    out_.append(json);
  }

 private:
  struct Level {
    bool inArray;
    bool empty;
  };

  // The line break and indentation before a member or element, and the
  // comma after the one before it. A value right after its key has none.
  void Prefix() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    NewLine(Depth());
  }
  void Open(char bracket, bool array) {
    Prefix();
    out_.push_back(bracket);
    levels_.push_back({array, true});
  }
  void Close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) NewLine(Depth());
    out_.push_back(bracket);
  }
  void NewLine(std::size_t depth) {
    static constexpr std::string_view kSpaces = "                                                                ";
    out_.push_back('\n');
    std::size_t indent = 2 * depth;
    while (indent > kSpaces.size()) {
      out_.append(kSpaces);
      indent -= kSpaces.size();
    }
    out_.append(kSpaces.data(), indent);
  }
  void AppendQuoted(std::string_view text) {
    out_.push_back('"');
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (!NeedsEscape(c)) continue;
      out_.append(text.data() + plain, i - plain);
      plain = i + 1;
      AppendEscape(c);
    }
    out_.append(text.data() + plain, text.size() - plain);
    out_.push_back('"');
  }
  static bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }
  void AppendEscape(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
      case '"': out_.append("\\\"", 2); break;
      case '\\': out_.append("\\\\", 2); break;
      case '\b': out_.append("\\b", 2); break;
      case '\f': out_.append("\\f", 2); break;
      case '\n': out_.append("\\n", 2); break;
      case '\r': out_.append("\\r", 2); break;
      case '\t': out_.append("\\t", 2); break;
      default: {
        const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out_.append(escape, 6);
      }
    }
  }

  std::string& out_;
  std::size_t baseDepth_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace velmora::designer::inhouse
