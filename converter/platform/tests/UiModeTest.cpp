#include "converter/platform/UiMode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace velmora {
namespace {

struct ModeCase {
  const char* name;
  const char* velmoraUi;
  const char* display;
  const char* waylandDisplay;
  const char* qpa;
  bool builtWithQt;
  UiMode expected;
};

void setOrUnset(const char* name, const char* value) {
  if (value == nullptr)
    ::unsetenv(name);
  else
    ::setenv(name, value, 1);
}

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeChoice : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, FollowsTheEnvironment) {
  const ModeCase& c = GetParam();
  setOrUnset("VELMORA_UI", c.velmoraUi);
  setOrUnset("DISPLAY", c.display);
  setOrUnset("WAYLAND_DISPLAY", c.waylandDisplay);
  setOrUnset("QT_QPA_PLATFORM", c.qpa);
  EXPECT_EQ(ChooseUiMode(c.builtWithQt), c.expected);
}

constexpr auto W = UiMode::Window;
constexpr auto C = UiMode::Console;

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeChoice,
    ::testing::Values(ModeCase{"X11Display", nullptr, ":0", nullptr, nullptr, true, W},
                      ModeCase{"WaylandDisplay", nullptr, nullptr, "wayland-0", nullptr, true, W},
                      ModeCase{"ForcedConsole", "console", ":0", nullptr, nullptr, true, C},
                      ModeCase{"BuiltWithoutQt", nullptr, ":0", nullptr, nullptr, false, C},
                      ModeCase{"NoDisplay", nullptr, nullptr, nullptr, nullptr, true, C},
                      ModeCase{"EmptyDisplay", nullptr, "", "", nullptr, true, C},
                      ModeCase{"Offscreen", nullptr, nullptr, nullptr, "offscreen", true, W},
                      ModeCase{"XcbWithoutDisplay", nullptr, nullptr, nullptr, "xcb", true, C},
                      ModeCase{"WaylandPluginWithoutDisplay", nullptr, nullptr, nullptr, "wayland-egl", true, C},
                      ModeCase{"OffscreenButForcedConsole", "console", nullptr, nullptr, "offscreen", true, C}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
