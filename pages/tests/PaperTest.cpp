// The sheet a run prints on when --paper names none: the report's own,
// else the locale's (A4 outside the United States and Canada).
#include <gtest/gtest.h>

#include "pages/PageGeometry.h"

namespace velmora::pages::test {
namespace {

struct LocaleCase {
  const char* locale;
  Paper paper;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << (*c.locale ? c.locale : "(empty)"); }

class LocalePaperTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocalePaperTest, IsLetterOnlyInTheUnitedStatesAndCanada) {
  EXPECT_EQ(LocalePaper(GetParam().locale), GetParam().paper);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocalePaperTest,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", Paper::Letter},
                                           LocaleCase{"fr_CA.UTF-8", Paper::Letter},
                                           LocaleCase{"en_CA", Paper::Letter},
                                           LocaleCase{"de_DE.UTF-8", Paper::A4},
                                           LocaleCase{"de_DE@euro", Paper::A4},
                                           LocaleCase{"fa_IR.UTF-8", Paper::A4},
                                           LocaleCase{"en_GB", Paper::A4},
                                           LocaleCase{"es_MX.UTF-8", Paper::A4},
                                           LocaleCase{"C.UTF-8", Paper::Letter},
                                           LocaleCase{"POSIX", Paper::Letter},
                                           LocaleCase{"", Paper::Letter}));

TEST(ReportPaper, TheReportsOwnSheetBeforeTheFallback) {
  rpt::ReportSettings settings;
  const PageGeometry fallback = ComputeReportGeometry(settings, Paper::A4);
  EXPECT_EQ(fallback.paperWidth, 11906);
  EXPECT_EQ(fallback.paperHeight, 16838);

  // An envelope DL of the report's own, turned to landscape.
  settings.paperWidth = 6236;
  settings.paperHeight = 12472;
  settings.paperOrientation = 2;
  const PageGeometry own = ComputeReportGeometry(settings, Paper::A4);
  EXPECT_EQ(own.paperWidth, 12472);
  EXPECT_EQ(own.paperHeight, 6236);
  EXPECT_EQ(own.bodyWidth, 12472 - 2 * rpt::kDefaultMargin);

  // --paper names a sheet: it wins over the report's.
  const PageGeometry named = ComputeGeometry(settings, Paper::Legal);
  EXPECT_EQ(named.paperWidth, 20160);
}

}  // namespace
}  // namespace velmora::pages::test
