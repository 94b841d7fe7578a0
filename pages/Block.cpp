#include "pages/Block.h"

#include <algorithm>

namespace velmora::pages {

void Block::Append(const Block& other, std::int64_t dx, std::int64_t dy) {
  items.reserve(items.size() + other.items.size());
  for (const Item& item : other.items) {
    Item moved = item;
    moved.frame = item.frame.Translated(dx, dy);
    moved.clip = item.clip.Translated(dx, dy);
    items.push_back(std::move(moved));
  }
}

void Block::FindSpans(std::vector<std::pair<std::int64_t, std::int64_t>> extra) {
  std::vector<std::pair<std::int64_t, std::int64_t>> all = std::move(extra);
  for (const Item& item : items)
    if (!item.continuable) {
      const Rect64 seen = item.frame.Intersected(item.clip);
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
    const Rect64 seen = item.frame.Intersected(item.clip);
    // Lines have no height: count their y.
    const std::int64_t bottom = std::max(seen.bottom, seen.top + 1);
    if (seen.right > seen.left && seen.top < to && bottom > from) return true;
  }
  return false;
}

bool Block::ContentBelow(std::int64_t y) const { return !spans.empty() && spans.back().second > y; }

}  // namespace velmora::pages
