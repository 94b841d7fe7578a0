// The one reading of driver diagnostics into kinds of failure, and how the
// records are shown.
#include <gtest/gtest.h>

#include <ostream>

#include "odbc/Diagnostics.h"
#include "odbc/OdbcError.h"

namespace velmora::odbc::test {
namespace {

struct ClassificationCase {
  const char* name;
  Step step;
  std::vector<Diagnostic> diagnostics;
  FailureKind expected;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const ClassificationCase& c, std::ostream* out) { *out << c.name; }

class Classification : public ::testing::TestWithParam<ClassificationCase> {};

TEST_P(Classification, GivesTheKindOfFailure) {
  const auto& c = GetParam();
  EXPECT_EQ(ClassifyFailure(c.step, c.diagnostics), c.expected);
}

const ClassificationCase kClassifications[] = {
    {"MissingDataSource", Step::Connect,
     {{u"IM002", u"[unixODBC][Driver Manager]Data source name not found and no default driver specified"}},
     FailureKind::DataSourceMissing},
    {"MissingDataSourceAfterAWarning", Step::Connect,
     {{u"01000", u"[unixODBC]something to note"}, {u"IM002", u"Data source name not found"}},
     FailureKind::DataSourceMissing},
    {"DriverThatCannotBeLoaded", Step::Connect,
     {{u"01000", u"[unixODBC][Driver Manager]Can't open lib 'no-such-driver.so' : file not found"},
      {u"IM003", u"[unixODBC][Driver Manager]Can't open lib"}},
     FailureKind::Other},
    {"InvalidAuthorisation", Step::Connect,
     {{u"28000", u"[MySQL][ODBC 8.0(w) Driver]Access denied for user 'x'@'localhost' (using password: YES)"}},
     FailureKind::LoginRefused},
    {"PostgresInvalidPassword", Step::Connect, {{u"28P01", u"FATAL: invalid password"}}, FailureKind::LoginRefused},
    {"PasswordAuthenticationFailedAsConnectionFailure", Step::Connect,
     {{u"08001", u"connection to server failed: FATAL:  password authentication failed for user \"reporter\""}},
     FailureKind::LoginRefused},
    {"NoPasswordSuppliedAsGeneralError", Step::Connect,
     {{u"HY000", u"fe_sendauth: no password supplied"}}, FailureKind::LoginRefused},
    {"AccessDeniedAsGeneralError", Step::Connect,
     {{u"HY000", u"Access denied for user 'nobody'"}}, FailureKind::LoginRefused},
    {"ServerThatDoesNotAnswer", Step::Connect,
     {{u"08001", u"could not connect to server: Connection refused"}}, FailureKind::Other},
    {"StatementPermissionDeniedIsNoLogin", Step::Execute,
     {{u"HY000", u"ERROR: permission denied for table invoices"}}, FailureKind::Other},
    {"AuthorisationStateOnAStatement", Step::Execute, {{u"28000", u"invalid authorization"}},
     FailureKind::LoginRefused},
    {"MissingTable", Step::Prepare, {{u"42S02", u"Base table or view not found"}},
     FailureKind::TableOrColumnMissing},
    {"MissingColumn", Step::Prepare, {{u"42S22", u"Column not found"}}, FailureKind::TableOrColumnMissing},
    {"SqliteMissingTableWithoutItsState", Step::Prepare, {{u"HY000", u"no such table: Nothing (1)"}},
     FailureKind::Other},
    {"SyntaxError", Step::Prepare, {{u"42000", u"syntax error"}}, FailureKind::Other},
    {"NoRecordAtAll", Step::Connect, {}, FailureKind::Other},
};

INSTANTIATE_TEST_SUITE_P(Records, Classification, ::testing::ValuesIn(kClassifications),
                         [](const ::testing::TestParamInfo<ClassificationCase>& info) { return info.param.name; });

TEST(OdbcErrorTest, CarriesTheNumberOfItsKindAndTheDriversRecords) {
  try {
    ThrowFailure(Step::Connect, {{u"28000", u"Access denied"}}, u"cannot connect to ODBC data source Sales");
    FAIL() << "nothing thrown";
  } catch (const OdbcError& e) {
    EXPECT_EQ(e.Kind(), FailureKind::LoginRefused);
    EXPECT_EQ(e.FailedStep(), Step::Connect);
    EXPECT_EQ(e.number(), odbc_errnum::kLoginRefused);
    EXPECT_EQ(e.source(), u"Velmora ODBC");
    EXPECT_EQ(e.description(), u"cannot connect to ODBC data source Sales: [28000] Access denied");
    ASSERT_EQ(e.Diagnostics().size(), 1u);
    EXPECT_EQ(e.Diagnostics()[0].state, u"28000");
  }
  const std::int32_t numbers[] = {ErrorNumberOf(FailureKind::DataSourceMissing), ErrorNumberOf(FailureKind::LoginRefused),
                                  ErrorNumberOf(FailureKind::TableOrColumnMissing), ErrorNumberOf(FailureKind::Other)};
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    for (std::size_t k = i + 1; k < std::size(numbers); ++k) EXPECT_NE(numbers[i], numbers[k]);
}

TEST(JoinDiagnosticsTest, ShowsEachRecordWithItsStateAndStopsAtTheLimit) {
  const std::vector<Diagnostic> records{{u"01000", u"first"}, {u"HY000", u"second"}, {u"42000", u"third"}};
  EXPECT_EQ(JoinDiagnostics(records), u"[01000] first; [HY000] second; [42000] third");
  EXPECT_EQ(JoinDiagnostics(records, u"none", 2), u"[01000] first; [HY000] second");
  EXPECT_EQ(JoinDiagnostics({}), u"no diagnostic from the driver");
  EXPECT_EQ(JoinDiagnostics({}, u"no message from the driver"), u"no message from the driver");
}

}  // namespace
}  // namespace velmora::odbc::test
