#include "QvMultiColumn/automation/MemoryPropertyBag.h"

#include <algorithm>

namespace velmora {

QStringList MemoryPropertyBag::Names() const {
  QStringList names;
  for (const auto& [name, value] : entries_) names << name;
  return names;
}

const QVariant* MemoryPropertyBag::find(const QString& name) const {
  for (const auto& entry : entries_) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return &entry.second;
  }
  return nullptr;
}

void MemoryPropertyBag::store(const QString& name, const QVariant& value) {
  for (auto& entry : entries_) {
    if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
      entry.second = value;
      return;
    }
  }
  entries_.emplace_back(name, value);
}

void MemoryPropertyBag::erase(const QString& name) {
  std::erase_if(entries_, [&](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace velmora
