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
  for (std::int64_t b : other.breaks) breaks.push_back(b + dy);
}

void Block::FindBreaks(std::vector<std::int64_t> extra) {
  std::vector<std::int64_t> candidates = std::move(extra);
  for (const Item& item : items)
    if (!item.continuable) candidates.push_back(item.frame.top);
  // Spans of items that must not be cut, sorted by top, merged.
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  for (const Item& item : items)
    if (!item.continuable) {
      const Rect64 seen = item.frame.Intersected(item.clip);
      if (!seen.Empty()) spans.emplace_back(seen.top, seen.bottom);
    }
  std::sort(spans.begin(), spans.end());
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  breaks.clear();
  // Sweep: candidates and spans both ascending; keep the furthest bottom seen.
  std::size_t s = 0;
  std::int64_t reach = INT64_MIN;
  for (std::int64_t c : candidates) {
    if (c <= 0 || c >= height) continue;
    while (s < spans.size() && spans[s].first < c) reach = std::max(reach, spans[s++].second);
    if (reach <= c) breaks.push_back(c);
  }
}

}  // namespace velmora::pages
