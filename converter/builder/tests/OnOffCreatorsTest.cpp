// Check boxes, option buttons and toggle buttons: a field object showing its
// source (in an option group, whether the group's source equals the
// control's OptionValue) as the control.
#include <gtest/gtest.h>

#include "converter/builder/ControlCreators.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::FakeFieldObject;
using testing::FakeTextObject;
using testing::Props;

class OnOffCreatorsTest : public BuilderFixture, public ::testing::Test {
 protected:
  testing::FakeSection& Detail() { return report->Section("D"); }
  // One creator serves all three kinds and tells them apart by the Type property, so each block
  // below has to carry one.
  void Create(const PropertySet& block) { CreateCrOnOffControl(ctx, block, report, &Detail()); }
};

struct KindCase {
  const char* type;
  std::int32_t showAs;  // Access's ControlType
};
// GoogleTest finds this overload through the namespace of KindCase and prints the control type in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.type; }

class OnOffKinds : public OnOffCreatorsTest, public ::testing::WithParamInterface<KindCase> {};

// Runs once for each kind. The space in "chk Paid" is dropped from the object's name, and the
// position and size are taken over unchanged.
TEST_P(OnOffKinds, ShowTheFieldAsTheControl) {
  Create(Props({{"Name", "chk Paid"}, {"Type", GetParam().type}, {"ControlSource", "OrderID"}, {"Left", "100"},
                {"Top", "50"}, {"Width", "260"}, {"Height", "240"}, {"BorderColor", "255"}}));
  ASSERT_GE(Detail().ObjectCount(), 1u);
  auto& o = Detail().Object<FakeFieldObject>(0);
  EXPECT_EQ(o.field.ReferenceText(), u"{Orders.OrderID}");
  EXPECT_EQ(o.name, u"chkPaid");
  EXPECT_EQ((std::array{o.left, o.top, o.width, o.height}), (std::array{100, 50, 260, 240}));
  // Compares the whole map, so it also proves that a block without TripleState writes no such
  // setting.
  EXPECT_EQ(o.textSettings, (std::map<std::string, std::int32_t>{{"showAs", GetParam().showAs}}));
  EXPECT_EQ(o.borderColor, 255);
  EXPECT_EQ(Log(), "");
}

// The last argument names each test after its control type. GoogleTest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, OnOffKinds,
                         ::testing::Values(KindCase{"CheckBox", 106}, KindCase{"OptionButton", 105},
                                           KindCase{"ToggleButton", 122}),
                         [](const auto& info) { return std::string(info.param.type); });

// With an OptionValue the control shows a comparison, not the field itself, so each block adds a
// formula. An expression as source is put in brackets first: "=[OrderID]+1" with the value -1
// becomes ({Orders.OrderID}+1)=-1, which compares the whole sum.
TEST_F(OnOffCreatorsTest, InAGroupComparesTheGroupsSourceWithItsOptionValue) {
  Create(Props({{"Name", "optAir"}, {"Type", "OptionButton"}, {"ControlSource", "OrderID"}, {"OptionValue", "2"}}));
  Create(Props({{"Name", "optSea"}, {"Type", "OptionButton"}, {"ControlSource", "=[OrderID]+1"},
                {"OptionValue", "-1"}}));
  ASSERT_EQ(report->formulas.formulas.size(), 2u);
  // The field object must refer to the new formula, not to the database field OrderID.
  EXPECT_EQ(Detail().Object<FakeFieldObject>(0).field.Name(), report->formulas.formulas[0]->Name());
  EXPECT_EQ(report->formulas.formulas[0]->FormulaText(), u"formula={Orders.OrderID}=2");
  EXPECT_EQ(report->formulas.formulas[1]->FormulaText(), u"formula=({Orders.OrderID}+1)=-1");
  EXPECT_EQ(Log(), "");
}

TEST_F(OnOffCreatorsTest, TripleStateIsKept) {
  Create(Props({{"Name", "chk"}, {"Type", "CheckBox"}, {"ControlSource", "OrderID"}, {"TripleState", "-1"}}));
  ASSERT_EQ(Detail().ObjectCount(), 1u);
  // The block's -1 for true is stored as 1.
  EXPECT_EQ(Detail().Object<FakeFieldObject>(0).textSettings.at("tripleState"), 1);
}

TEST_F(OnOffCreatorsTest, AToggleButtonsCaptionLiesOverIt) {
  Create(Props({{"Name", "tglRush"}, {"Type", "ToggleButton"}, {"ControlSource", "OrderID"}, {"Caption", "Rush"},
                {"Left", "100"}, {"Width", "1000"}, {"Height", "400"}}));
  ASSERT_EQ(Detail().ObjectCount(), 2u);
  // The caption is a text object of its own. It is added after the field object, with the same
  // left edge and size, so that it lies on top of the button.
  auto& caption = Detail().Object<FakeTextObject>(1);
  EXPECT_EQ(caption.text, u"Rush");
  EXPECT_EQ(caption.alignment, 2);
  EXPECT_EQ((std::array{caption.left, caption.width, caption.height}), (std::array{100, 1000, 400}));
}

// A control without a source and a hidden one are skipped without a message, since nothing is
// wrong with them. A source that names no known field is an error and is logged with the control's
// name.
TEST_F(OnOffCreatorsTest, UnboundOrHiddenCreatesNothingAndAnUnknownFieldLogs) {
  Create(Props({{"Name", "chkLoose"}, {"Type", "CheckBox"}}));
  Create(Props({{"Name", "chkHidden"}, {"Type", "CheckBox"}, {"ControlSource", "OrderID"}, {"Visible", "0"}}));
  // Checked before the third block is created, so that its error cannot hide a message from the
  // first two.
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(), "");
  Create(Props({{"Name", "chkGone"}, {"Type", "CheckBox"}, {"ControlSource", "Gone"}}));
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(),
            "  error: unknown field: Gone\r\n"
            "    CreateCrOnOffControl( chkGone ) for Report object: rptOrders.chkGone\r\n");
}

}  // namespace
}  // namespace velmora
