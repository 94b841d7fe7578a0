// A word of Access's vocabulary (a kind, property or section name, a default
// value), held in both forms the programs read text in: the importer works
// in UTF-8, the converter in UTF-16, and each compares and copies the word
// in its own form without converting it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/Text.h"

namespace velmora::access {

class Literal {
 public:
  static constexpr std::size_t kCapacity = 24;

  constexpr Literal() = default;
  // From a string literal of at most kCapacity ASCII characters; any other
  // text does not compile.
  template <std::size_t N>
  consteval Literal(const char (&text)[N]) : size_(N - 1) {  // implicit: tables list plain literals
    static_assert(N - 1 <= kCapacity, "a word of the vocabulary holds at most kCapacity characters");
    for (std::size_t i = 0; i + 1 < N; ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) throw "a word of the vocabulary is ASCII";
      narrow_[i] = text[i];
      wide_[i] = static_cast<char16_t>(text[i]);
    }
  }

  constexpr std::string_view Utf8() const { return {narrow_, size_}; }
  constexpr TextView Utf16() const { return {wide_, size_}; }
  constexpr std::size_t Size() const { return size_; }
  constexpr bool Empty() const { return size_ == 0; }

 private:
  char narrow_[kCapacity] = {};
  char16_t wide_[kCapacity] = {};
  std::size_t size_ = 0;
};

// text equals word, ASCII letters compared ignoring case (the importer's
// comparison of names).
bool EqualsIgnoreCase(std::string_view text, Literal word);
// text equals word ignoring case through foldCase (the converter's).
inline bool EqualsIgnoreCase(TextView text, Literal word) { return equalsIgnoreCase(text, word.Utf16()); }

}  // namespace velmora::access
