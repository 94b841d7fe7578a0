// Fonts of text runs as the Qt targets draw them.
//
// A font name is looked up through fontconfig: a family that is installed is
// used as it is; otherwise fontconfig's choice for that name (its aliases and
// defaults, for instance Liberation Sans for Arial, else DejaVu Sans) stands
// in, and a note says so once per run. Sizes are pixel sizes in twips, so a
// font scales with the painter's twips-to-device transform and lays out
// alike on PDF, PNG and the printer.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include <QFont>

#include "base/Text.h"
#include "pages/DisplayList.h"
#include "pages/Notes.h"

namespace velmora::pages {

class FontResolver {
 public:
  explicit FontResolver(Notes& notes) : notes_(notes) {}
  // The installed family that prints requested. The first use of a missing family adds the note.
  const Text& Family(const Text& requested);
  // The QFont that draws font, whose family is installed (from Family).
  const QFont& Resolve(const FontSpec& font);
  // The installed family fontconfig picks for name (name itself when installed).
  static std::string MatchFamily(const std::string& name);

 private:
  // Orders fonts by every field, so a lookup needs no copy of the family.
  struct FontOrder {
    bool operator()(const FontSpec& a, const FontSpec& b) const {
      return std::tie(a.family, a.points, a.weight, a.italic, a.underline, a.strikeout) <
             std::tie(b.family, b.points, b.weight, b.italic, b.underline, b.strikeout);
    }
  };
  Notes& notes_;
  std::map<Text, Text> families_;
  std::map<FontSpec, QFont, FontOrder> fonts_;
};

}  // namespace velmora::pages
