// Choice between the window (Qt) and the console form of the platform.
#pragma once

namespace velmora {

enum class UiMode { Window, Console };

// Console when VELMORA_UI is "console", when the program was built without
// Qt, or when no display can be used: no DISPLAY and no WAYLAND_DISPLAY,
// unless QT_QPA_PLATFORM names a platform that needs none (offscreen,
// minimal, vnc, ...). Otherwise Window.
UiMode ChooseUiMode(bool builtWithQt);

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool DisplayAvailable();

}  // namespace velmora
