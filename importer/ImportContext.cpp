#include "importer/ImportContext.h"

#include <cctype>
#include <charconv>

namespace velmora::importer {

bool ParseLong(std::string_view text, long long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  if (whole.empty()) return false;
  if (whole.front() == '+') whole.remove_prefix(1);
  const auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
  return ec == std::errc() && end == whole.data() + whole.size();
}

std::string NameWithoutBlanks(std::string name) {
  for (char& c : name) {
    if (static_cast<unsigned char>(c) <= 32 || c == '"') c = '_';
  }
  return name;
}

std::string FileSafe(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) safe.push_back(std::isalnum(c) || c == '-' || c == '_' || c >= 0x80 ? char(c) : '_');
  return safe.empty() ? "picture" : safe;
}

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A property of one control or section: its own line, else the report's

const ExportBlock* ImportContext::DefaultsOf(const std::string& kind) const {
  const auto it = defaults.find(LowerAscii(kind));
  return it == defaults.end() ? nullptr : it->second;
}

PropertyResolver ImportContext::For(const ExportBlock& block) const {
  return PropertyResolver(block, DefaultsOf(block.kind), block.kind, modern);
}

void ImportContext::AddText(LayoutBlock& block, const std::string& property, const std::string& value) {
  std::string text;
  text.reserve(value.size());
  int breaks = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      ++breaks;
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      text.push_back(' ');
    } else {
      text.push_back(c);
    }
  }
  if (breaks > 0) {
    Changed(block.name + "." + property + ": " + std::to_string(breaks) + " line break" + (breaks > 1 ? "s" : "") +
            " became blank" + (breaks > 1 ? "s" : ""));
  }
  block.properties.push_back({property, text, true});
}
void ImportContext::AddNumber(LayoutBlock& block, const std::string& property, const std::string& value) {
  block.properties.push_back({property, value, false});
}
void ImportContext::AddFlag(LayoutBlock& block, const std::string& property, bool value) {
  AddNumber(block, property, value ? "-1" : "0");
}
void ImportContext::AddColour(LayoutBlock& block, const PropertyResolver& r, const std::string& property) {
  long long value = 0, rgb = 0;
  if (!ParseLong(r.Text(property), value)) value = 0;
  if (!ResolveColour(value, rgb)) {
    ParseLong(BuiltInDefault(r.kind(), property, modern), rgb);
    Changed(block.name + "." + property + ": colour " + std::to_string(value) + " (no fixed RGB value) became " +
            std::to_string(rgb));
  } else if (value < 0) {
    Changed(block.name + "." + property + ": system colour " + std::to_string(value) + " became " +
            std::to_string(rgb));
  }
  AddNumber(block, property, std::to_string(rgb));
}
void ImportContext::AddInteger(LayoutBlock& block, const PropertyResolver& r, const std::string& property) {
  AddNumber(block, property, std::to_string(r.Number(property)));
}

const std::string* ImportContext::Blob(const ExportBlock& block, std::string_view name) {
  const ExportProperty* p = block.Find(name);
  return p != nullptr && p->value.kind == ExportValue::Kind::Structure ? &p->value.bytes : nullptr;
}

}  // namespace velmora::importer
