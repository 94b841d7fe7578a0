// The kinds of control an Access report holds, as its export and a layout
// name them, with Access's ControlType number and whether the converter
// creates a report object for them. The importer reads this table to tell
// which controls the converter passes over; the report builder registers a
// creator for each kind it marks converted.
#pragma once

#include <span>
#include <string_view>

#include "access/Literal.h"

namespace velmora::access {

enum class ControlKind {
  Label,
  Rectangle,
  Line,
  Image,
  CommandButton,
  OptionButton,
  CheckBox,
  OptionGroup,
  BoundObjectFrame,
  TextBox,
  ListBox,
  ComboBox,
  Subform,
  SubReport,
  UnboundObjectFrame,
  PageBreak,
  CustomControl,
  ToggleButton,
  Tab,
  Page,
  Attachment,
  EmptyCell,
  WebBrowser,
  NavigationControl,
  NavigationButton,
  Chart,  // the last: the table's size is checked against it
};

struct ControlKindFact {
  ControlKind kind;
  Literal name;      // the block kind: "Begin <name>" in an export and in a layout
  int controlType;   // Access's ControlType (acLabel 100, acTextBox 109, ...)
  bool converted;    // the converter creates a report object for it
};

// Every kind, in the order of Access's ControlType numbers. SubReport is no
// kind of Access's own: it is a Subform showing a report, as a layout names
// it (the importer writes it so, the converter embeds the report).
std::span<const ControlKindFact> ControlKinds();

// The kind named name, ignoring ASCII case; nullptr for a name no kind has.
const ControlKindFact* FindControlKind(std::string_view name);

const ControlKindFact& FactOf(ControlKind kind);

}  // namespace velmora::access
