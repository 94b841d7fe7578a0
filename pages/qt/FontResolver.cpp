#include "pages/qt/FontResolver.h"

#include <cmath>

#include <fontconfig/fontconfig.h>

#include <QStringList>

#include "base/Text.h"

namespace velmora::pages {

namespace {
bool sameFamily(const std::string& a, const std::string& b) {
  return equalsIgnoreCase(fromUtf8(a), fromUtf8(b));
}

// The fonts Windows reports name most, and what prints them here when they
// are not installed. Calibri, Cambria, Arial, Times New Roman and Courier
// New have metric-compatible stand-ins (every character as wide as in the
// original), so lines break and text fits as in Access. Tahoma, Verdana and
// Segoe UI have none: Verdana takes DejaVu Sans (Bitstream Vera's design,
// drawn to Verdana's wide proportions), Tahoma, Verdana's narrow sibling,
// takes Liberation Sans (Arial's widths, within a few percent of Tahoma's),
// and Segoe UI takes Noto Sans (a humanist sans of Segoe's widths).
struct StandIn {
  const char* requested;
  const char* standIn;
};
constexpr StandIn kStandIns[] = {
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "Noto Sans"},
};

bool isTrueType(FcPattern* font) {
  FcChar8* format = nullptr;
  return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::string(reinterpret_cast<const char*>(format)) == "TrueType";
}

// Code points of text (UTF-16, surrogate pairs joined).
std::vector<char32_t> codePoints(const Text& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

// Characters every font is asked to print but none needs a glyph for.
bool needsNoGlyph(char32_t c) { return c < 0x21 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F); }

}  // namespace

FontResolver::~FontResolver() {
  for (auto& [key, charset] : charsets_)
    if (charset != nullptr) FcCharSetDestroy(static_cast<FcCharSet*>(charset));
}

std::string FontResolver::StandInFor(const std::string& name) {
  for (const StandIn& row : kStandIns)
    if (sameFamily(row.requested, name)) return row.standIn;
  return "";
}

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
      if (!isTrueType(fonts->fonts[f])) continue;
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
  std::string chosen = MatchFamily(name);
  if (!sameFamily(chosen, name)) {
    const std::string standIn = StandInFor(name);
    if (!standIn.empty() && sameFamily(MatchFamily(standIn), standIn)) chosen = standIn;
    notes_.Once("font \"" + name + "\" is not installed; \"" + chosen + "\" stands in for it");
  }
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

const QFont& FontResolver::Resolve(const FontSpec& font, const Text& text) {
  // Most text is ASCII, which every text font has: no lookup for it.
  bool plain = true;
  for (const char16_t c : text) plain = plain && c < 0x7F;
  if (plain) return Resolve(font);
  const std::string family = toUtf8(font.family);
  const void* own = Charset(family, font.italic);
  std::vector<std::string> fallbacks;
  for (const char32_t c : codePoints(text)) {
    if (needsNoGlyph(c) || (own != nullptr && FcCharSetHasChar(static_cast<const FcCharSet*>(own), c))) continue;
    bool known = false;
    for (const std::string& f : fallbacks) known = known || Covers(f, font.italic, c);
    if (known) continue;
    const std::string& other = FamilyWithGlyph(c, font.italic);
    if (other.empty() || sameFamily(other, family)) continue;
    fallbacks.push_back(other);
    notes_.Once("font \"" + family + "\" has no glyphs for some characters; \"" + other + "\" prints them");
  }
  if (fallbacks.empty()) return Resolve(font);
  std::string key = family + '\x1f' + std::to_string(font.points) + '\x1f' + std::to_string(font.weight) + '\x1f' +
                    char('0' + font.italic) + char('0' + font.underline) + char('0' + font.strikeout);
  for (const std::string& f : fallbacks) key += '\x1f' + f;
  auto it = withFallbacks_.find(key);
  if (it != withFallbacks_.end()) return it->second;
  QFont q = Resolve(font);
  QStringList families{QString::fromStdU16String(font.family)};
  for (const std::string& f : fallbacks) families << QString::fromStdString(f);
  q.setFamilies(families);
  return withFallbacks_.emplace(std::move(key), q).first->second;
}

bool FontResolver::Covers(const std::string& family, bool italic, char32_t c) {
  const void* charset = Charset(family, italic);
  return charset != nullptr && FcCharSetHasChar(static_cast<const FcCharSet*>(charset), c);
}

const void* FontResolver::Charset(const std::string& family, bool italic) {
  const auto key = std::make_pair(family, italic);
  auto it = charsets_.find(key);
  if (it == charsets_.end()) {
    FcCharSet* charset = nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &outcome)) {
      FcCharSet* found = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &found) == FcResultMatch) charset = FcCharSetCopy(found);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    it = charsets_.emplace(key, charset).first;
  }
  return it->second;
}

const std::string& FontResolver::FamilyWithGlyph(char32_t c, bool italic) {
  const auto key = std::make_pair(c, italic);
  auto it = glyphFamilies_.find(key);
  if (it != glyphFamilies_.end()) return it->second;
  std::string chosen;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  // The best fonts first; the first family whose face for this style has
  // the glyph (a family without an italic face is slanted from its upright
  // one, which has it). TrueType fonts first, whose text the PDF keeps
  // selectable; then any other (CJK fonts are OpenType with CFF outlines).
  if (FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &outcome)) {
    for (const bool trueTypeOnly : {true, false}) {
      for (int f = 0; f < fonts->nfont && chosen.empty(); ++f) {
        FcCharSet* has = nullptr;
        FcChar8* family = nullptr;
        FcBool scalable = FcFalse;
        if ((trueTypeOnly && !isTrueType(fonts->fonts[f])) ||
            FcPatternGetBool(fonts->fonts[f], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable ||
            FcPatternGetCharSet(fonts->fonts[f], FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, c) || FcPatternGetString(fonts->fonts[f], FC_FAMILY, 0, &family) != FcResultMatch)
          continue;
        const std::string candidate = reinterpret_cast<const char*>(family);
        if (Covers(candidate, italic, c)) chosen = candidate;
      }
    }
    FcFontSetDestroy(fonts);
  }
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return glyphFamilies_.emplace(key, std::move(chosen)).first->second;
}

}  // namespace velmora::pages
