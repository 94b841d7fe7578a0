#include <gtest/gtest.h>

#include <string>

#include "base/KeyedList.h"

namespace velmora {
namespace {

TEST(KeyedList, KeepsInsertionOrderAndFindsKeysIgnoringCase) {
  KeyedList<int> list;
  list.add(u"Beta", 2);
  list.add(u"alpha", 1);
  list.addUnkeyed(3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.entry(0).value, 2);
  EXPECT_EQ(list.entry(1).key, u"alpha");
  EXPECT_FALSE(list.entry(2).hasKey);
  EXPECT_EQ(list.at(u"BETA"), 2);
  EXPECT_EQ(*list.find(u"Alpha"), 1);
  EXPECT_EQ(list.find(u""), nullptr);  // unkeyed entries are never found by key
}

// Short lists are searched entry by entry and long ones through an index:
// lookups, refusals and order must not change as a list grows past the point
// where the index is built, nor after it is emptied and refilled.
// Lookups by key and by a probe made once agree at every size.
TEST(KeyedList, LookupsHoldAtEverySizeAsTheListGrows) {
  KeyedList<int> list;
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 80; ++n) {  // past the scanned size and the index's first doubling
      const Text key = u"Key" + fromUtf8(std::to_string(n)) + u"\u00C9";  // folds to \u00E9
      list.add(key, n);
      if (n % 3 == 0) list.addUnkeyed(-n);
      for (int k = 0; k <= n; ++k) {
        const Text lower = u"key" + fromUtf8(std::to_string(k)) + u"\u00E9";
        ASSERT_NE(list.find(lower), nullptr) << "n=" << n << " k=" << k;
        EXPECT_EQ(*list.find(lower), k);
        EXPECT_EQ(list.find(KeyedList<int>::Probe(lower)), list.find(lower));  // the same entry
      }
      EXPECT_EQ(list.find(u"key" + fromUtf8(std::to_string(n + 1)) + u"\u00E9"), nullptr);
      EXPECT_EQ(list.find(u""), nullptr);
      EXPECT_EQ(list.find(KeyedList<int>::Probe(u"")), nullptr);  // unkeyed entries are never found
      EXPECT_THROW(list.add(u"KEY0\u00E9", 99), TextError);
    }
    EXPECT_EQ(list.size(), 80u + 27u);
    EXPECT_EQ(list.entry(0).key, u"Key0\u00C9");
    EXPECT_FALSE(list.entry(1).hasKey);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.contains(u"key0\u00E9"));
  }
}

TEST(KeyedList, AddIfAbsentKeepsTheFirstValueOfAKey) {
  KeyedList<int> list;
  EXPECT_TRUE(list.addIfAbsent(u"FontName", 1));
  EXPECT_TRUE(list.addIfAbsent(u"FontSize", 2));  // same length, first and last letter
  EXPECT_FALSE(list.addIfAbsent(u"FONTNAME", 3));
  EXPECT_TRUE(list.addIfAbsent(u"", 4));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(*list.find(u"fontname"), 1);
  EXPECT_EQ(*list.find(u"fontsize"), 2);
  EXPECT_EQ(*list.find(u""), 4);
  EXPECT_EQ(list.find(u"FontSizes"), nullptr);
}

TEST(KeyedList, DuplicateKeyFailsAndChangesNothing) {
  KeyedList<int> list;
  list.add(u"Name", 1);
  try {
    list.add(u"NAME", 2);
    FAIL() << "duplicate key accepted";
  } catch (const TextError& e) {
    EXPECT_EQ(e.number(), 457);
    EXPECT_FALSE(e.description().empty());
  }
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(u"name"), 1);
}

TEST(KeyedList, MissingKeyFailsWithNumberAndDescription) {
  KeyedList<Text> list;
  try {
    (void)list.at(u"missing");
    FAIL() << "missing key found";
  } catch (const TextError& e) {
    EXPECT_EQ(e.number(), 5);
    EXPECT_NE(e.description().find(u"missing"), Text::npos);
  }
}

}  // namespace
}  // namespace velmora
