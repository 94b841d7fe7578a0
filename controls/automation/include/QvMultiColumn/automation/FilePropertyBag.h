// A property bag saved to and loaded from a file, in the JSON form described
// in docs/controls-typelib.md:
//
//   {
//     "format": "QvMultiColumn property bag",
//     "version": 1,
//     "properties": [
//       { "name": "BackColor", "type": "color", "value": "0x80000005" },
//       { "name": "Font", "type": "font", "value": "name=Arial;size=8.25;..." },
//       ...
//     ]
//   }
//
// The properties keep the order they were written in. Saving replaces the
// file atomically (a temporary file renamed over it), so a failed save leaves
// the earlier file whole.
#pragma once

#include <QByteArray>
#include <QString>

#include "MemoryPropertyBag.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QVMULTICOLUMN_EXPORT FilePropertyBag : public MemoryPropertyBag {
 public:
  explicit FilePropertyBag(QString path) : path_(std::move(path)) {}

  const QString& Path() const { return path_; }

  // Replaces the bag's values with the file's. Throws AutomationError 53
  // when the file does not exist, 75 when it cannot be read and 321 when it
  // is not a property-bag file (truncated, corrupt, unknown format or
  // version, a value that does not match its type); the bag is left as it
  // was then.
  void Load();

  // Writes the bag's values to the file. Throws AutomationError 75 when the
  // file cannot be written.
  void Save() const;

 private:
  QString path_;
};

// The file form of a bag's values, and back. parsePropertyBag throws
// AutomationError 321 naming `origin` for text that is not a bag.
QVMULTICOLUMN_EXPORT QByteArray serializePropertyBag(const PropertyBag& bag);
QVMULTICOLUMN_EXPORT void parsePropertyBag(const QByteArray& bytes, const QString& origin, MemoryPropertyBag& into);

}  // namespace velmora
