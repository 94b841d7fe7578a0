// KeyedList: an ordered collection whose entries may carry a unique text key.
//
// - Keys compare without regard to letter case (foldCase).
// - Adding an entry under a key that is present throws TextError 457 and
//   leaves the list unchanged.
// - Looking up a missing key with at() throws TextError 5; find() returns
//   nullptr instead, for callers that treat a missing key as "no value".
// - Entries keep insertion order; entries may be added without a key
//   (addUnkeyed), and such entries are never found by key.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "OperationError.h"
#include "Text.h"

namespace velmora {

// Hashing and equality of keys without regard to letter case, usable with
// any text view, so lookups need no folded copy of the key.
struct FoldedKeyHash {
  using is_transparent = void;
  std::size_t operator()(TextView key) const noexcept {
    std::size_t h = 14695981039346656037ull;
    for (char16_t c : key) h = (h ^ foldCase(c)) * 1099511628211ull;
    return h;
  }
};
struct FoldedKeyEqual {
  using is_transparent = void;
  bool operator()(TextView a, TextView b) const noexcept { return equalsIgnoreCase(a, b); }
};

template <class T>
class KeyedList {
 public:
  struct Entry {
    Text key;        // as added; empty for an unkeyed entry
    bool hasKey;
    T value;
  };

  // Adds value under key. Throws TextError(457) when the key is present.
  void add(Text key, T value) {
    if (indexOf(key) != kMissing) {
      throw TextError(errnum::kDuplicateKey,
                      u"This key is already associated with an element of this collection: " + key);
    }
    addAbsent(std::move(key), std::move(value));
  }

  // add for a key the caller has just found absent (contains() false): the
  // look-up is not repeated.
  void addAbsent(Text key, T value) {
    if (entries_.empty()) entries_.reserve(8);  // room for a typical block's properties
    entries_.push_back(Entry{std::move(key), true, std::move(value)});
    const std::size_t added = entries_.size() - 1;
    if (!index_.empty()) {
      index_.emplace(entries_[added].key, added);
    } else if (++keyed_ > kSmallList) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].hasKey) index_.emplace(entries_[i].key, i);
    }
  }

  // Appends value without a key.
  void addUnkeyed(T value) { entries_.push_back(Entry{Text(), false, std::move(value)}); }

  bool contains(TextView key) const { return indexOf(key) != kMissing; }

  // Value under key, or nullptr when missing.
  const T* find(TextView key) const {
    const std::size_t i = indexOf(key);
    return i == kMissing ? nullptr : &entries_[i].value;
  }
  T* find(TextView key) {
    const std::size_t i = indexOf(key);
    return i == kMissing ? nullptr : &entries_[i].value;
  }

  // Value under key; throws TextError(5) when missing.
  const T& at(TextView key) const {
    const T* v = find(key);
    if (v == nullptr) throwMissing(key);
    return *v;
  }
  T& at(TextView key) {
    T* v = find(key);
    if (v == nullptr) throwMissing(key);
    return *v;
  }

  // Entry by 0-based position in insertion order.
  const Entry& entry(std::size_t i) const { return entries_.at(i); }
  Entry& entry(std::size_t i) { return entries_.at(i); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
    keyed_ = 0;
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  // Up to this many keys are looked up by a scan of the entries (most lists
  // are a block's few properties); beyond it, through a hash index, so that
  // lookups stay constant time however long the list grows.
  static constexpr std::size_t kSmallList = 16;
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

  std::size_t indexOf(TextView key) const {
    if (!index_.empty()) {
      auto it = index_.find(key);
      return it == index_.end() ? kMissing : it->second;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.hasKey && e.key.size() == key.size() && equalsIgnoreCase(e.key, key)) return i;
    }
    return kMissing;
  }

  [[noreturn]] static void throwMissing(TextView key) {
    throw TextError(errnum::kInvalidArgument,
                    u"Invalid procedure call or argument: no entry for key " + Text(key));
  }

  std::vector<Entry> entries_;
  std::size_t keyed_ = 0;  // entries added with a key
  // Empty while the list holds kSmallList keys or fewer.
  std::unordered_map<Text, std::size_t, FoldedKeyHash, FoldedKeyEqual> index_;
};

// A block's properties: property name -> text value.
using PropertySet = KeyedList<Text>;

}  // namespace velmora
