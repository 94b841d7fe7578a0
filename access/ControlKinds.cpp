/*
 * Holds one constant table of control kinds and answers lookups on it in two ways. A name is
 * searched for row by row, while a kind is used directly as the row number. The direct way works
 * only while the rows stand in the enumeration's order, so compile-time checks stop the build when
 * they don't.
 */
#include "access/ControlKinds.h"

#include <cstddef>
#include <iterator>

namespace velmora::access {

namespace {

// controlType can't serve as a key: Subform and SubReport both carry 112 and differ in name and in
// converted.
constexpr ControlKindFact kControlKinds[] = {
    {ControlKind::Label, "Label", 100, true},
    {ControlKind::Rectangle, "Rectangle", 101, true},
    {ControlKind::Line, "Line", 102, true},
    {ControlKind::Image, "Image", 103, true},
    {ControlKind::CommandButton, "CommandButton", 104, false},
    {ControlKind::OptionButton, "OptionButton", 105, true},
    {ControlKind::CheckBox, "CheckBox", 106, true},
    {ControlKind::OptionGroup, "OptionGroup", 107, true},
    {ControlKind::BoundObjectFrame, "BoundObjectFrame", 108, true},  // its frame
    {ControlKind::TextBox, "TextBox", 109, true},
    {ControlKind::ListBox, "ListBox", 110, false},
    {ControlKind::ComboBox, "ComboBox", 111, false},
    {ControlKind::Subform, "Subform", 112, false},
    {ControlKind::SubReport, "SubReport", 112, true},
    {ControlKind::UnboundObjectFrame, "UnboundObjectFrame", 114, true},  // its frame
    {ControlKind::PageBreak, "PageBreak", 118, true},  // accepted, and creates nothing
    {ControlKind::CustomControl, "CustomControl", 119, false},
    {ControlKind::ToggleButton, "ToggleButton", 122, true},
    {ControlKind::Tab, "Tab", 123, false},
    {ControlKind::Page, "Page", 124, false},
    {ControlKind::Attachment, "Attachment", 126, false},
    {ControlKind::EmptyCell, "EmptyCell", 127, false},
    {ControlKind::WebBrowser, "WebBrowser", 128, false},
    {ControlKind::NavigationControl, "NavigationControl", 129, false},
    {ControlKind::NavigationButton, "NavigationButton", 130, false},
    {ControlKind::Chart, "Chart", 133, true},  // its frame
};

// FactOf indexes the table by the kind's number.
constexpr bool rowsFollowTheKinds() {
  for (std::size_t i = 0; i < std::size(kControlKinds); ++i) {
    if (static_cast<std::size_t>(kControlKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(rowsFollowTheKinds(), "one row per ControlKind, in the enumeration's order");
// The order check passes a table whose last rows are missing, since it visits only the rows
// present. Chart is 25 counting from 0, so 26 rows are required.
static_assert(std::size(kControlKinds) == static_cast<std::size_t>(ControlKind::Chart) + 1,
              "one row per ControlKind (Chart is the last)");

}  // namespace

std::span<const ControlKindFact> ControlKinds() { return kControlKinds; }

// The pointer refers to the static table, so it stays valid for the whole run and is not the
// caller's to free.
const ControlKindFact* FindControlKind(std::string_view name) {
  for (const ControlKindFact& fact : kControlKinds) {
    if (EqualsIgnoreCase(name, fact.name)) return &fact;
  }
  return nullptr;
}

// No range check: kind must be a declared enumerator. TextBox, for example, is 9 and gives the
// tenth row.
const ControlKindFact& FactOf(ControlKind kind) { return kControlKinds[static_cast<std::size_t>(kind)]; }

}  // namespace velmora::access
