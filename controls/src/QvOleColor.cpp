#include "QvMultiColumn/QvOleColor.h"

#include "QvMultiColumn/QvError.h"

namespace velmora {

namespace {

QPalette::ColorRole roleOfSystemColour(std::uint32_t index) {
  switch (index) {
    case 0: return QPalette::Mid;              // scroll bar
    case 1: return QPalette::Dark;             // desktop
    case 2: return QPalette::Highlight;        // active caption
    case 3: return QPalette::Mid;              // inactive caption
    case 4: return QPalette::Button;           // menu
    case 5: return QPalette::Base;             // window background
    case 6: return QPalette::Shadow;           // window frame
    case 7: return QPalette::ButtonText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // caption text
    case 10: case 11: return QPalette::Mid;    // borders
    case 12: return QPalette::Dark;            // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // button face
    case 16: return QPalette::Dark;            // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 19: return QPalette::WindowText;      // inactive caption text
    case 20: return QPalette::Light;           // button highlight
    case 21: return QPalette::Shadow;          // 3-D dark shadow
    case 22: return QPalette::Midlight;        // 3-D light
    case 23: return QPalette::ToolTipText;
    default: return QPalette::ToolTipBase;     // 24, tool tip background
  }
}

}  // namespace

QColor OleColorToQColor(std::uint32_t ole, const QPalette& palette) {
  if (ole & 0x80000000u) {
    const std::uint32_t index = ole & 0x7FFFFFFFu;
    if (index > 24) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("system colour %1").arg(index));
    return palette.color(QPalette::Active, roleOfSystemColour(index));
  }
  if (ole & 0xFF000000u) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("colour 0x%1").arg(ole, 8, 16, QChar(u'0')));
  return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

}  // namespace velmora
