// A property bag held in memory, for tests and for hosts that keep the
// values themselves; FilePropertyBag adds a file behind it.
#pragma once

#include <utility>
#include <vector>

#include "PropertyBag.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QVMULTICOLUMN_EXPORT MemoryPropertyBag : public PropertyBag {
 public:
  QStringList Names() const override;
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }

 protected:
  const QVariant* find(const QString& name) const override;
  void store(const QString& name, const QVariant& value) override;
  void erase(const QString& name) override;

 private:
  std::vector<std::pair<QString, QVariant>> entries_;
};

}  // namespace velmora
