/*
 * Follows a layout block from CreateCrObject to the finished control. Report, section and group
 * blocks reach their handlers at once, while a control block is only stamped and put into
 * ctx.controlQueue; CreateQueuedControls later turns that queue into creator calls. The tests
 * share the Dispatch fixture, whose context carries the current section and the queue from block
 * to block, and they judge the outcome by recorded events and exact log bytes. The later tests
 * separate refused operations, which a step may pass over, from programming errors, which must
 * show.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>

#include "converter/core/FailureSteps.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/driver/tests/DriverTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

using testing::DriverFixture;
using testing::FakeReport;
using testing::TempDir;
using Events = std::vector<std::string>;

struct Dispatch : ::testing::Test {
  // Must stay ahead of fixture, which is built from dir.path(), and fixture ahead of ctx, which
  // refers into it: members are initialized in the order of their declaration.
  TempDir dir;
  DriverFixture fixture{dir.path()};
  ConversionContext& ctx = fixture.ctx;

  // Feeds one block to CreateCrObject. The properties are added in the order given, since the
  // tests check that order, and the set is handed over by move.
  void Block(const char16_t* kind, const char16_t* name, std::vector<std::pair<Text, Text>> props = {}) {
    PropertySet set;
    for (auto& [k, v] : props) set.add(k, v);
    CreateCrObject(ctx, kind, name, std::move(set));
  }
};

TEST_F(Dispatch, ControlsAreStampedWithNameTypeAndSectionInThisOrder) {
  Block(u"Report", u"rptA");
  Block(u"TextBox", u"Text1", {{u"ControlSource", u"Amount"}});
  ASSERT_EQ(ctx.controlQueue.size(), 1u);
  // Looked up as "text1" although the block is named Text1: queue keys compare without regard to
  // case.
  const PropertySet& queued = ctx.controlQueue.at(u"text1");
  std::vector<Text> keys;
  for (const auto& e : queued) keys.push_back(e.key);
  // The three stamps come after the block's own properties. No section block came before, so the
  // section is D.
  EXPECT_EQ(keys, (std::vector<Text>{u"ControlSource", u"Name", u"Type", u"Section"}));
  EXPECT_EQ(queued.at(u"Name"), u"Text1");
  EXPECT_EQ(queued.at(u"Type"), u"TextBox");
  EXPECT_EQ(queued.at(u"Section"), u"D");
}

TEST_F(Dispatch, DuplicateControlNameLogsTheTwoLineErrorAndIsNotCreated) {
  Block(u"Report", u"rptA");
  Block(u"TextBox", u"Text1", {{u"Left", u"1"}});
  // Collides with Text1 because case is ignored; the log quotes the spelling of the refused block,
  // not that of the queued one.
  Block(u"TextBox", u"TEXT1", {{u"Left", u"2"}});
  EXPECT_EQ(fixture.LogBytes(),
            "  error: This key is already associated with an element of this collection: TEXT1\r\n"
            "    CreateCrObject for Report object: rptA.TEXT1\r\n");
  CreateQueuedControls(ctx);
  EXPECT_EQ(fixture.recorded.events, (Events{"Report:rptA", "TextBox:Text1@D"}));
  // The first control keeps its place and its properties: Left is still 1, not the 2 of the
  // refused block.
  EXPECT_EQ(ctx.controlQueue.at(u"Text1").at(u"Left"), u"1");
}

TEST_F(Dispatch, ControlWithItsOwnNamePropertyFailsTheSameWay) {
  Block(u"Report", u"rptA");
  // NAME is already in the set when the stamp "Name" is added, so the stamping fails. The message
  // therefore names the stamped key, and the control fails before it gets into the queue.
  Block(u"Label", u"Label1", {{u"NAME", u"x"}});
  EXPECT_EQ(fixture.LogBytes(),
            "  error: This key is already associated with an element of this collection: Name\r\n"
            "    CreateCrObject for Report object: rptA.Label1\r\n");
  EXPECT_TRUE(ctx.controlQueue.empty());
}

TEST_F(Dispatch, UnknownKindIsQueuedAndSilentlyProducesNothing) {
  Block(u"Report", u"rptA");
  Block(u"CheckBox", u"Check1");
  CreateQueuedControls(ctx);
  // Queueing does not check the kind. The missing creator only matters when the queue is worked
  // off, and there it is passed over without a log entry.
  EXPECT_TRUE(ctx.controlQueue.contains(u"Check1"));
  EXPECT_EQ(fixture.recorded.events, (Events{"Report:rptA"}));
  EXPECT_EQ(fixture.LogBytes(), "");
}

TEST_F(Dispatch, ControlsBeforeTheFirstSectionBelongToD) {
  ctx.currentSection = u"D";
  Block(u"Report", u"rptA");
  Block(u"Label", u"Early");
  Block(u"Section", u"PageHeader");
  Block(u"Group", u"G1");
  Block(u"Label", u"Late");
  // The section is stamped when the block arrives, not when the control is made. Early therefore
  // stays in D although the current section is PH by the time CreateQueuedControls runs.
  EXPECT_EQ(ctx.controlQueue.at(u"Early").at(u"Section"), u"D");
  EXPECT_EQ(ctx.controlQueue.at(u"Late").at(u"Section"), u"PH");
  EXPECT_EQ(ctx.currentSection, u"PH");  // the group changed nothing
  CreateQueuedControls(ctx);
  // Both labels come after the section and the group, although Early was read before them, because
  // controls wait in the queue.
  EXPECT_EQ(fixture.recorded.events,
            (Events{"Report:rptA", "Section:PageHeader", "Group:G1", "Label:Early@D", "Label:Late@PH"}));
}

TEST_F(Dispatch, KindsCompareWithoutRegardToCase) {
  Block(u"REPORT", u"rptA");
  Block(u"section", u"PageFooter");
  Block(u"textbox", u"T1");
  CreateQueuedControls(ctx);
  EXPECT_EQ(fixture.recorded.events, (Events{"Report:rptA", "Section:PageFooter", "TextBox:T1@PF"}));
}

TEST_F(Dispatch, FailureEscapingABlockHandlerIsLoggedWithTheBlockName) {
  // Set by hand because no Report block runs here; the log line takes its report name from the
  // context.
  ctx.reportName = u"rptA";
  ctx.handlers.blockHandlers.at(u"Group") = [](ConversionContext&, const Text&, PropertySet&) {
    throw designer::DesignerError(designer::designer_errnum::kFieldNotFound, u"Field not found: Zip");
  };
  Block(u"Group", u"GroupLevel0");
  ctx.reportName.clear();
  // With both names empty the log line ends after the colon and blank, without the dot that joins
  // rptA and GroupLevel0 above.
  Block(u"Group", u"");
  EXPECT_EQ(fixture.LogBytes(),
            "  error: Field not found: Zip\r\n    CreateCrObject for Report object: rptA.GroupLevel0\r\n"
            "  error: Field not found: Zip\r\n    CreateCrObject for Report object: \r\n");
}

TEST_F(Dispatch, UnregisteredHandlersDoNothing) {
  ctx.handlers = HandlerTable{};
  Block(u"Report", u"rptA");
  Block(u"Section", u"PageHeader");
  Block(u"TextBox", u"T1");
  CreateQueuedControls(ctx);
  // PageHeader would have made this PH: the section handler does that change, so with an empty
  // table the section stays D. The control is queued all the same, as queueing needs no handler.
  EXPECT_EQ(ctx.currentSection, u"D");
  EXPECT_EQ(ctx.controlQueue.size(), 1u);
  EXPECT_EQ(fixture.LogBytes(), "");
}

struct SectionCase {
  const char* name;
  const char16_t* controlSection;  // the control's "Section" entry
  const char16_t* currentSection;  // CurrentSection when the controls are created
  // Section names the creation must look up, first through item and then through find. An empty
  // findRequests means that the first lookup succeeded and no fallback was tried.
  std::vector<Text> itemRequests;
  std::vector<Text> findRequests;
  // Section shown after the "@" in the recorded event, or "none" when the creator gets no section.
  const char* createdIn;
  // Test titles show the case by its name.
  friend void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }
};

class SectionRequests : public Dispatch, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionRequests, ItemOfTheMappedNameThenFindOfCurrentSection) {
  const SectionCase& c = GetParam();
  auto report = std::make_unique<FakeReport>();
  // Taken before ownership moves into the context, so that the recorded lookups can still be read
  // afterwards.
  FakeReport& fake = *report;
  ctx.currentReport = std::move(report);
  ctx.currentSection = c.currentSection;
  PropertySet properties;
  properties.add(u"Name", u"T1");
  CreateCrControl(ctx, u"TextBox", c.controlSection, properties);
  EXPECT_EQ(fake.sectionList.itemRequests, c.itemRequests);
  EXPECT_EQ(fake.sectionList.findRequests, c.findRequests);
  EXPECT_EQ(fixture.recorded.events, (Events{std::string("TextBox:T1@") + c.createdIn}));
}

// PageHeader is mapped to PH before the lookup, while a name without a mapping, such as
// GroupHeader7, is asked for as it stands. When that misses, the current section RF is tried; when
// X and Y both miss, the control is still created, with no section.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionRequests,
    ::testing::Values(SectionCase{"MappedNameFound", u"PageHeader", u"D", {u"PH"}, {}, "PH"},
                      SectionCase{"ShortNameFound", u"PF", u"D", {u"PF"}, {}, "PF"},
                      SectionCase{"UnknownFallsBackToCurrentSection", u"GroupHeader7", u"RF",
                                  {u"GroupHeader7"}, {u"RF"}, "RF"},
                      SectionCase{"NeitherFoundCreatesWithoutSection", u"X", u"Y", {u"X"}, {u"Y"}, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, WithoutReportTheCreatorGetsNoReportAndNoSection) {
  PropertySet properties;
  properties.add(u"Name", u"L1");
  CreateCrControl(ctx, u"label", u"PageHeader", properties);
  EXPECT_EQ(fixture.recorded.events, (Events{"Label:L1@none"}));
}

TEST_F(Dispatch, FailingCreatorEndsOnlyItsControlAndLogsNothing) {
  Block(u"Report", u"rptA");
  // Replaces the recording creator, so Line1 leaves no event. Unlike a failing block handler, a
  // creator that refuses with a DesignerError leaves no log entry either, and the queue goes on to
  // L2.
  ctx.handlers.controlCreators.at(u"Line") = [](ConversionContext&, const PropertySet&, designer::DesignerReport*,
                                                designer::DesignerSection*) {
    throw designer::DesignerError(designer::designer_errnum::kInvalidArgument, u"bad line");
  };
  Block(u"Line", u"Line1");
  Block(u"Label", u"L2");
  CreateQueuedControls(ctx);
  EXPECT_EQ(fixture.recorded.events, (Events{"Report:rptA", "Label:L2@D"}));
  EXPECT_EQ(fixture.LogBytes(), "");
}

// A programming error (an exception that is no OperationError) is never
// passed over silently as a refused step: during a run it is logged as an
// internal error and the run goes on; with no run, it is thrown on.
TEST_F(Dispatch, ProgrammingErrorInACreatorIsLoggedAsInternalAndTheNextControlIsMade) {
  // Ties passed-over programming errors to this context's log for as long as it lives; without it
  // the out_of_range would leave CreateQueuedControls.
  InternalErrorScope run(ctx);
  Block(u"Report", u"rptA");
  ctx.handlers.controlCreators.at(u"Line") = [](ConversionContext&, const PropertySet&, designer::DesignerReport*,
                                                designer::DesignerSection*) {
    throw std::out_of_range("vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)");
  };
  Block(u"Line", u"Line1");
  Block(u"Label", u"L2");
  CreateQueuedControls(ctx);
  EXPECT_EQ(fixture.recorded.events, (Events{"Report:rptA", "Label:L2@D"}));
  EXPECT_EQ(fixture.LogBytes(),
            "  internal error: vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)"
            " (a step passed over)\r\n");
  // The passed-over step still counts as a logged error in the run's tally.
  EXPECT_EQ(ctx.tally.errorsLogged, 1);
}

TEST_F(Dispatch, ProgrammingErrorInABlockHandlerIsLoggedAsAnInternalError) {
  ctx.reportName = u"rptA";
  ctx.handlers.blockHandlers.at(u"Group") = [](ConversionContext&, const Text&, PropertySet&) {
    throw std::logic_error("group level out of step");
  };
  Block(u"Group", u"GroupLevel0");
  // No InternalErrorScope is needed here: CreateCrObject catches the exception itself and logs it
  // in its usual two-line form, with "Internal error: " before the text.
  EXPECT_EQ(fixture.LogBytes(),
            "  error: Internal error: group level out of step\r\n"
            "    CreateCrObject for Report object: rptA.GroupLevel0\r\n");
}

struct SkipCase {
  const char* name;
  bool inRun;        // an InternalErrorScope is set
  bool operationError;  // the step throws an OperationError, else std::logic_error
  // Whether the exception is expected to leave RunSkippingFailure.
  bool thrownOn;
  const char* log;
  // Test titles show the case by its name.
  friend void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }
};

class SkippingFailure : public Dispatch, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippingFailure, PassesOverOnlyOperationErrorsSilently) {
  const SkipCase& c = GetParam();
  // Optional, so that the scope exists only in the cases within a run and then lasts until the
  // test ends.
  std::optional<InternalErrorScope> run;
  if (c.inRun) run.emplace(ctx);
  auto step = [&] {
    if (c.operationError) throw designer::DesignerError(designer::designer_errnum::kInvalidArgument, u"refused");
    throw std::logic_error("bug");
  };
  // Starts as true, so that a false seen later must have come from RunSkippingFailure. When the
  // step's exception is thrown on, nothing is assigned and the value says nothing.
  bool succeeded = true, thrown = false;
  try {
    succeeded = RunSkippingFailure(step);
  } catch (const std::logic_error&) {
    thrown = true;
  }
  EXPECT_EQ(thrown, c.thrownOn);
  if (!thrown) {
    EXPECT_FALSE(succeeded);
  }
  EXPECT_EQ(fixture.LogBytes(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkippingFailure,
    ::testing::Values(SkipCase{"OperationErrorInARun", true, true, false, ""},
                      SkipCase{"OperationErrorOutsideARun", false, true, false, ""},
                      SkipCase{"ProgrammingErrorInARun", true, false, false,
                               "  internal error: bug (a step passed over)\r\n"},
                      SkipCase{"ProgrammingErrorOutsideARun", false, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
