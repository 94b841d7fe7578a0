// Names for the cases of parameterised tests, made from the text a case
// reads, for the name generator of INSTANTIATE_TEST_SUITE_P:
//
//   [](const auto& info) { return testing::NameFromText(info.param.text); }
//
// CTest and --gtest_filter then show "Texts/SplitTest.Splits/Orders_Amount"
// instead of a number.
#pragma once

#include <string>
#include <string_view>

namespace velmora::testing {

// The letters and digits of text (ASCII), each run of other characters
// written as one "_", none at either end: "[Order Details].Price" gives
// "Order_Details_Price". A text without letters or digits gives "empty".
// Names within one instantiation must differ: pick texts that do.
inline std::string NameFromText(std::string_view text) {
  std::string name;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

}  // namespace velmora::testing
