/*
 * Checks that KeyedList keeps entries in the order added, finds keys whatever their case, and
 * reports a duplicate or missing key by throwing TextError with a number and a description.
 */
#include <gtest/gtest.h>

#include "sql/KeyedList.h"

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

TEST(KeyedList, DuplicateKeyFailsAndChangesNothing) {
  KeyedList<int> list;
  list.add(u"Name", 1);
  try {
    list.add(u"NAME", 2);
    // Reached only when add does not throw; FAIL returns from the test, so the checks after the
    // catch run only once the error was seen.
    FAIL() << "duplicate key accepted";
  } catch (const TextError& e) {
    EXPECT_EQ(e.number(), 457);
    EXPECT_FALSE(e.description().empty());
  }
  // The first entry must survive the refused add with its value, not 2.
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
