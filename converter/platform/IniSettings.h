// The settings file "Calverin.ini": an INI file of [sections] and
// key=value lines, read the way the Windows profile functions read it.
#pragma once

#include <string>
#include <vector>

#include "base/Text.h"

namespace velmora {

// Longest value returned; longer values are cut (the 256-character buffer
// of the profile functions, less its terminator).
constexpr std::size_t kMaxSettingLength = 255;

// The places searched for Calverin.ini, in order: $XDG_CONFIG_HOME (when
// set and absolute, else ~/.config), then /etc. The first file that exists
// is the settings file.
std::vector<std::string> SettingsFileCandidates();

// Value of key in section of the INI file at path, or defaultValue when the
// file, the section or the key is missing. Sections and keys compare without
// regard to case; the first matching key of the first matching section wins.
// Blanks around keys and values are dropped, as is one pair of matching
// quotes around a value; lines starting with ";" or "#" are comments. The
// value is cut to kMaxSettingLength code units. Never throws.
Text ReadIniSetting(const std::string& path, const Text& section, const Text& key,
                    const Text& defaultValue);

// Value of key in section of Calverin.ini (see SettingsFileCandidates), or
// defaultValue.
Text GetIniSetting(const Text& section, const Text& key, const Text& defaultValue);

}  // namespace velmora
