#include "pages/BlockBuilder.h"

#include <algorithm>

#include "pages/GridlineItems.h"
#include "pages/Growth.h"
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

bool BlockBuilder::countPrinted(const engine::SectionInstance& instance) {
  const rpt::Section* section = instance.definition;
  if (instance.kind == SectionKind::GroupHeader) {
    // A group starts its details and inner groups afresh: their first instance is not banded.
    for (auto& [counted, printed] : printed_)
      if (counted->kind == SectionKind::Details ||
          ((counted->kind == SectionKind::GroupHeader || counted->kind == SectionKind::GroupFooter) &&
           counted->groupLevel > instance.groupLevel))
        printed = 0;
  }
  if (!section || section->settings.alternateBackColor < 0) return false;
  return printed_[section]++ % 2 == 1;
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
  // Each run of a subreport bands its rows afresh.
  if (start.object && start.object->embedded) {
    const auto& sections = start.object->embedded->sections;
    for (auto& [counted, printed] : printed_)
      if (!sections.empty() && counted >= &sections.front() && counted <= &sections.back()) printed = 0;
  }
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
  Block block = Lay(done.instance, done.width, std::move(done.contents), measure_, countPrinted(done.instance));
  if (done.instance.depth == 0 || subreports_.empty()) {
    deliver_(done.instance, std::move(block));
    return;
  }
  // Stack the instance inside the open subreport. One kept together is one span.
  Block& content = subreports_.back().content;
  const std::int64_t top = content.height;
  if (block.keepTogether && block.height > 0) content.spans.emplace_back(top, top + block.height);
  for (std::int64_t at : block.breaks) content.breaks.push_back(top + at);
  content.height = top + block.height;
  content.Append(std::move(block), 0, top);
}

namespace {

bool grows(const rpt::Object& object) {
  return (object.kind == ObjectKind::Field || object.kind == ObjectKind::Text) &&
         (object.look.canGrow != 0 || object.look.canShrink != 0);
}

// How much a text object's height changes to fit its text: grown when it
// can grow and its text needs more; when it can shrink, all of it given back
// when it shows nothing, else the whole lines its text leaves empty (a box
// of one line with one line of text keeps its height).
std::int64_t textChange(const engine::ShownObject& shown, const Rect64& frame, TextMeasure& measure) {
  const rpt::Object& object = *shown.definition;
  const Item item = ObjectItem(shown, frame, frame);
  const auto* run = item.shown.As<TextRun>();
  if (!run) return 0;
  const std::int64_t height = frame.Height();
  if (run->text.empty()) return object.look.canShrink != 0 ? -height : 0;
  const std::int64_t textHeight = measure.WrappedHeight(*run);
  if (textHeight > run->box.Height()) return object.look.canGrow != 0 ? textHeight - run->box.Height() : 0;
  if (object.look.canShrink == 0) return 0;
  const TextRun oneLine{Text(1, u'X'), run->font, run->colour, run->align, run->rightToLeft, run->box};
  const std::int64_t line = std::max<std::int64_t>(1, measure.WrappedHeight(oneLine));
  const std::int64_t fit = std::max<std::int64_t>(1, run->box.Height() / line);
  const std::int64_t used = (textHeight + line - 1) / line;
  return used < fit ? -(fit - used) * line : 0;
}

}  // namespace

Block BlockBuilder::Lay(const engine::SectionInstance& instance, std::int64_t width,
                        std::vector<std::pair<std::size_t, Block>> contents, TextMeasure& measure,
                        bool alternate) {
  Block block;
  const auto* section = instance.definition;
  const auto& settings = section->settings;
  block.keepTogether = settings.keepTogether;
  block.newPageBefore = settings.newPageBefore;
  block.newPageAfter = settings.newPageAfter;

  auto contentOf = [&](std::size_t index) -> Block* {
    for (auto& [i, b] : contents)
      if (i == index) return &b;
    return nullptr;
  };
  // Each object's extent as designed and how much it grows or shrinks.
  std::vector<DesignedExtent> extents(instance.objects.size());
  for (std::size_t i = 0; i < instance.objects.size(); ++i) {
    const engine::ShownObject& shown = instance.objects[i];
    const auto* object = shown.definition;
    if (!object || object->common.suppress) continue;
    const auto& c = object->common;
    DesignedExtent& e = extents[i];
    e = {c.left, c.top, std::int64_t(c.left) + c.width, std::int64_t(c.top) + c.height, 0};
    if (object->kind == ObjectKind::Subreport) {
      const Block* content = contentOf(i);
      if (object->canGrow && content && content->height > c.height) e.change = content->height - c.height;
    } else if (grows(*object)) {
      e.change = textChange(shown, Rect64{e.left, e.top, e.right, e.bottom}, measure);
    }
  }
  const GrowthPlan plan(std::move(extents), std::max<std::int64_t>(0, settings.height), settings.canShrink != 0);
  block.height = plan.SectionHeight();
  for (std::int32_t at : settings.pageBreaks) block.breaks.push_back(std::min(plan.Moved(at), block.height));
  const Rect64 band{0, 0, width, block.height};

  // Room for every item at once: items are large, and moving them as the vector grows costs.
  std::size_t count = instance.objects.size() + 1;
  for (const auto& [index, content] : contents) count += content.items.size();
  block.items.reserve(count);
  if (alternate && settings.alternateBackColor >= 0)
    block.items.push_back(SectionFillItem(band, ColourFromNumber(settings.alternateBackColor)));
  else if (settings.backColor)
    block.items.push_back(SectionFillItem(band, ColourFromNumber(*settings.backColor)));

  std::vector<std::pair<std::int64_t, std::int64_t>> extra;
  for (std::size_t i = 0; i < instance.objects.size(); ++i) {
    const engine::ShownObject& shown = instance.objects[i];
    const auto* object = shown.definition;
    if (!object || object->common.suppress || shown.hidden) continue;
    const auto& c = object->common;
    const std::int64_t top = plan.Top(i);
    const Rect64 frame{c.left, top, std::int64_t(c.left) + c.width, top + plan.Height(i)};
    if (object->kind == ObjectKind::Subreport) {
      if (Block* content = contentOf(i)) {
        const std::int64_t height = frame.Height();
        for (const auto& [from, to] : content->spans)
          if (from < height) extra.emplace_back(top + from, top + std::min(to, height));
        for (std::int64_t at : content->breaks)
          if (at < height) block.breaks.push_back(top + at);
        const Rect64 box = frame.Intersected(band);
        const std::size_t first = block.items.size();
        block.Append(std::move(*content), c.left, top);
        for (std::size_t k = first; k < block.items.size(); ++k)
          block.items[k].shown.clip = block.items[k].shown.clip.Intersected(box);
      }
      // The frame comes after the contents, so its border is drawn over their back colours.
    }
    block.items.push_back(ObjectItem(shown, frame, band));
    AddGridlineItems(*object, frame, band, block.items);
  }
  std::sort(block.breaks.begin(), block.breaks.end());
  block.FindSpans(std::move(extra));
  return block;
}

}  // namespace velmora::pages
