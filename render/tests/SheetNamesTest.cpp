// Sheet names and cell texts Excel accepts, from any name a report gives.
#include <gtest/gtest.h>

#include "render/SheetNames.h"

namespace velmora::render {
namespace {

TEST(SheetNames, EveryNameBecomesOneExcelAccepts) {
  // One object serves all cases, so their order matters: "sales" gets its number because "Sales"
  // came before, and the blank name because the empty one already took "Sheet".
  SheetNames names;
  struct Case {
    Text wanted;
    const char* given;
  } cases[] = {
      {u"Sales", "Sales"},
      {u"sales", "sales (2)"},  // unique without regard to case
      {u"Sales/Returns [2024]: Q1?*\\", "Sales_Returns _2024__ Q1___"},
      {u"'quoted'", "quoted"},
      {u"", "Sheet"},
      {u"   ", "Sheet (2)"},
      {u"History", "History_"},
      {u"Tab\there\x01", "Tabhere"},
      {u"A name far longer than the thirty-one characters Excel allows", "A name far longer than the thir"},
      {u"A name far longer than the thirty-one characters Excel allows", "A name far longer than the (2)"},
      {u"\u00DCbersicht der Ums\u00E4tze nach Regionen 2024",
       "\xC3\x9C"
       "bersicht der Ums\xC3\xA4tze nach Regi"},
  };
  // The limit is 31 characters, not bytes. The suffix " (2)" takes four and leaves 27, the last of
  // which is a space here, so the expected name has a single space and 30 characters.
  for (const auto& c : cases) EXPECT_EQ(names.Unique(c.wanted), c.given) << toUtf8(c.wanted);
}

TEST(SheetNames, CellTextsKeepTabsAndLineFeedsOnly) {
  // The literal is split because a hex escape takes every hex digit that follows and would swallow
  // the d.
  EXPECT_EQ(CellText(u"a\tb\nc\x01\x1F"
                     u"d\rend"),
            "a\tb\ncdend");
  // 32767 is the most characters an Excel cell holds.
  EXPECT_EQ(CellText(Text(40000, u'x')).size(), 32767u);
}

}  // namespace
}  // namespace velmora::render
