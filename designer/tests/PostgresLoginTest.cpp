// A data source that requires a user ID and password: a PostgreSQL server
// started for these tests in a temporary folder, with password
// authentication, reached through the PostgreSQL ODBC driver.
#include <gtest/gtest.h>

#include <memory>

#include "designer/inhouse/Application.h"
#include "designer/tests/DesignerTestSupport.h"
#include "testing/postgres/PostgresServer.h"

namespace velmora::designer::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "velmora_reporter";
constexpr const char* kPassword = "Pg-Secret-4711";

class PostgresLoginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new velmora::testing::TempDir();
    server_ = new velmora::testing::PostgresServer(*dir_, kUser, kPassword, FreshDsn() + "Pg");
    if (server_->started() &&
        !server_->RunSql("CREATE TABLE invoices (id integer, issued date, posted timestamp,"
                         " customer varchar(40), amount numeric(10,2))"))
      skipReason_ = "cannot create the test table on the server";
  }

  static void TearDownTestSuite() {
    // The cached connection to the stopped server stays unused: no later
    // test names this data source. (Closing every cached connection here
    // would unload the drivers, and with them the ODBC configuration cache
    // they keep for the life of the process.)
    delete server_;
    server_ = nullptr;
    unsetenv("ODBCINI");
    unsetenv("ODBCSYSINI");
    delete dir_;
    dir_ = nullptr;
    skipReason_.clear();
  }

  void SetUp() override {
    if (!server_->started())
      GTEST_SKIP() << "PostgreSQL login tests skipped: " << server_->skipReason();
    if (!skipReason_.empty()) GTEST_SKIP() << "PostgreSQL login tests skipped: " << skipReason_;
    // Each test sees the server's data source, whatever other suites set.
    server_->UseOdbcConfiguration();
    app_ = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V9);
    report_ = app_->NewReport();
  }

  DatabaseTable& Add(const Text& user, const Text& password) {
    return report_->Database().Tables().Add(u"invoices", u"crdb_odbc.dll", fromUtf8(server_->dsn()), user, password);
  }

  static inline velmora::testing::TempDir* dir_ = nullptr;
  static inline velmora::testing::PostgresServer* server_ = nullptr;
  static inline std::string skipReason_;

  std::unique_ptr<DesignerApplication> app_;
  std::unique_ptr<DesignerReport> report_;
};

TEST_F(PostgresLoginTest, ConnectionWithoutOrWithWrongCredentialsIsRefusedAsLogin) {
  struct Case {
    const char* name;
    Text user, password;
  };
  const Case cases[] = {
      {"no credentials", u"", u""},
      {"user without password", fromUtf8(kUser), u""},
      {"wrong password", fromUtf8(kUser), u"not-the-password"},
      {"unknown user", u"nobody_here", fromUtf8(kPassword)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text d = ExpectDesignerError(designer_errnum::kLoginRefused, [&] { Add(c.user, c.password); });
    EXPECT_EQ(d.find(fromUtf8(kPassword)), Text::npos);
  }
  EXPECT_EQ(report_->Database().Tables().Count(), 0u);
}

TEST_F(PostgresLoginTest, ConnectionWithCredentialsAttachesTheTable) {
  DatabaseTable& t = Add(fromUtf8(kUser), fromUtf8(kPassword));
  ASSERT_EQ(t.FieldCount(), 5u);
  const std::pair<const char16_t*, int> expected[] = {{u"id", value_type::kInt32s},
                                                      {u"issued", value_type::kDate},
                                                      {u"posted", value_type::kDateTime},
                                                      {u"customer", value_type::kString},
                                                      {u"amount", value_type::kNumber}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.FieldAt(i).Name(), expected[i].first);
    EXPECT_EQ(t.FieldAt(i).ValueType(), expected[i].second) << toUtf8(expected[i].first);
  }
  // Table names are matched ignoring case (the server folds them to lower case).
  auto other = app_->NewReport();
  EXPECT_EQ(other->Database().Tables().Add(u"INVOICES", u"crdb_odbc.dll", fromUtf8(server_->dsn()), fromUtf8(kUser),
                                           fromUtf8(kPassword)).FieldCount(),
            5u);
  ExpectDesignerError(designer_errnum::kTableNotFound, [&] {
    report_->Database().Tables().Add(u"receipts", u"crdb_odbc.dll", fromUtf8(server_->dsn()), fromUtf8(kUser),
                                     fromUtf8(kPassword));
  });
}

TEST_F(PostgresLoginTest, SavedReportKeepsTheUserIdButNotThePassword) {
  Add(fromUtf8(kUser), fromUtf8(kPassword));
  const fs::path file = dir_->path() / "invoices.rpt";
  report_->Save(fromUtf8(file.string()), kSaveOptionCurrentFormat);
  const std::string bytes = velmora::testing::ReadTextFile(file);
  EXPECT_EQ(bytes.find(kPassword), std::string::npos);
  EXPECT_NE(bytes.find(kUser), std::string::npos);
}

}  // namespace
}  // namespace velmora::designer::test
