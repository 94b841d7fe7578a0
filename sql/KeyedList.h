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
  void add(const Text& key, T value) {
    if (index_.find(TextView(key)) != index_.end()) {
      throw TextError(errnum::kDuplicateKey,
                      u"This key is already associated with an element of this collection: " + key);
    }
    entries_.push_back(Entry{key, true, std::move(value)});
    index_.emplace(key, entries_.size() - 1);
  }

  // Appends value without a key.
  void addUnkeyed(T value) { entries_.push_back(Entry{Text(), false, std::move(value)}); }

  bool contains(TextView key) const { return index_.find(key) != index_.end(); }

  // Value under key, or nullptr when missing.
  const T* find(TextView key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  T* find(TextView key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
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
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  [[noreturn]] static void throwMissing(TextView key) {
    throw TextError(errnum::kInvalidArgument,
                    u"Invalid procedure call or argument: no entry for key " + Text(key));
  }

  std::vector<Entry> entries_;
  std::unordered_map<Text, std::size_t, FoldedKeyHash, FoldedKeyEqual> index_;
};

// A block's properties: property name -> text value.
using PropertySet = KeyedList<Text>;

}  // namespace velmora
