// A cache of results computed from file contents, keyed by the contents
// themselves, so a file that many reports of a run use (a logo, a subreport)
// is decoded or parsed once while a changed file is never served stale.
// The cache is bounded: when the keys it holds would exceed maxKeyBytes, it
// is emptied first. Safe to use from several threads.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora::designer::inhouse {

template <class Value>
class ContentCache {
 public:
  explicit ContentCache(std::size_t maxKeyBytes) : maxKeyBytes_(maxKeyBytes) {}

  // The value remembered for contents, or nullopt.
  std::optional<Value> Find(const std::string& contents) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(contents);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }

  // Remembers value for contents (contents larger than the bound are not kept).
  void Remember(const std::string& contents, const Value& value) {
    if (contents.size() > maxKeyBytes_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (keyBytes_ + contents.size() > maxKeyBytes_) {
      entries_.clear();
      keyBytes_ = 0;
    }
    if (entries_.emplace(contents, value).second) keyBytes_ += contents.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Value> entries_;
  std::size_t keyBytes_ = 0;
  std::size_t maxKeyBytes_;
};

}  // namespace velmora::designer::inhouse
