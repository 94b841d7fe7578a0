// A file of registry records: keys (paths such as "CLSID\{...}\ProgID"), each
// holding named text values ("" is the key's default value). It stands in
// for the system registry where the library's registration is kept:
//
//   {
//     "format": "QvMultiColumn registry",
//     "version": 1,
//     "keys": { "CLSID\\{...}": { "": "QvComboBox", ... }, ... }
//   }
//
// Several libraries may share one file; each changes only its own values.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class RegistryFile {
 public:
  // Reads the file; a file that does not exist reads as empty. Throws
  // AutomationError 75 when it cannot be read and 321 when it is not a
  // registry file.
  static RegistryFile Load(const QString& path);

  // Writes the file atomically, creating its folder. Throws AutomationError
  // 75 when it cannot be written.
  void Save(const QString& path) const;

  void SetValue(const QString& key, const QString& name, const QString& value);
  std::optional<QString> Value(const QString& key, const QString& name) const;
  // Removes one value; a key left without values is removed with it.
  void RemoveValue(const QString& key, const QString& name);

  QStringList Keys() const { return keys_.keys(); }

 private:
  QJsonObject keys_;
};

// Path of the registry file: $QVMULTICOLUMN_REGISTRY when set, otherwise
// QvMultiColumn/registry.json under $XDG_DATA_HOME (default ~/.local/share).
QString defaultRegistryPath();

}  // namespace velmora
