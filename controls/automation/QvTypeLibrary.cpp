#include "QvMultiColumn/automation/QvTypeLibrary.h"

#include <optional>

namespace velmora {

using namespace typelib;

namespace {

constexpr auto M = MemberKind::Method;
constexpr auto P = MemberKind::Property;
constexpr auto None = PropertyAccess::None;
constexpr auto Get = PropertyAccess::Get;
constexpr auto GetPut = PropertyAccess::GetPut;
constexpr auto GetPutRef = PropertyAccess::GetPutRef;

Parameter in(const char* name, DataType type) { return {QString::fromLatin1(name), type, false, false, {}}; }
Parameter ref(const char* name, DataType type) { return {QString::fromLatin1(name), type, true, false, {}}; }
Parameter optRef(const char* name, DataType type, QVariant def = {}) {
  return {QString::fromLatin1(name), type, true, true, std::move(def)};
}
Parameter optIn(const char* name, DataType type, QVariant def = {}) {
  return {QString::fromLatin1(name), type, false, true, std::move(def)};
}

// One row of the members both default interfaces list, in their order.
struct SharedMember {
  const char* name;
  MemberKind kind;
  PropertyAccess access;
  std::vector<Parameter> params;
  DataType type;
  std::optional<DispId> comboId;  // nothing: not a member of _QvComboBox
  std::optional<DispId> listId;   // nothing: not a member of _QvListBox
  std::uint32_t flags;
  const char* comboHelp;          // nullptr: no help string
  const char* listHelp;
};

constexpr std::uint32_t kNotBrowsable = member_flag::kNonBrowsable;
constexpr auto kCellHelp =
    "Returns/sets the value in the given row and column in the list. Use 0 to refer to the first "
    "column and to the first row, 1 to refer to the second row, and so on. ";

std::vector<SharedMember> sharedMembers() {
  using D = DataType;
  const std::nullopt_t no = std::nullopt;
  return {
      {"DropDown", M, None, {}, D::Void, 0x60030026, no, 0,
       "Causes the drop-down List to be shown.", nullptr},
      {"HideDropDown", M, None, {optRef("keepFocus", D::Boolean)}, D::Void, 0x60030028, no, 0,
       "Causes the drop-down List to be hidden.", nullptr},
      {"SetFocus", M, None, {}, D::Void, 0x60030029, 0x60030018, 0,
       "Moves the focus to the specified object.", "Moves the focus to the specified object."},
      {"FindItem", M, None,
       {ref("str", D::Text), optRef("col", D::Int16, QVariant::fromValue<short>(0)),
        optRef("startRow", D::Int16, QVariant::fromValue<short>(0)),
        optRef("partial", D::Boolean, true)},
       D::Int32, 0x6003002A, 0x60030019, 0,
       "Finds an item based on the criteria and returns its index or -1 if not found.",
       "Finds an item based on the criteria and returns its index or -1 if not found."},
      {"AddItem", M, None, {ref("Val", D::Text), optRef("Index", D::Variant)}, D::Int32, 0x6003002C,
       0x6003001B, 0, "Adds an item to the List.", "Adds an item to the List."},
      {"RemoveItem", M, None, {ref("Index", D::Int32)}, D::Void, 0x6003002D, 0x6003001C, 0,
       "Removes the specified item from the List.", "Removes the specified item from the List."},
      {"Clear", M, None, {}, D::Void, 0x6003002E, 0x6003001D, 0,
       "Remove all items in the list and set the text to blank.",
       "Remove all items in the list and set the text to blank."},
      {"Requery", M, None, {}, D::Void, 0x60030033, 0x60030021, 0,
       "Fill the list with data by requerying the RowSource.",
       "Fill the list with data by requerying the RowSource."},
      {"Appearance", P, GetPut, {}, D::Appearance, stock_dispid::kAppearance,
       stock_dispid::kAppearance, 0,
       "Returns/sets whether or not an object is painted at run time with 3-D effects.", nullptr},
      {"AutoExpand", P, GetPut, {}, D::Boolean, 0x6803001F, no, 0,
       "Returns/sets a value to specify whether the text box portion of a combo box automatically "
       "fills with a value from the combo box list that matches the characters you enter as you "
       "type in the combo box.",
       nullptr},
      {"BackColor", P, GetPut, {}, D::Color, stock_dispid::kBackColor, stock_dispid::kBackColor, 0,
       "Returns/sets the color for the interior of a control.",
       "Returns/sets the color for the interior of a control."},
      {"BorderStyle", P, GetPut, {}, D::BorderStyle, stock_dispid::kBorderStyle,
       stock_dispid::kBorderStyle, 0, "Returns/sets the type of border to draw.",
       "Returns/sets the type of border to draw."},
      {"BoundColumn", P, GetPut, {}, D::Int16, 0x6803001E, 0x68030015, 0,
       "Returns/sets which column's values to use as the value of the control.",
       "Returns/sets which column's values to use as the value of the control."},
      {"Column", P, Get, {in("col", D::Int32), optIn("row", D::Int32, -1)}, D::Text, 0x6803001D,
       0x68030014, kNotBrowsable, kCellHelp, kCellHelp},
      {"List", P, GetPut, {in("row", D::Int32), in("col", D::Int32)}, D::Text, 0x6803001C,
       0x68030013, 0, nullptr, kCellHelp},
      {"ColumnCount", P, GetPut, {}, D::Int32, 0x6803001B, 0x68030012, 0,
       "Returns/sets the number of columns displayed in the list box portion of a combo box.",
       "Returns/sets the number of columns displayed in the list box portion of a combo box."},
      {"ColumnHeads", P, GetPut, {}, D::Boolean, 0x6803001A, 0x68030011, 0,
       "Returns/sets whether to display a single row of column headings for the list box. ",
       "Returns/sets whether to display a single row of column headings for the list box. "},
      {"ColumnWidths", P, GetPut, {}, D::Text, 0x68030019, 0x68030010, 0,
       "Returns/sets the width of each column. Values separated by a ; with 0 meaning to hide the "
       "column.",
       "Returns/sets the width of each column. Values separated by a ; with 0 meaning to hide the "
       "column."},
      {"TextColumn", P, GetPut, {}, D::Int16, 0x68030018, no, 0,
       "Returns/sets which column's value is displayed in the TextBox.", nullptr},
      {"Enabled", P, GetPut, {}, D::Boolean, stock_dispid::kEnabled, stock_dispid::kEnabled, 0,
       "Returns/sets whether a control can have the focus.",
       "Returns/sets whether a control can have the focus."},
      {"Font", P, GetPutRef, {}, D::Font, stock_dispid::kFont, stock_dispid::kFont, 0,
       "Returns/sets the font to use for the text.", "Returns/sets the font to use for the text."},
      {"FontBold", P, GetPut, {}, D::Boolean, 0x68030017, 0x6803000F, kNotBrowsable,
       "Returns/sets whether text is bold.", "Returns/sets whether text is bold."},
      {"FontItalic", P, GetPut, {}, D::Boolean, 0x68030016, 0x6803000E, kNotBrowsable,
       "Returns/sets whether text is italic.", "Returns/sets whether text is italic."},
      {"FontName", P, GetPut, {}, D::Text, 0x68030015, 0x6803000D, kNotBrowsable,
       "Returns/sets the font to be used for the text.",
       "Returns/sets the font to be used for the text."},
      {"FontSize", P, GetPut, {}, D::Single, 0x68030014, 0x6803000C, kNotBrowsable,
       "Returns/sets the size of the font to be used for the text.",
       "Returns/sets the size of the font to be used for the text."},
      {"FontStrikethru", P, GetPut, {}, D::Boolean, 0x68030013, 0x6803000B, kNotBrowsable,
       "Returns/sets whether text is drawn with a line through it.",
       "Returns/sets whether text is drawn with a line through it."},
      {"FontUnderline", P, GetPut, {}, D::Boolean, 0x68030012, 0x6803000A, kNotBrowsable,
       "Returns/sets whether text is underlined.", "Returns/sets whether text is underlined."},
      {"ForeColor", P, GetPut, {}, D::Color, stock_dispid::kForeColor, stock_dispid::kForeColor, 0,
       "Returns/sets the color for text in a control.",
       "Returns/sets the color for text in a control."},
      {"GridLines", P, GetPut, {}, D::Boolean, 0x68030011, 0x68030009, 0,
       " Returns/sets whether grid lines appear between rows and columns.",
       " Returns/sets whether grid lines appear between rows and columns."},
      {"ItemData", P, Get, {in("row", D::Int32)}, D::Text, 0x68030010, 0x68030008, 0,
       "Returns the BoundColumn's value for the specified row.",
       "Returns the BoundColumn's value for the specified row."},
      {"LimitToList", P, GetPut, {}, D::Boolean, 0x6803000F, no, 0,
       "Returns/sets whether a combo box's values are limited to the listed items.", nullptr},
      {"ListCount", P, Get, {}, D::Int32, 0x6803000E, 0x68030007, kNotBrowsable,
       "Returns the number of rows in a list box or the list box portion of a combo box.",
       "Returns the number of rows in a list box or the list box portion of a combo box."},
      {"ListIndex", P, GetPut, {}, D::Int32, 0x6803000D, 0x68030006, kNotBrowsable,
       "Returns/sets the index of the currently selected item in the control.",
       "Returns/sets the index of the currently selected item in the control."},
      {"ListRows", P, GetPut, {}, D::Int32, 0x6803000C, no, 0,
       "Returns/sets the maximum number of rows to display in the list box portion of a combo box.",
       nullptr},
      {"ListWidth", P, GetPut, {}, D::Int32, 0x6803000B, no, 0,
       "Returns/sets the width of the list box portion of a combo box.", nullptr},
      {"Locked", P, GetPut, {}, D::Boolean, 0x6803000A, 0x68030005, 0,
       "Determines whether data in a control can be edited.",
       "Determines whether data in a control can be edited."},
      {"MaxLength", P, GetPut, {}, D::Int32, 0x68030009, no, 0,
       "Returns/sets the maximum number of characters that can be entered in a control.", nullptr},
      {"RowSource", P, GetPutRef, {}, D::DataSource, 0x68030008, 0x68030004, 0,
       "Returns/sets the data source used to fill the List with data.",
       "Returns/sets the data source used to fill the List with data."},
      {"RowValueList", P, GetPut, {}, D::Text, 0x68030007, 0x68030003, 0,
       "Returns/sets the values to use to fill the List with data. Each value is separated by a ; "
       "and starts with the column headers if they are visible.",
       "Returns/sets the values to use to fill the List with data. Each value is separated by a ; "
       "and starts with the column headers if they are visible."},
      {"SelLength", P, GetPut, {}, D::Int32, 0x68030006, no, kNotBrowsable,
       "Returns/sets the number of characters selected in a text box or the text box portion of a "
       "combo box.",
       nullptr},
      {"SelStart", P, GetPut, {}, D::Int32, 0x68030005, no, kNotBrowsable,
       "Returns/sets the starting point of the selected text or the position of the insertion "
       "point if no text is selected.",
       nullptr},
      {"SelText", P, GetPut, {}, D::Text, 0x68030004, no, kNotBrowsable,
       "Returns/sets a string containing the selected text. If no text is selected, the SelText "
       "property contains a Null value. ",
       nullptr},
      {"Sorted", P, GetPut, {}, D::Boolean, 0x68030003, 0x68030002, 0,
       "Indicates whether the elements of a control are automatically sorted alphabetically."
       "\r\n\r\nReturn As Boolean\r\n",
       "Indicates whether the elements of a control are automatically sorted alphabetically."
       "\r\n\r\nReturn As Boolean\r\n"},
      {"SortKey", P, GetPut, {}, D::Int16, 0x68030002, 0x68030001, 0,
       "Returns/sets the current column used to sort the List.",
       "Returns/sets the current column used to sort the List."},
      {"SortOrder", P, GetPut, {}, D::SortOrder, 0x68030001, 0x68030000, 0,
       "Returns/sets whether or not the items will be sorted in ascending or descending order.",
       "Returns/sets whether or not the items will be sorted in ascending or descending order."},
      {"Text", P, GetPut, {}, D::Text, stock_dispid::kText, no, member_flag::kUiDefault,
       "Returns/sets the text contained in the control.", nullptr},
      {"TextAlign", P, GetPut, {}, D::Alignment, 0x68030000, no, 0,
       "Returns/sets the alignment of the text within the control.", nullptr},
      {"Value", P, GetPut, {}, D::Text, stock_dispid::kValue, stock_dispid::kValue,
       member_flag::kBindable | member_flag::kDefaultBind | member_flag::kImmediateBind |
           member_flag::kNonBrowsable,
       "Returns the BoundColumn's value for the selected row or Text if no selection is made.",
       "Returns the BoundColumn's value for the selected row or Text if no selection is made."},
  };
}

QString helpText(const char* help) { return help ? QString::fromUtf8(help) : QString(); }

std::vector<Member> membersOf(bool combo) {
  std::vector<Member> out;
  for (const SharedMember& m : sharedMembers()) {
    const auto id = combo ? m.comboId : m.listId;
    if (!id) continue;
    out.push_back(Member{QString::fromLatin1(m.name), m.kind, m.access, m.params, m.type, *id,
                         m.flags, helpText(combo ? m.comboHelp : m.listHelp)});
  }
  return out;
}

struct SharedEvent {
  const char* name;
  std::vector<Parameter> params;
  std::optional<DispId> comboId;
  DispId listId;
  const char* help;
};

std::vector<Event> eventsOf(bool combo) {
  using D = DataType;
  const std::vector<Parameter> key = {ref("KeyCode", D::Int16), ref("Shift", D::Int16)};
  const std::vector<Parameter> mouse = {ref("Button", D::Int16), ref("Shift", D::Int16),
                                        ref("x", D::Single), ref("y", D::Single)};
  const std::vector<SharedEvent> events = {
      {"Change", {}, 1, 1, "Occurs when the text has changed."},
      {"Click", {}, 2, 2, "Occurs when an item in the List is selected."},
      {"DblClick", {}, 3, 3,
       "Occurs when the user presses and releases a mouse button and then presses and releases it "
       "again over the TextBox."},
      {"KeyDown", key, 4, 4, "Occurs when the user presses a key while an object has the focus."},
      {"KeyPress", {ref("KeyAscii", D::Int16)}, 5, 5,
       "Occurs when the user presses and releases an ANSI key."},
      {"KeyUp", key, 6, 6, "Occurs when the user releases a key while an object has the focus."},
      {"MouseDown", mouse, std::nullopt, 7, nullptr},
      {"MouseMove", mouse, std::nullopt, 8, nullptr},
      {"MouseUp", mouse, std::nullopt, 9, nullptr},
      {"Validate", {ref("Cancel", D::Boolean)}, 7, 10,
       "Occurs when a control loses focus to a control that causes validation."},
  };
  std::vector<Event> out;
  for (const SharedEvent& e : events) {
    if (combo && !e.comboId) continue;
    out.push_back(Event{QString::fromLatin1(e.name), combo ? *e.comboId : e.listId, e.params,
                        helpText(e.help)});
  }
  return out;
}

TypeLibrary build() {
  using namespace type_flag;
  const std::uint32_t dualFlags = kHidden | kDual | kNonExtensible | kOleAutomation;
  const std::uint32_t eventFlags = kHidden | kNonExtensible;
  const std::uint32_t classFlags = kCanCreate | kControl;

  TypeLibrary lib;
  lib.name = QStringLiteral("QvMultiColumn");
  lib.description = QStringLiteral("Quorvel MultiColumn Controls");
  lib.libid = kLibId;
  lib.majorVersion = 2;
  lib.minorVersion = 0;
  lib.lcid = 0x0409;
  lib.order = {
      {TypeKind::Interface, QStringLiteral("_QvComboBox")},
      {TypeKind::CoClass, QStringLiteral("QvComboBox")},
      {TypeKind::Interface, QStringLiteral("_QvListBox")},
      {TypeKind::CoClass, QStringLiteral("QvListBox")},
      {TypeKind::Interface, QStringLiteral("__QvComboBox")},
      {TypeKind::Interface, QStringLiteral("__QvListBox")},
      {TypeKind::Enumeration, QStringLiteral("QvAppearanceConstants")},
      {TypeKind::Enumeration, QStringLiteral("QvBorderStyleConstants")},
  };
  lib.interfaces = {
      {QStringLiteral("_QvComboBox"), kIidQvComboBox, InterfaceKind::Dual, dualFlags, membersOf(true), {}},
      {QStringLiteral("_QvListBox"), kIidQvListBox, InterfaceKind::Dual, dualFlags, membersOf(false), {}},
      {QStringLiteral("__QvComboBox"), kDiidQvComboBoxEvents, InterfaceKind::EventDispatch, eventFlags,
       {}, eventsOf(true)},
      {QStringLiteral("__QvListBox"), kDiidQvListBoxEvents, InterfaceKind::EventDispatch, eventFlags,
       {}, eventsOf(false)},
  };
  lib.classes = {
      {QStringLiteral("QvComboBox"), kClsidQvComboBox, classFlags, QStringLiteral("_QvComboBox"),
       QStringLiteral("__QvComboBox"), QStringLiteral("QvMultiColumn.QvComboBox"),
       kComboBoxToolboxBitmap},
      {QStringLiteral("QvListBox"), kClsidQvListBox, classFlags, QStringLiteral("_QvListBox"),
       QStringLiteral("__QvListBox"), QStringLiteral("QvMultiColumn.QvListBox"),
       kListBoxToolboxBitmap},
  };
  lib.enumerations = {
      {QStringLiteral("QvAppearanceConstants"), kGuidQvAppearanceConstants,
       {{QStringLiteral("qvFlat"), 0}, {QStringLiteral("qv3D"), 1}}},
      {QStringLiteral("QvBorderStyleConstants"), kGuidQvBorderStyleConstants,
       {{QStringLiteral("qvNone"), 0}, {QStringLiteral("qvSingle"), 1}}},
  };
  return lib;
}

}  // namespace

const TypeLibrary& qvTypeLibrary() {
  static const TypeLibrary library = build();
  return library;
}

const Interface& qvComboBoxInterface() { return *qvTypeLibrary().FindInterface(kIidQvComboBox); }
const Interface& qvListBoxInterface() { return *qvTypeLibrary().FindInterface(kIidQvListBox); }

}  // namespace velmora
