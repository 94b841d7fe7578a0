#include "pages/BlockBuilder.h"

#include <algorithm>

#include "pages/ObjectItems.h"
#include "pages/Palette.h"

namespace velmora::pages {

using rpt::ObjectKind;
using engine::SectionKind;

std::int64_t BlockBuilder::currentWidth() const {
  return subreports_.empty() ? bodyWidth_ : subreports_.back().width;
}

bool BlockBuilder::skipping() const {
  return std::any_of(sections_.begin(), sections_.end(), [](const OpenSection& s) { return s.skipped; });
}

void BlockBuilder::BeginSection(const engine::SectionInstance& instance) {
  OpenSection open;
  // A subreport prints no page header or footer.
  open.skipped = instance.suppressed || skipping() ||
                 (instance.depth > 0 && (instance.kind == SectionKind::PageHeader ||
                                         instance.kind == SectionKind::PageFooter));
  if (!open.skipped) open.instance = instance;
  open.width = currentWidth();
  sections_.push_back(std::move(open));
}

void BlockBuilder::BeginSubreport(const engine::SubreportStart& start) {
  OpenSubreport open;
  open.objectIndex = start.objectIndex;
  open.width = start.object ? std::max<std::int64_t>(0, start.object->common.width) : 0;
  subreports_.push_back(std::move(open));
}

void BlockBuilder::EndSubreport(const engine::SubreportStart&) {
  if (subreports_.empty()) return;
  OpenSubreport done = std::move(subreports_.back());
  subreports_.pop_back();
  if (sections_.empty() || sections_.back().skipped) return;
  sections_.back().contents.emplace_back(done.objectIndex, std::move(done.content));
}

void BlockBuilder::EndSection(const engine::SectionInstance&) {
  if (sections_.empty()) return;
  OpenSection done = std::move(sections_.back());
  sections_.pop_back();
  if (done.skipped) return;
  Block block = Lay(done.instance, done.width, std::move(done.contents));
  if (done.instance.depth == 0 || subreports_.empty()) {
    deliver_(done.instance, std::move(block));
    return;
  }
  // Stack the instance inside the open subreport. One kept together is one span.
  Block& content = subreports_.back().content;
  const std::int64_t top = content.height;
  if (block.keepTogether && block.height > 0) content.spans.emplace_back(top, top + block.height);
  content.height = top + block.height;
  content.Append(std::move(block), 0, top);
}

Block BlockBuilder::Lay(const engine::SectionInstance& instance, std::int64_t width,
                        std::vector<std::pair<std::size_t, Block>> contents) {
  Block block;
  const auto* section = instance.definition;
  const auto& settings = section->settings;
  block.keepTogether = settings.keepTogether;
  block.newPageBefore = settings.newPageBefore;
  block.newPageAfter = settings.newPageAfter;

  // Growth of each subreport that can grow, and where it starts pushing.
  struct Growth {
    std::int64_t bottom;  // the box's bottom as designed
    std::int64_t by;
  };
  std::vector<Growth> growths;
  auto contentOf = [&](std::size_t index) -> Block* {
    for (auto& [i, b] : contents)
      if (i == index) return &b;
    return nullptr;
  };
  for (std::size_t i = 0; i < instance.objects.size(); ++i) {
    const auto* object = instance.objects[i].definition;
    if (!object || object->kind != ObjectKind::Subreport || object->common.suppress) continue;
    const rpt::Object& sub = *object;
    const Block* content = contentOf(i);
    const std::int64_t h = sub.common.height;
    if (sub.canGrow && content && content->height > h)
      growths.push_back({std::int64_t(sub.common.top) + h, content->height - h});
  }
  auto shiftAt = [&](std::int64_t top) {
    std::int64_t shift = 0;
    for (const Growth& g : growths)
      if (g.bottom <= top) shift += g.by;
    return shift;
  };
  std::int64_t totalGrowth = 0;
  for (const Growth& g : growths) totalGrowth += g.by;
  block.height = std::max<std::int64_t>(0, settings.height) + totalGrowth;
  const Rect64 band{0, 0, width, block.height};

  // Room for every item at once: items are large, and moving them as the vector grows costs.
  std::size_t count = instance.objects.size() + 1;
  for (const auto& [index, content] : contents) count += content.items.size();
  block.items.reserve(count);
  if (settings.backColor) block.items.push_back(SectionFillItem(band, ColourFromNumber(*settings.backColor)));

  std::vector<std::pair<std::int64_t, std::int64_t>> extra;
  for (std::size_t i = 0; i < instance.objects.size(); ++i) {
    const engine::ShownObject& shown = instance.objects[i];
    const auto* object = shown.definition;
    if (!object || object->common.suppress || shown.hidden) continue;
    const auto& c = object->common;
    const std::int64_t top = std::int64_t(c.top) + shiftAt(c.top);
    Rect64 frame{c.left, top, std::int64_t(c.left) + c.width, top + c.height};
    if (object->kind == ObjectKind::Subreport) {
      const rpt::Object& sub = *object;
      Block* content = contentOf(i);
      std::int64_t height = c.height;
      if (sub.canGrow && content && content->height > height) height = content->height;
      frame.bottom = top + height;
      if (content) {
        for (const auto& [from, to] : content->spans)
          if (from < height) extra.emplace_back(top + from, top + std::min(to, height));
        const Rect64 box = frame.Intersected(band);
        const std::size_t first = block.items.size();
        block.Append(std::move(*content), c.left, top);
        for (std::size_t k = first; k < block.items.size(); ++k)
          block.items[k].shown.clip = block.items[k].shown.clip.Intersected(box);
      }
      // The frame comes after the contents, so its border is drawn over their back colours.
    }
    block.items.push_back(ObjectItem(shown, frame, band));
  }
  block.FindSpans(std::move(extra));
  return block;
}

}  // namespace velmora::pages
