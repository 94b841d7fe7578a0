// Fonts of text objects as the page layout draws them.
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

#include "designer/DesignerFont.h"
#include "pages/Notes.h"

namespace velmora::pages {

class FontResolver {
 public:
  explicit FontResolver(Notes& notes) : notes_(notes) {}
  // The QFont that draws font. The first use of a missing family adds the note.
  const QFont& Resolve(const designer::DesignerFont& font);
  // The installed family fontconfig picks for name (name itself when installed).
  static std::string MatchFamily(const std::string& name);

 private:
  std::string family(const std::string& requested);
  Notes& notes_;
  std::map<std::string, std::string> families_;
  std::map<std::tuple<std::u16string, double, int, bool, bool>, QFont> fonts_;
};

}  // namespace velmora::pages
