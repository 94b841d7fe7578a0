// Fonts of text runs as the Qt targets draw them.
//
// A font name is looked up through fontconfig: a family that is installed is
// used as it is. A missing family that Windows reports use has a stand-in
// chosen here (kStandIns in FontResolver.cpp: the metric-compatible ones
// where they exist, so a line breaks where Access breaks it); any other
// missing family takes fontconfig's choice for that name (its aliases and
// defaults). A character that the family printing a run lacks (Arabic,
// Hebrew, CJK, Cyrillic, Greek in a Latin font) is drawn from another
// installed font that has it, in the run's style where one has that style.
// Each substitution is one note of the run. Sizes are pixel sizes in twips,
// so a font scales with the painter's twips-to-device transform and lays out
// alike on PDF, PNG and the printer.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <QFont>

#include "base/Text.h"
#include "pages/DisplayList.h"
#include "pages/Notes.h"

namespace velmora::pages {

class FontResolver {
 public:
  explicit FontResolver(Notes& notes) : notes_(notes) {}
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // The installed family that prints requested. The first use of a missing family adds the note.
  const Text& Family(const Text& requested);
  // The QFont that draws font, whose family is installed (from Family).
  const QFont& Resolve(const FontSpec& font);
  // The QFont that draws text in font: font's family first, then a family
  // for the characters it lacks (noted once per pair of families).
  const QFont& Resolve(const FontSpec& font, const Text& text);
  // The installed family fontconfig picks for name (name itself when installed).
  static std::string MatchFamily(const std::string& name);
  // The stand-in this program chooses for a family Windows has (Calibri:
  // Carlito, ...); "" for a family it has none for.
  static std::string StandInFor(const std::string& name);

 private:
  // Orders fonts by every field, so a lookup needs no copy of the family.
  struct FontOrder {
    bool operator()(const FontSpec& a, const FontSpec& b) const {
      return std::tie(a.family, a.points, a.weight, a.italic, a.underline, a.strikeout) <
             std::tie(b.family, b.points, b.weight, b.italic, b.underline, b.strikeout);
    }
  };
  // Whether the face of the installed family that prints italic (or
  // upright) text has a glyph for c.
  bool Covers(const std::string& family, bool italic, char32_t c);
  // The characters (an FcCharSet) of that face; nullptr when fontconfig finds none.
  const void* Charset(const std::string& family, bool italic);
  // An installed family whose face for italic (or upright) text has a glyph
  // for c; "" when no installed font has it.
  const std::string& FamilyWithGlyph(char32_t c, bool italic);

  Notes& notes_;
  std::map<Text, Text> families_;
  std::map<FontSpec, QFont, FontOrder> fonts_;
  // By the font's fields and its fallback families, joined.
  std::map<std::string, QFont> withFallbacks_;
  // The characters (FcCharSet*) of each family's face for italic or upright text.
  std::map<std::pair<std::string, bool>, void*> charsets_;
  std::map<std::pair<char32_t, bool>, std::string> glyphFamilies_;
};

}  // namespace velmora::pages
