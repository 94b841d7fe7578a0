// Where every error number comes from: one row per layer with the source
// text its errors carry, the block of numbers that are its own and the
// header that declares them. Error numbers appear in logs and message boxes,
// so a number, once given out, is never changed. A new number goes into its
// layer's block; a new layer takes a block that overlaps no other row and no
// shared numbering. base/tests/ErrorRegistryTest.cpp reads every header
// named here and checks each number against its row.
#pragma once

#include <array>

#include <cstdint>
#include <string_view>

namespace velmora::errors {

// The error numbers from first to last, both included; first > last holds none.
struct NumberBlock {
  std::int32_t first;
  std::int32_t last;

  constexpr bool Empty() const { return first > last; }
  constexpr bool Holds(std::int32_t number) const { return number >= first && number <= last; }
  constexpr bool Overlaps(const NumberBlock& other) const {
    return !Empty() && !other.Empty() && first <= other.last && other.first <= last;
  }
};

// A layer that raises only numbers of the shared numberings.
inline constexpr NumberBlock kNoBlock{1, 0};

// The signed number of a 32-bit code written in hexadecimal (0x80047001).
constexpr std::int32_t FromBits(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// Numberings a user or a host program knows already. Any layer may raise
// their numbers, with their usual meaning (13 is a type mismatch wherever it
// comes from); no layer's own block lies in them.
struct SharedNumbering {
  std::string_view name;
  NumberBlock block;
};

inline constexpr SharedNumbering kSharedNumberings[] = {
    {"Basic run-time errors", {1, 999}},
    {"data access errors (No current record, ...)", {3000, 3999}},
    {"Windows common controls errors (Index out of bounds, ...)", {35000, 35999}},
    {"COM result codes (E_FAIL, DISP_E_..., CLASS_E_..., SELFREG_E_...)", {FromBits(0x80000000u), FromBits(0x80046FFFu)}},
    {"COM result codes of system calls (E_INVALIDARG, E_OUTOFMEMORY)", {FromBits(0x80070000u), FromBits(0x8007FFFFu)}},
};

// One block of a layer's own numbers. A layer with two blocks has two rows.
struct ErrorLayer {
  std::string_view folder;  // the layer's source folder
  std::string_view source;  // the source() of the errors it raises
  NumberBlock block;        // its own numbers, kNoBlock when it has none
  std::string_view header;  // declares its numbers, from the repository root
};

inline constexpr ErrorLayer kErrorLayers[] = {
    {"base", "Velmora", kNoBlock, "base/OperationError.h"},
    {"sqlgate", "Velmora SQL Gate", {FromBits(0x80047120u), FromBits(0x8004713Fu)}, "sqlgate/SqlGateError.h"},
    {"designer", "Velmora Report Designer", {FromBits(0x80047000u), FromBits(0x800470FFu)},
     "designer/DesignerError.h"},
    // The condition callers may pass over (a table attached under that name
    // already), numbered as the designers it stands in for number it.
    {"designer", "Velmora Report Designer", {FromBits(0x800472A0u), FromBits(0x800472AFu)},
     "designer/DesignerError.h"},
    {"engine", "Velmora Report Engine", {FromBits(0x80047100u), FromBits(0x8004711Fu)}, "engine/EngineError.h"},
    {"pages", "Velmora Page Layout", {FromBits(0x80047200u), FromBits(0x8004723Fu)}, "pages/PagesError.h"},
    {"render", "Velmora Render", {FromBits(0x80047300u), FromBits(0x8004731Fu)}, "render/RenderError.h"},
    {"odbc", "Velmora ODBC", {FromBits(0x80047160u), FromBits(0x8004717Fu)}, "odbc/OdbcError.h"},
    {"rpt", "Velmora Report File", {FromBits(0x80047140u), FromBits(0x8004715Fu)}, "rpt/ReportFileError.h"},
    {"access", "Velmora", kNoBlock, "access/LayoutError.h"},
    {"converter/lookup", "Velmora Report Builder", kNoBlock, "converter/lookup/BuilderError.h"},
    {"converter/platform", "Velmora", kNoBlock, "converter/platform/PlatformError.h"},
    {"importer", "velmora-import", {1000, 1999}, "importer/ImportError.h"},
    {"migrate", "velmora-migrate", {2000, 2999}, "migrate/MigrateError.h"},
    {"controls", "QvMultiColumn", kNoBlock, "controls/include/QvMultiColumn/QvError.h"},
    {"controls/automation", "QvMultiColumn", kNoBlock,
     "controls/automation/include/QvMultiColumn/automation/AutomationError.h"},
};

// Blocks that overlap although they must not: numbers given out twice
// before this registry existed. Each pair names the two layers' folders. The
// check accepts only these, and fails once an overlap is gone so that its row
// here goes too.
struct KnownOverlap {
  std::string_view folder;
  std::string_view otherFolder;
};

inline constexpr std::array<KnownOverlap, 0> kKnownOverlaps{};

}  // namespace velmora::errors
