#include "converter/platform/IniSettings.h"

#include <sys/stat.h>

#include <cstdlib>

#include "converter/platform/FileAccess.h"

namespace velmora {

namespace {

bool isIniBlank(char16_t c) { return c == u' ' || c == u'\t'; }

Text trimBlanks(TextView text) {
  std::size_t first = 0, last = text.size();
  while (first < last && isIniBlank(text[first])) ++first;
  while (last > first && isIniBlank(text[last - 1])) --last;
  return Text(text.substr(first, last - first));
}

Text unquotePair(const Text& value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> SettingsFileCandidates() {
  std::vector<std::string> candidates;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    candidates.push_back(std::string(xdg) + "/Calverin.ini");
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    candidates.push_back(std::string(home) + "/.config/Calverin.ini");
  }
  candidates.push_back("/etc/Calverin.ini");
  return candidates;
}

Text ReadIniSetting(const std::string& path, const Text& section, const Text& key,
                    const Text& defaultValue) {
  Text content;
  try {
    content = ReadInputFile(fromUtf8(path));
  } catch (const std::exception&) {
    return defaultValue;
  }

  bool inSection = false;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find_first_of(u"\r\n", start);
    if (end == Text::npos) end = content.size();
    const Text line = trimBlanks(TextView(content).substr(start, end - start));
    start = end + 1;

    if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      const std::size_t close = line.find(u']');
      const Text name = trimBlanks(TextView(line).substr(1, close == Text::npos ? Text::npos : close - 1));
      inSection = equalsIgnoreCase(name, section);
      continue;
    }
    if (!inSection) continue;
    const std::size_t equals = line.find(u'=');
    if (equals == Text::npos) continue;
    if (!equalsIgnoreCase(trimBlanks(TextView(line).substr(0, equals)), key)) continue;
    Text value = unquotePair(trimBlanks(TextView(line).substr(equals + 1)));
    if (value.size() > kMaxSettingLength) value.resize(kMaxSettingLength);
    return value;
  }
  return defaultValue;
}

Text GetIniSetting(const Text& section, const Text& key, const Text& defaultValue) {
  for (const std::string& candidate : SettingsFileCandidates()) {
    if (fileExists(candidate)) return ReadIniSetting(candidate, section, key, defaultValue);
  }
  return defaultValue;
}

}  // namespace velmora
