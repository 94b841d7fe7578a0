// The controls of a layout, queued until its report exists.
#pragma once

#include <cstddef>
#include <memory>

#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// A KeyedList<PropertySet> (control name -> its properties, in file order)
// whose copies share the list until one of them changes: keeping a run's
// state aside while the next layout converts costs no copy of every queued
// control, and a queue that is cleared next is never copied at all.
class ControlQueue {
 public:
  using List = KeyedList<PropertySet>;

  // As KeyedList::add: throws TextError for a key already queued.
  void add(Text key, PropertySet value) { edit().add(std::move(key), std::move(value)); }
  void clear() { list_.reset(); }

  std::size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  bool contains(TextView key) const { return list().contains(key); }
  const PropertySet* find(TextView key) const { return list().find(key); }
  const PropertySet& at(TextView key) const { return list().at(key); }
  const List::Entry& entry(std::size_t i) const { return list().entry(i); }

 private:
  const List& list() const {
    static const List kEmpty;
    return list_ ? *list_ : kEmpty;
  }
  List& edit() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<List> list_;
};

}  // namespace velmora
