// A streaming JSON writer that appends to a string in the layout of a
// two-space indented dump: one member or element per line, "key": value,
// empty arrays and objects as [] and {}. It writes the same bytes as
// RapidJSON's PrettyWriter with an indent of two spaces (a test holds the
// two side by side), at a fraction of the cost: constant keys and the
// indentation are copied in one piece, and text needs no second pass when
// it holds nothing to escape. Output is gathered in a small buffer and
// appended to the string a few hundred bytes at a time.
//
// The caller keeps to JSON's grammar (a key before each member's value,
// balanced starts and ends); the writer does not check it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>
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
  // Appends what is still gathered.
  ~PrettyJsonWriter() { Flush(); }
  PrettyJsonWriter(const PrettyJsonWriter&) = delete;
  PrettyJsonWriter& operator=(const PrettyJsonWriter&) = delete;

  // The nesting level of the next member or element.
  std::size_t Depth() const { return baseDepth_ + levels_.size(); }

  void StartObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A member's name; the value written next belongs to it. Names are the
  // writer's own constants and need no escapes: they are copied as they are.
  void Key(std::string_view key) {
    Prefix();
    char* at = Room(key.size() + 4);
    if (at == nullptr) {  // a name longer than the buffer
      Put('"');
      Put(key);
      Put("\": ", 3);
    } else {
      *at++ = '"';
      std::memcpy(at, key.data(), key.size());
      at += key.size();
      std::memcpy(at, "\": ", 3);
      pendingSize_ = static_cast<std::size_t>(at + 3 - pending_);
    }
    afterKey_ = true;
  }

  // A string value, escaped: quote and backslash, and control characters
  // as \b \f \n \r \t or \u00xx (lower-case hex).
  void String(std::string_view text) {
    Prefix();
    PutQuoted(text);
    Ended();
  }
  // A string value given in UTF-16 whose code units are all below 0x80
  // (ASCII), escaped as String escapes.
  void AsciiString(std::u16string_view text) {
    Prefix();
    Put('"');
    for (char16_t unit : text) {
      const unsigned char c = static_cast<unsigned char>(unit);
      if (NeedsEscape(c)) PutEscape(c);
      else Put(static_cast<char>(c));
    }
    Put('"');
    Ended();
  }
  void Int(std::int64_t value) {
    Prefix();
    constexpr std::size_t kMostDigits = 20;  // "-9223372036854775808"
    char* at = Room(kMostDigits);
    pendingSize_ = static_cast<std::size_t>(std::to_chars(at, at + kMostDigits, value).ptr - pending_);
    Ended();
  }
  void Bool(bool value) {
    Prefix();
    value ? Put("true", 4) : Put("false", 5);
    Ended();
  }
  void Null() {
    Prefix();
    Put("null", 4);
    Ended();
  }
  // A value already in JSON form (a number, a quoted string), written as is.
  void Raw(std::string_view json) {
    Prefix();
    Put(json);
    Ended();
  }


 private:
  // An open object or array: whether nothing has been written in it yet.
  struct Level {
    bool empty;
  };

  // Appends what is gathered to the output string: once a top-level value
  // is complete, and when the writer ends.
  void Flush() {
    out_.append(pending_, pendingSize_);
    pendingSize_ = 0;
  }

  // Small pieces (punctuation, indentation, keys, numbers, short text) are
  // gathered here and appended to the output a few hundred bytes at a time:
  // one append per piece would cost more than the copying itself.
  static constexpr std::size_t kPendingCapacity = 512;

  // Where size bytes may be written next, flushing first if they do not
  // fit; nullptr when they could never fit. The caller sets pendingSize_.
  char* Room(std::size_t size) {
    if (size > kPendingCapacity - pendingSize_) {
      Flush();
      if (size > kPendingCapacity) return nullptr;
    }
    return pending_ + pendingSize_;
  }
  void Put(char c) {
    if (pendingSize_ == kPendingCapacity) Flush();
    pending_[pendingSize_++] = c;
  }
  [[gnu::always_inline]] void Put(const char* data, std::size_t size) {
    if (size > kPendingCapacity - pendingSize_) {
      Flush();
      if (size > kPendingCapacity) {
        out_.append(data, size);
        return;
      }
    }
    std::memcpy(pending_ + pendingSize_, data, size);
    pendingSize_ += size;
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }

  // A complete top-level value goes to the output at once.
  void Ended() {
    if (levels_.empty()) Flush();
  }

  // The line break and indentation before a member or element, and the
  // comma after the one before it. A value right after its key has none.
  void Prefix() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    const bool comma = !level.empty;
    level.empty = false;
    NewLine(Depth(), comma);
  }
  void Open(char bracket) {
    Prefix();
    Put(bracket);
    levels_.push_back({true});
  }
  void Close(char bracket) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) NewLine(Depth());
    Put(bracket);
    Ended();
  }
  // A comma if asked for, then the line break and the indentation of depth.
  void NewLine(std::size_t depth, bool comma = false) {
    // Comma, line break and up to 40 levels of indentation are one piece of
    // a fixed size, of which what is needed is kept: a copy of a fixed size
    // is a few stores, where one of a varying size is a slow string move.
    static constexpr char kBreak[] =
        ",\n                                                                                                  ";
    constexpr std::size_t kPiece = 96;  // copied from kBreak or kBreak + 1
    static_assert(sizeof kBreak >= kPiece + 2);
    constexpr std::size_t kMostSpaces = 80;
    std::size_t indent = 2 * depth;
    const std::size_t first = comma ? 0 : 1;
    const std::size_t spaces = std::min(indent, kMostSpaces);
    char* at = Room(kPiece);
    std::memcpy(at, kBreak + first, kPiece);
    pendingSize_ += 2 - first + spaces;
    for (indent -= spaces; indent > 0; indent -= std::min(indent, kMostSpaces))
      Put(kBreak + 2, std::min(indent, kMostSpaces));
  }
  void PutQuoted(std::string_view text) {
    Put('"');
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (!NeedsEscape(c)) continue;
      Put(text.data() + plain, i - plain);
      plain = i + 1;
      PutEscape(c);
    }
    Put(text.data() + plain, text.size() - plain);
    Put('"');
  }
  static bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }
  void PutEscape(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
      case '"': Put("\\\"", 2); break;
      case '\\': Put("\\\\", 2); break;
      case '\b': Put("\\b", 2); break;
      case '\f': Put("\\f", 2); break;
      case '\n': Put("\\n", 2); break;
      case '\r': Put("\\r", 2); break;
      case '\t': Put("\\t", 2); break;
      default: {
        const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        Put(escape, 6);
      }
    }
  }

  std::string& out_;
  std::size_t baseDepth_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
  std::size_t pendingSize_ = 0;
  char pending_[kPendingCapacity];
};

}  // namespace velmora::designer::inhouse
