#include "pages/Block.h"

#include <algorithm>

namespace velmora::pages {

void Block::Append(Block&& other, std::int64_t dx, std::int64_t dy) {
  // Grown geometrically: a subreport's content is appended to instance by instance.
  const std::size_t needed = items.size() + other.items.size();
  if (needed > items.capacity()) items.reserve(std::max(needed, 2 * items.capacity()));
  for (Item& item : other.items) {
    item.shown.Move(dx, dy);
    items.push_back(std::move(item));
  }
  other.items.clear();
}

void Block::FindSpans(std::vector<std::pair<std::int64_t, std::int64_t>> extra) {
  std::vector<std::pair<std::int64_t, std::int64_t>> all = std::move(extra);
  for (const Item& item : items)
    if (!item.continuable) {
      const Rect64 seen = item.shown.frame.Intersected(item.shown.clip);
      if (!seen.Empty()) all.emplace_back(seen.top, seen.bottom);
    }
  std::sort(all.begin(), all.end());
  spans.clear();
  for (const auto& span : all) {
    if (!spans.empty() && span.first < spans.back().second)
      spans.back().second = std::max(spans.back().second, span.second);
    else
      spans.push_back(span);
  }
}

std::int64_t Block::CutAtOrBefore(std::int64_t from, std::int64_t limit) const {
  // The span that limit falls strictly inside, if any: cut at its top instead.
  auto it = std::upper_bound(spans.begin(), spans.end(), std::make_pair(limit, INT64_MAX));
  std::int64_t cut = limit;
  if (it != spans.begin()) {
    const auto& span = *std::prev(it);
    if (span.first < limit && limit < span.second) cut = span.first;
  }
  return cut > from ? cut : -1;
}

bool Block::PrintsIn(std::int64_t from, std::int64_t to) const {
  for (const Item& item : items) {
    const Rect64 seen = item.shown.frame.Intersected(item.shown.clip);
    // Lines have no height: count their y.
    const std::int64_t bottom = std::max(seen.bottom, seen.top + 1);
    if (seen.right > seen.left && seen.top < to && bottom > from) return true;
  }
  return false;
}

bool Block::ContentBetween(std::int64_t from, std::int64_t to) const {
  for (const auto& [top, bottom] : spans)
    if (bottom > from && top < to) return true;
  return false;
}

std::optional<DisplayItem> ShowOnPage(const Item& item, const Rect64& visible, Point origin,
                                      const engine::PageContext& page) {
  const DisplayItem& shown = item.shown;
  const Rect64 clip = visible.Intersected(shown.clip);
  if (clip.Empty()) return std::nullopt;
  const std::int64_t over = item.overhang;
  const Rect64 reach{shown.frame.left - over, shown.frame.top - over, shown.frame.right + over,
                     shown.frame.bottom + over};
  if (reach.right < clip.left || reach.left > clip.right || reach.bottom < clip.top || reach.top > clip.bottom)
    return std::nullopt;
  // Text and pictures outside the visible part are left out, not only clipped
  // away: a PDF keeps clipped text, and a reader would find it.
  const bool content = shown.As<TextRun>() || shown.As<PictureShape>() || shown.As<OnOffShape>();
  const bool frameShows = !shown.frame.Intersected(clip).Empty();
  if (content && !frameShows && !shown.shadow && !shown.border.Any() && !shown.back) return std::nullopt;

  std::optional<DisplayItem> placed = shown;
  if (content && !frameShows)
    placed->content = Frame{};
  else if (item.pageDependent)
    std::get<TextRun>(placed->content).text = item.pageDependent->Show(page);
  placed->clip = clip;
  placed->clipped = !(reach.left >= clip.left && reach.top >= clip.top && reach.right <= clip.right &&
                      reach.bottom <= clip.bottom);
  placed->Move(origin.x, origin.y);
  placed->origin = origin;
  return placed;
}

}  // namespace velmora::pages
