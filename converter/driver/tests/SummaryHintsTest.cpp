// The hints the console prints after a run's summary: which failures get
// one, and one line per failed report and hint.
#include <gtest/gtest.h>

#include "converter/core/ConversionContext.h"
#include "converter/core/RunHints.h"
#include "designer/DesignerError.h"

namespace velmora {
namespace {

namespace errnum = designer::designer_errnum;

TEST(SummaryHints, FollowTheDesignersClassificationOfTheFailure) {
  const struct {
    std::int32_t number;
    std::optional<FailureHint> hint;
  } cases[] = {
      {errnum::kDataSourceNotFound, FailureHint::DataSourceMissing},
      {errnum::kLoginRefused, FailureHint::LoginRefused},
      {errnum::kTableNotFound, FailureHint::TableMissing},
      {errnum::kOdbcError, std::nullopt},  // another ODBC failure: no hint guesses at it
      {errnum::kPassOver, std::nullopt},
      {91, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(HintForDesignerError(c.number), c.hint) << c.number;
}

TEST(SummaryHints, NameTheDataSourceAndWhatItLacks) {
  EXPECT_EQ(HintText(FailureHint::TableMissing, u"Sales", u"qryOpen"),
            u"the data source Sales has no table or view named qryOpen; an Access query becomes a view "
            u"(velmora-migrate writes a database's queries as views)");
  EXPECT_EQ(HintText(FailureHint::LoginRefused, u"Sales", Text()),
            u"the data source Sales refused the login; enter the user ID and password its server expects when "
            u"the login is asked for");
}

// Columns are missing because the table is: a report with a table hint gets
// no column hint, and each hint once.
TEST(SummaryHints, ComeOncePerReportAndHintAndNotForColumnsOfAMissingTable) {
  ConversionContext ctx;
  ctx.Report().reportName = u"rptA";
  NoteFailureHint(ctx, FailureHint::TableMissing, u"S", u"T");
  NoteFailureHint(ctx, FailureHint::ColumnMissing, u"S", u"C");
  NoteFailureHint(ctx, FailureHint::TableMissing, u"S", u"T");
  ctx.Report().reportName = u"rptB";
  NoteFailureHint(ctx, FailureHint::ColumnMissing, u"S", u"C");
  NoteFailureHint(ctx, FailureHint::ColumnMissing, u"S", u"C");
  NoteFailureHint(ctx, FailureHint::ColumnMissing, u"S", u"D");
  ctx.Report().reportName = u"rptC";  // tables not attached for a reason no hint knows
  NoteFailureHint(ctx, FailureHint::TablesNotAttached, u"S", u"T");
  NoteFailureHint(ctx, FailureHint::ColumnMissing, u"S", u"C");
  ASSERT_EQ(ctx.Run().hints.size(), 4u);
  EXPECT_EQ(HintLines(ctx.Run().hints),
            u"\r\n  rptA: " + HintText(FailureHint::TableMissing, u"S", u"T") + u"\r\n  rptB: " +
                HintText(FailureHint::ColumnMissing, u"S", u"C") + u"\r\n  rptB: " +
                HintText(FailureHint::ColumnMissing, u"S", u"D"));
  EXPECT_EQ(HintLines({}), u"");
}

}  // namespace
}  // namespace velmora
