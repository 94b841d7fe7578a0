// The registry of error numbers against the layers' own headers: every
// number a header declares lies in a block of its layer (or in a shared
// numbering), no two blocks overlap, and each layer's errors carry the
// source text its row names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ErrorRegistry.h"
#include "base/OperationError.h"
#include "access/LayoutError.h"
#include "converter/lookup/BuilderError.h"
#include "converter/platform/PlatformError.h"
#include "designer/DesignerError.h"
#include "engine/EngineError.h"
#include "importer/ImportError.h"
#include "migrate/MigrateError.h"
#include "odbc/OdbcError.h"
#include "rpt/ReportFileError.h"
#include "sqlgate/SqlGateError.h"

#ifdef VELMORA_REGISTRY_WITH_QT
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/automation/AutomationError.h"
#include "pages/PagesError.h"
#endif

namespace velmora::errors {
namespace {

// One constant found by the header scan. An unreadable initialiser keeps its entry with an empty
// value, so that a test can fail with its name instead of passing over it.
struct DeclaredNumber {
  std::string name;
  std::optional<std::int32_t> value;  // nullopt: written in a form the scan does not read
};

// The value of a constant's initialiser as the headers write them: a
// decimal (-2147467259), static_cast<std::int32_t>(0x80047001u) or
// code(0x80020003u).
std::optional<std::int32_t> ValueOf(const std::string& text) {
  static const std::regex decimal(R"(\s*(-?[0-9]+)\s*)");
  static const std::regex hexadecimal(
      R"(\s*(?:static_cast<std::int32_t>|code)\(\s*0x([0-9A-Fa-f]{1,8})[uU]?\s*\)\s*)");
  std::smatch m;
  // regex_match wants the whole initialiser to fit, so "1 + 1" matches neither form and ends in
  // nullopt.
  if (std::regex_match(text, m, decimal)) {
    // Read into a wider type first, so that a number such as 2147483648 is refused here and not
    // wrapped to a negative one.
    const long long v = std::stoll(m[1]);
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // At most eight hex digits match, so the cast to 32 bits loses nothing. Codes such as 0x80047001
  // lie above INT32_MAX and go through FromBits as a bit pattern.
  if (std::regex_match(text, m, hexadecimal))
    return FromBits(static_cast<std::uint32_t>(std::stoul(m[1], nullptr, 16)));
  return std::nullopt;
}

// Every 32-bit constant the header declares ("constexpr std::int32_t kName = ...;").
std::vector<DeclaredNumber> DeclaredNumbers(const std::string& text) {
  // The initialiser is whatever stands up to the semicolon, line breaks included. Constants of
  // another type, or whose name does not start with k, are not found and so not checked.
  static const std::regex constant(R"(constexpr\s+(?:std::)?int32_t\s+(k\w+)\s*=\s*([^;]+);)");
  std::vector<DeclaredNumber> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
    numbers.push_back({(*it)[1], ValueOf((*it)[2])});
  return numbers;
}

std::string SourceRoot() {
  // A source directory set in the environment at run time wins over the one compiled in.
  if (const char* root = std::getenv("VELMORA_SOURCE_DIR")) return root;
  return VELMORA_REPOSITORY_ROOT;
}

// An unreadable header gives an empty string and no error, so a caller has to test for it.
std::string HeaderText(std::string_view header) {
  std::ifstream in(SourceRoot() + "/" + std::string(header));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The decimal goes out before std::hex switches the stream. The cast to unsigned shows a negative
// number by its bits: -2147467259 is followed by 0x80004005 in the brackets.
std::string Hex(std::int32_t n) {
  std::ostringstream s;
  s << n << " (0x" << std::hex << std::uppercase << static_cast<std::uint32_t>(n) << ")";
  return s.str();
}

bool InSharedNumbering(std::int32_t n) {
  for (const SharedNumbering& shared : kSharedNumberings)
    if (shared.block.Holds(n)) return true;
  return false;
}

// Tries the two folders both ways round, because the overlap test meets each pair in both orders.
bool KnownOverlap(std::string_view a, std::string_view b) {
  for (const auto& known : kKnownOverlaps)
    if ((known.folder == a && known.otherFolder == b) || (known.folder == b && known.otherFolder == a)) return true;
  return false;
}

TEST(ErrorRegistry, NoTwoBlocksOverlap) {
  for (const ErrorLayer& a : kErrorLayers) {
    for (const ErrorLayer& b : kErrorLayers) {
      // Rows of one folder are not compared with each other, so a layer may hold several blocks.
      if (&a == &b || a.folder == b.folder) continue;
      // Works in both directions: an unlisted overlap fails, and so does a listed pair whose
      // blocks do not overlap.
      EXPECT_EQ(a.block.Overlaps(b.block), KnownOverlap(a.folder, b.folder))
          << a.folder << " " << Hex(a.block.first) << " and " << b.folder << " " << Hex(b.block.first);
    }
    for (const SharedNumbering& shared : kSharedNumberings)
      EXPECT_FALSE(a.block.Overlaps(shared.block)) << a.folder << " lies in the " << shared.name;
  }
  for (const SharedNumbering& a : kSharedNumberings)
    for (const SharedNumbering& b : kSharedNumberings) {
      if (&a != &b) {
        EXPECT_FALSE(a.block.Overlaps(b.block)) << a.name << " and " << b.name;
      }
    }
}

TEST(ErrorRegistry, EveryNumberAHeaderDeclaresLiesInABlockOfItsLayer) {
  // A header named in several rows is read once.
  std::set<std::string_view> headers;
  for (const ErrorLayer& layer : kErrorLayers) headers.insert(layer.header);
  for (std::string_view header : headers) {
    SCOPED_TRACE(std::string(header));
    const std::string text = HeaderText(header);
    // Without this an unreadable header would show no constants and the loop below would pass.
    ASSERT_FALSE(text.empty()) << "cannot read " << SourceRoot() << "/" << header;
    for (const DeclaredNumber& number : DeclaredNumbers(text)) {
      // Has to end the test on failure, as the value is dereferenced below.
      ASSERT_TRUE(number.value) << number.name << ": write the number as a literal, "
                                << "static_cast<std::int32_t>(0x...u) or code(0x...u)";
      bool inOwnBlock = false;
      // Matched by header, so a number may lie in the block of any row that names this header.
      for (const ErrorLayer& layer : kErrorLayers)
        inOwnBlock = inOwnBlock || (layer.header == header && layer.block.Holds(*number.value));
      EXPECT_TRUE(inOwnBlock || InSharedNumbering(*number.value))
          << number.name << " = " << Hex(*number.value) << " lies in no block of its layer and no shared numbering";
    }
  }
}

// The scan reads the numbers the compiler reads, in each form they are written.
TEST(ErrorRegistry, TheScanReadsTheNumbersTheCompilerSees) {
  // Looks a constant up by the scan alone. A name that is not found gives nullopt, which equals no
  // number, so the comparisons below fail instead of passing.
  auto scanned = [](std::string_view header, const std::string& name) -> std::optional<std::int32_t> {
    // The entries own their names, so they outlast the temporary header text.
    for (const DeclaredNumber& n : DeclaredNumbers(HeaderText(header)))
      if (n.name == name) return n.value;
    return std::nullopt;
  };
  EXPECT_EQ(scanned("designer/DesignerError.h", "kPassOver"), designer::designer_errnum::kPassOver);
  EXPECT_EQ(scanned("designer/DesignerError.h", "kTypeMismatch"), designer::designer_errnum::kTypeMismatch);
  EXPECT_EQ(scanned("engine/EngineError.h", "kBadPassword"), engine::engine_errnum::kBadPassword);
  EXPECT_EQ(scanned("sqlgate/SqlGateError.h", "kNotTranslatable"), sqlgate::gate_errnum::kNotTranslatable);
  EXPECT_EQ(scanned("migrate/MigrateError.h", "kCannotOpen"), migrate::migrate_errnum::kCannotOpen);
  EXPECT_EQ(scanned("importer/ImportError.h", "kNotAReport"), importer::import_errnum::kNotAReport);
  EXPECT_EQ(scanned("base/OperationError.h", "kDuplicateKey"), errnum::kDuplicateKey);
  EXPECT_EQ(scanned("odbc/OdbcError.h", "kOther"), odbc::odbc_errnum::kOther);
#ifdef VELMORA_REGISTRY_WITH_QT
  EXPECT_EQ(scanned("controls/include/QvMultiColumn/QvError.h", "kDataSourceFailed"), qverr::kDataSourceFailed);
#endif
  EXPECT_EQ(ValueOf("code(0x80020003u)"), FromBits(0x80020003u));
  EXPECT_EQ(ValueOf("1 + 1"), std::nullopt);
}

// Each layer's error type carries the source text of its row.
TEST(ErrorRegistry, EachLayersErrorsCarryTheSourceOfItsRow) {
  // The keys are matched with the folder names of the registry rows. The numbers and empty
  // messages only serve to build an object; the comparison below is about source() alone.
  const std::map<std::string_view, std::string> sources = {
      {"base", toUtf8(TextError(errnum::kOverflow, u"").source())},
      {"sqlgate", toUtf8(sqlgate::SqlGateError(sqlgate::gate_errnum::kSyntax, u"").source())},
      {"designer", toUtf8(designer::DesignerError(designer::designer_errnum::kOdbcError, u"").source())},
      {"engine", toUtf8(engine::EngineError(engine::engine_errnum::kOdbcError, u"").source())},
      {"converter/lookup", toUtf8(BuilderError(builder_errnum::kOverflow, u"").source())},
      {"access", toUtf8(access::LayoutError(access::layout_errnum::kInputPastEnd, u"").source())},
      {"rpt", toUtf8(rpt::ReportFileError(u"").source())},
      {"odbc", toUtf8(odbc::OdbcError(odbc::FailureKind::Other, odbc::Step::Connect, {}, u"").source())},
      {"converter/platform", toUtf8(PlatformError(errnum::kFileNotFound, u"").source())},
      {"importer", toUtf8(importer::ImportError(importer::import_errnum::kBadSyntax, "").source())},
      {"migrate", toUtf8(migrate::MigrateError(migrate::migrate_errnum::kCannotOpen, "").source())},
#ifdef VELMORA_REGISTRY_WITH_QT
      {"pages", toUtf8(pages::PagesError(pages::pages_errnum::kBadPaper, u"").source())},
      {"controls", QvError(qverr::kOverflow, QString()).source().toStdString()},
      {"controls/automation", AutomationError(automation_errnum::kOverflow, QString()).source().toStdString()},
#endif
  };
  for (const ErrorLayer& layer : kErrorLayers) {
    auto found = sources.find(layer.folder);
    // A row whose folder has no key above is passed over, so a new layer needs its own entry to be
    // checked.
    if (found == sources.end()) continue;  // a layer of the Qt build
    EXPECT_EQ(found->second, layer.source) << layer.folder;
  }
}

}  // namespace
}  // namespace velmora::errors
