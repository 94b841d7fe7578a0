#include "converter/platform/UiMode.h"

#include <cstdlib>
#include <string_view>

namespace velmora {

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// A Qt platform plugin that draws without a display server.
bool namesDisplaylessPlatform(std::string_view platform) {
  platform = platform.substr(0, platform.find(':'));
  return !platform.empty() && platform != "xcb" && !platform.starts_with("wayland");
}

}  // namespace

bool DisplayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

UiMode ChooseUiMode(bool builtWithQt) {
  const char* forced = std::getenv("VELMORA_UI");
  if (forced != nullptr && std::string_view(forced) == "console") return UiMode::Console;
  if (!builtWithQt) return UiMode::Console;
  if (DisplayAvailable()) return UiMode::Window;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa != nullptr && namesDisplaylessPlatform(qpa)) return UiMode::Window;
  return UiMode::Console;
}

}  // namespace velmora
