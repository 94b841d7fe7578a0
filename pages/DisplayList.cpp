#include "pages/DisplayList.h"

namespace velmora::pages {

void DisplayItem::Move(std::int64_t dx, std::int64_t dy) {
  frame = frame.Translated(dx, dy);
  clip = clip.Translated(dx, dy);
  if (auto* text = std::get_if<TextRun>(&content)) text->box = text->box.Translated(dx, dy);
  if (auto* line = std::get_if<LineShape>(&content)) {
    line->from = {line->from.x + dx, line->from.y + dy};
    line->to = {line->to.x + dx, line->to.y + dy};
  }
}

}  // namespace velmora::pages
