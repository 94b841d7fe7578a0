/*
 * Checks the table of control kinds and the lookup by name. One test walks the table for
 * consistency, the parameterised one looks up single names and compares the row found, and the
 * last pins the full set of converted kinds. The tests only read the table, so they can run in any
 * order.
 */
#include "access/ControlKinds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace velmora::access {
namespace {

TEST(ControlKinds, EachKindHasOneRowAndANameOfItsOwn) {
  std::set<std::string> names;
  for (const ControlKindFact& fact : ControlKinds()) {
    // Compares addresses, not contents: FactOf must return this very row. If two rows had the same
    // kind, at least one of them would fail here.
    EXPECT_EQ(&FactOf(fact.kind), &fact) << fact.name.Utf8();
    std::string lower(fact.name.Utf8());
    // Names are compared in lower case because lookups ignore case, so "Label" and "LABEL" would
    // be the same name twice. The cast to unsigned char is needed since tolower is undefined for
    // negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(lower).second) << fact.name.Utf8() << " twice";
  }
}

struct LookupCase {
  const char* name;
  const char* text;
  bool found;
  ControlKind kind;
  int controlType;
  bool converted;
  // Test titles show the case by its name.
  friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }
};

class ControlKindLookup : public ::testing::TestWithParam<LookupCase> {};

// Exports and layouts name kinds in any letter case.
TEST_P(ControlKindLookup, FindsTheKindIgnoringCase) {
  const LookupCase& c = GetParam();
  const ControlKindFact* fact = FindControlKind(c.text);
  // A mismatch ends the case here, so a null fact is never dereferenced below. For names expected
  // to be unknown, the kind, type and converted fields of the case are filler and are not
  // compared.
  ASSERT_EQ(fact != nullptr, c.found);
  if (!c.found) return;
  EXPECT_EQ(fact->kind, c.kind);
  EXPECT_EQ(fact->controlType, c.controlType);
  EXPECT_EQ(fact->converted, c.converted);
}

// SubReport and Subform share control type 112 but differ in converted, so the type alone does not
// tell whether a control is converted. "Text" checks that the beginning of "TextBox" is not enough
// for a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlKindLookup,
    ::testing::Values(LookupCase{"TextBox", "TextBox", true, ControlKind::TextBox, 109, true},
                      LookupCase{"LowerCaseLabel", "label", true, ControlKind::Label, 100, true},
                      LookupCase{"SubReportIsASubformShowingAReport", "SUBREPORT", true, ControlKind::SubReport, 112,
                                 true},
                      LookupCase{"SubformIsPassedOver", "Subform", true, ControlKind::Subform, 112, false},
                      LookupCase{"PageBreakIsAccepted", "PageBreak", true, ControlKind::PageBreak, 118, true},
                      LookupCase{"CheckBoxPrints", "CheckBox", true, ControlKind::CheckBox, 106, true},
                      LookupCase{"ListBoxIsPassedOver", "ListBox", true, ControlKind::ListBox, 110, false},
                      LookupCase{"UnboundObjectFrame", "UnboundObjectFrame", true, ControlKind::UnboundObjectFrame,
                                 114, true},
                      LookupCase{"Unknown", "Gauge", false, ControlKind::Label, 0, false},
                      LookupCase{"Section", "Section", false, ControlKind::Label, 0, false},
                      LookupCase{"Empty", "", false, ControlKind::Label, 0, false},
                      LookupCase{"Prefix", "Text", false, ControlKind::Label, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The converter creates objects for exactly these kinds; the importer
// counts every other kind as passed over.
TEST(ControlKinds, TheConvertedKinds) {
  std::set<std::string> converted;
  for (const ControlKindFact& fact : ControlKinds()) {
    if (fact.converted) converted.insert(std::string(fact.name.Utf8()));
  }
  // Both sides are sorted sets, so the table's row order does not matter. Changing a row's
  // converted flag needs the same change in this list.
  EXPECT_EQ(converted, (std::set<std::string>{"BoundObjectFrame", "Chart", "CheckBox", "Image", "Label", "Line",
                                                "OptionButton", "OptionGroup", "PageBreak", "Rectangle", "SubReport",
                                                "TextBox", "ToggleButton", "UnboundObjectFrame"}));
}

}  // namespace
}  // namespace velmora::access
