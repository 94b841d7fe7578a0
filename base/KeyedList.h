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

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
    // Built in place in the list, so key and value are copied or moved once.
    Entry(TextView k, bool keyed, T&& v) : key(k), hasKey(keyed), value(std::move(v)) {}
    Entry(Text&& k, bool keyed, T&& v) : key(std::move(k)), hasKey(keyed), value(std::move(v)) {}

    Text key;        // as added; empty for an unkeyed entry
    bool hasKey;
    T value;
  };

  // Adds value under key. Throws TextError(457) when the key is present.
  void add(Text key, T value) {
    const std::uint32_t tag = tagOf(key);
    if (indexOf(key, tag) != kMissing) {
      throw TextError(errnum::kDuplicateKey,
                      u"This key is already associated with an element of this collection: " + key);
    }
    addTagged(std::move(key), tag, std::move(value));
  }

  // Adds value under key unless the key is present, where the first value
  // stays. Returns whether it was added.
  bool addIfAbsent(TextView key, T value) {
    const std::uint32_t tag = tagOf(key);
    if (indexOf(key, tag) != kMissing) return false;
    addTagged(key, tag, std::move(value));
    return true;
  }

  // Appends value without a key.
  void addUnkeyed(T value) { append(TextView(), false, 0, std::move(value)); }

  bool contains(TextView key) const { return indexOf(key) != kMissing; }

  // A key with its tag worked out once, for looking it up in several lists.
  class Probe {
   public:
    explicit Probe(TextView key) : key_(key), tag_(tagOf(key)) {}

   private:
    friend class KeyedList;
    TextView key_;
    std::uint32_t tag_;
  };
  const T* find(const Probe& probe) const {
    const std::size_t i = indexOf(probe.key_, probe.tag_);
    return i == kMissing ? nullptr : &entries_[i].value;
  }

  // Value under key, or nullptr when missing.
  const T* find(TextView key) const { return find(Probe(key)); }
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
    tags_.clear();
    slots_.clear();
    keyed_ = 0;
    present_ = 0;
  }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  // Up to this many keys are looked up by a scan of the entries (most lists
  // are a block's few properties); beyond it, through a hash index, so that
  // lookups stay constant time however long the list grows.
  static constexpr std::size_t kSmallList = 32;
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

  // Appends an entry and its tag; the two arrays stay in step if the entry
  // cannot be made. Key is a Text to move in or a TextView to copy.
  template <class Key>
  void append(Key&& key, bool keyed, std::uint32_t tag, T&& value) {
    tags_.push_back(tag);
    try {
      entries_.emplace_back(std::forward<Key>(key), keyed, std::move(value));
    } catch (...) {
      tags_.pop_back();
      throw;
    }
  }

  template <class Key>
  void addTagged(Key&& key, std::uint32_t tag, T&& value) {
    // Room for a typical block's properties and the few a converter adds,
    // so the entries are not moved while a block is read and queued.
    if (entries_.empty()) {
      entries_.reserve(16);
      tags_.reserve(16);
    }
    present_ |= bitOf(tag);
    append(std::forward<Key>(key), true, tag, std::move(value));
    const std::size_t added = entries_.size() - 1;
    if (!slots_.empty()) {
      remember(added);
    } else if (++keyed_ > kSmallList) {
      buildIndex();
    }
  }

  std::size_t indexOf(TextView key) const { return indexOf(key, tagOf(key)); }
  std::size_t indexOf(TextView key, std::uint32_t tag) const {
    // Most look-ups are for properties a block does not set: the summary of
    // the tags present answers most of those without a scan.
    if ((present_ & bitOf(tag)) == 0) return kMissing;
    if (!slots_.empty()) {
      const std::uint32_t hash = hashOf(key);
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entry == 0) return kMissing;
        if (slot.hash != hash) continue;
        const Entry& e = entries_[slot.entry - 1];
        if (e.key.size() == key.size() && equalsIgnoreCase(e.key, key)) return slot.entry - 1;
      }
    }
    // The tags are scanned apart from the entries: a few cache lines,
    // where the entries would be one or two lines each.
    for (std::size_t i = 0; i < tags_.size(); ++i) {
      if (tags_[i] != tag) continue;
      const Entry& e = entries_[i];
      if (e.hasKey && equalsIgnoreCase(e.key, key)) return i;
    }
    return kMissing;
  }

  // A key's length and its first and last letters without regard to case:
  // equal keys have equal tags, and keys of one list seldom share one.
  static std::uint32_t tagOf(TextView key) {
    if (key.empty()) return 0;
    return static_cast<std::uint32_t>(std::min<std::size_t>(key.size(), 0xFFFF)) |
           (static_cast<std::uint32_t>(foldCase(key.front()) & 0xFF) << 16) |
           (static_cast<std::uint32_t>(foldCase(key.back()) & 0xFF) << 24);
  }
  // The tag's bit in present_.
  static std::uint64_t bitOf(std::uint32_t tag) {
    return std::uint64_t{1} << ((tag * 0x9E3779B1u) >> 26);
  }

  static std::uint32_t hashOf(TextView key) { return static_cast<std::uint32_t>(FoldedKeyHash()(key)); }

  // The hash index: open addressing with linear probing over a power-of-two
  // table kept at most half full. A slot holds the key's hash and its
  // entry's position + 1 (0: free), so a look-up touches one array and
  // compares keys only on a full hash match.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t entry;
  };

  void place(std::uint32_t hash, std::size_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].entry != 0) at = (at + 1) & mask;
    slots_[at] = Slot{hash, static_cast<std::uint32_t>(entry + 1)};
  }

  void buildIndex() {
    std::size_t capacity = 64;
    while (capacity < 2 * (keyed_ + 1)) capacity *= 2;
    slots_.assign(capacity, Slot{0, 0});
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].hasKey) place(hashOf(entries_[i].key), i);
  }

  void remember(std::size_t entry) {
    ++keyed_;  // every key is in the table once indexing has begun
    if (2 * keyed_ > slots_.size()) {
      // Grown past half full: the table doubles and every key is placed
      // again (their hashes are kept in the slots).
      std::vector<Slot> old(slots_.size() * 2, Slot{0, 0});
      old.swap(slots_);
      for (const Slot& slot : old)
        if (slot.entry != 0) place(slot.hash, slot.entry - 1);
    }
    place(hashOf(entries_[entry].key), entry);
  }

  [[noreturn]] static void throwMissing(TextView key) {
    throw TextError(errnum::kInvalidArgument,
                    u"Invalid procedure call or argument: no entry for key " + Text(key));
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> tags_;  // tagOf of each entry's key (0 when unkeyed)
  std::size_t keyed_ = 0;  // entries added with a key
  std::uint64_t present_ = 0;  // bitOf of every key's tag
  // Empty while the list holds kSmallList keys or fewer.
  std::vector<Slot> slots_;
};

// A block's properties: property name -> text value.
using PropertySet = KeyedList<Text>;

}  // namespace velmora
