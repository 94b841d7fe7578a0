// The order of the report list: subreports first, cycles reported and broken.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "importer/ReportOrder.h"

namespace velmora::importer {
namespace {

// One row of the table: a list of reports goes through OrderReports, and the returned indices,
// turned back into names, must match the expected order exactly.
struct OrderCase {
  // Also serves as the test's name suffix, so it must be unique and use only ASCII letters, digits
  // and underscores.
  const char* name;
  std::vector<ReportNode> nodes;
  std::vector<std::string> order;
  // Expected number of cycle messages; an unknown subreport adds none.
  std::size_t messages;
  // Test titles show the case by its name.
  friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Order, PutsEverySubreportBeforeItsEmbedders) {
  const ReportOrder result = OrderReports(GetParam().nodes);
  std::vector<std::string> names;
  // The result holds positions in the input list, not names.
  for (std::size_t i : result.order) names.push_back(GetParam().nodes[i].name);
  EXPECT_EQ(names, GetParam().order);
  EXPECT_EQ(result.messages.size(), GetParam().messages);
  for (const std::string& m : result.messages) EXPECT_NE(m.find("cycle"), std::string::npos) << m;
}

// In CycleWithTail the walk goes x, a, b, c; c's link back to a is dropped, d is still placed
// first, and the rest unwinds as c, b, a, x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Order,
    ::testing::Values(
        OrderCase{"Independent", {{"a", {}}, {"b", {}}, {"c", {}}}, {"a", "b", "c"}, 0},
        OrderCase{"Chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, {"c", "b", "a"}, 0},
        OrderCase{"Diamond", {{"top", {"l", "r"}}, {"l", {"base"}}, {"r", {"base"}}, {"base", {}}},
                  {"base", "l", "r", "top"}, 0},
        OrderCase{"IgnoresCaseAndBlanks", {{"Main", {"SOUS ÉTAT"}}, {"SOUS_ÉTAT", {}}}, {"SOUS_ÉTAT", "Main"}, 0},
        OrderCase{"UnknownSubreport", {{"a", {"elsewhere"}}, {"b", {}}}, {"a", "b"}, 0},
        OrderCase{"TwoCycle", {{"a", {"b"}}, {"b", {"a"}}}, {"b", "a"}, 1},
        OrderCase{"SelfEmbedding", {{"a", {"a"}}}, {"a"}, 1},
        OrderCase{"CycleWithTail", {{"x", {"a"}}, {"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}},
                  {"d", "c", "b", "a", "x"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Order, CycleMessageNamesTheReports) {
  const ReportOrder result = OrderReports({{"a", {"b"}}, {"b", {"a"}}});
  // Stops here on a wrong count, since the next line indexes the first message.
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(result.messages[0], "subreport cycle a -> b -> a: broken where b embeds a (a is listed after it)");
}

TEST(Order, DeepChainsDoNotExhaustTheStack) {
  std::vector<ReportNode> nodes;
  // The last report, r99999, embeds r100000, which is not in the list, so it counts as having no
  // subreports and comes first.
  for (int i = 0; i < 100000; ++i) nodes.push_back({"r" + std::to_string(i), {"r" + std::to_string(i + 1)}});
  const ReportOrder result = OrderReports(nodes);
  ASSERT_EQ(result.order.size(), nodes.size());
  EXPECT_EQ(result.order.front(), nodes.size() - 1);
}

}  // namespace
}  // namespace velmora::importer
