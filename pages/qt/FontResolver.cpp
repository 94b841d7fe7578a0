#include "pages/qt/FontResolver.h"

#include <cmath>

#include <fontconfig/fontconfig.h>

#include "base/Text.h"

namespace velmora::pages {

namespace {
bool sameFamily(const std::string& a, const std::string& b) {
  return equalsIgnoreCase(fromUtf8(a), fromUtf8(b));
}
}  // namespace

std::string FontResolver::MatchFamily(const std::string& name) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return name;
  std::string result = name;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  // fontconfig's fonts for the name, best first. The first TrueType font is
  // taken: the PDF writer embeds TrueType outlines and keeps their text
  // selectable. A font may carry several family names (localised ones); the
  // requested name among them counts as installed.
  if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &outcome)) {
    std::string best;
    for (int f = 0; f < fonts->nfont && best.empty(); ++f) {
      FcChar8* format = nullptr;
      if (FcPatternGetString(fonts->fonts[f], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
          std::string(reinterpret_cast<const char*>(format)) != "TrueType")
        continue;
      FcChar8* family = nullptr;
      for (int i = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string candidate = reinterpret_cast<const char*>(family);
        if (i == 0) best = candidate;
        if (sameFamily(candidate, name)) best = name;
      }
    }
    if (!best.empty()) result = best;
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return result;
}

const Text& FontResolver::Family(const Text& requested) {
  auto it = families_.find(requested);
  if (it != families_.end()) return it->second;
  const std::string name = toUtf8(requested);
  const std::string chosen = MatchFamily(name);
  if (!sameFamily(chosen, name))
    notes_.Once("font \"" + name + "\" is not installed; \"" + chosen + "\" stands in for it");
  return families_.emplace(requested, fromUtf8(chosen)).first->second;
}

const QFont& FontResolver::Resolve(const FontSpec& font) {
  auto it = fonts_.find(font);
  if (it != fonts_.end()) return it->second;
  QFont q(QString::fromStdU16String(font.family));
  // Twips as pixels: the painter maps twips to the device.
  q.setPixelSize(std::max(1, int(std::lround(font.points * 20.0))));
  q.setWeight(QFont::Weight(font.weight));
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  if (font.strikeout) q.setStrikeOut(true);
  // Unhinted outlines keep text metrics the same at every resolution.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(true);
  return fonts_.emplace(font, q).first->second;
}

}  // namespace velmora::pages
