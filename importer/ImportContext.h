// What the parts of one report's import share: the report being written and
// its summary, the report's default blocks, how a property is resolved, and
// the helpers that put values into layout blocks.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "importer/AccessDefaults.h"
#include "importer/ExportSyntax.h"
#include "importer/ReportImport.h"

namespace velmora::importer {

// The whole-number part of an export's number ("75.0" -> 75); false when the
// text is no number.
bool ParseLong(std::string_view text, long long& value);

// Blanks (spaces, tabs) would cut a name on a "Begin" line into tokens, and
// a double quote would join the tokens after it: both become "_".
std::string NameWithoutBlanks(std::string name);

// A name usable as a file name: letters, digits, "-", "_" and non-ASCII
// characters kept, the rest "_".
std::string FileSafe(const std::string& name);

std::string LowerAscii(std::string s);

// A property of one control, section or level: its own line, else the
// report's default block of its kind, else Access's built-in default.
class PropertyResolver {
 public:
  PropertyResolver(const ExportBlock& own, const ExportBlock* defaults, std::string kind, bool modern)
      : own_(own), defaults_(defaults), kind_(std::move(kind)), modern_(modern) {}

  const ExportValue* Value(std::string_view name) const {
    if (const ExportProperty* p = own_.Find(name)) return &p->value;
    if (defaults_ != nullptr) {
      if (const ExportProperty* p = defaults_->Find(name)) return &p->value;
    }
    return nullptr;
  }
  bool Has(std::string_view name) const { return Value(name) != nullptr; }
  bool HasOwn(std::string_view name) const { return own_.Find(name) != nullptr; }

  std::string Text(std::string_view name) const {
    const ExportValue* v = Value(name);
    if (v == nullptr) return BuiltInDefault(kind_, name, modern_);
    if (v->kind == ExportValue::Kind::NotDefault) return BuiltInFlag(kind_, name) ? "0" : "-1";
    return v->text;
  }
  long long Number(std::string_view name) const {
    long long n = 0;
    if (!ParseLong(Text(name), n)) ParseLong(BuiltInDefault(kind_, name, modern_), n);
    return n;
  }
  bool Flag(std::string_view name) const {
    const ExportValue* v = Value(name);
    if (v == nullptr) return BuiltInFlag(kind_, name);
    if (v->kind == ExportValue::Kind::NotDefault) return !BuiltInFlag(kind_, name);
    if (EqualsAsciiIgnoreCase(v->text, "True") || EqualsAsciiIgnoreCase(v->text, "Yes")) return true;
    long long n = 0;
    return ParseLong(v->text, n) && n != 0;
  }
  const std::string& kind() const { return kind_; }

 private:
  const ExportBlock& own_;
  const ExportBlock* defaults_;
  std::string kind_;
  bool modern_;
};

class ImportContext {
 public:
  ImportContext(ImportedReport& report, bool modernExport) : out(report), modern(modernExport) {}

  ImportedReport& out;
  const bool modern;  // Version 20 or later
  std::map<std::string, const ExportBlock*> defaults;  // default blocks by kind in lower case
  std::set<std::string> usedNames;                     // control names given, lower case
  std::set<std::string> pictureNames;                  // picture files written, lower case

  const ExportBlock* DefaultsOf(const std::string& kind) const;
  PropertyResolver For(const ExportBlock& block) const;

  void Changed(std::string what) { out.summary.changed.push_back(std::move(what)); }
  void Note(std::string what) { out.summary.notes.push_back(std::move(what)); }

  // A text value for the layout: quoted; a line break, which a layout line
  // cannot hold, becomes a blank (CR LF counts as one break) and is listed.
  void AddText(LayoutBlock& block, const std::string& property, const std::string& value);
  static void AddNumber(LayoutBlock& block, const std::string& property, const std::string& value);
  static void AddFlag(LayoutBlock& block, const std::string& property, bool value);
  // A colour, negative ones resolved (see ResolveColour) and listed.
  void AddColour(LayoutBlock& block, const PropertyResolver& r, const std::string& property);
  static void AddInteger(LayoutBlock& block, const PropertyResolver& r, const std::string& property);
  // The bytes of a "Name = Begin" hex value of block; nullptr when it has none.
  static const std::string* Blob(const ExportBlock& block, std::string_view name);
};

}  // namespace velmora::importer
