/*
 * Keeps named text values grouped by key in one JSON object in memory, and moves that object to
 * and from disk as a whole. Loading checks the format name, the version and the shape of the keys
 * and values first, which lets the accessors convert to objects and strings without checking
 * again. Edits stay in memory until Save, so changing a file means loading it, editing and saving.
 */
#include "RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include "QvMultiColumn/automation/AutomationError.h"

namespace velmora {

namespace {

constexpr auto kFormatName = "QvMultiColumn registry";
constexpr int kFormatVersion = 1;

[[noreturn]] void badFile(const QString& path, const QString& why) {
  throw AutomationError(automation_errnum::kBadFileFormat,
                        QStringLiteral("\"%1\" is not a valid registry file: %2").arg(path, why));
}

}  // namespace

RegistryFile RegistryFile::Load(const QString& path) {
  RegistryFile registry;
  QFile file(path);
  if (!file.exists()) return registry;
  if (!file.open(QIODevice::ReadOnly)) {
    throw AutomationError(automation_errnum::kFileAccess,
                          QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError) {
    badFile(path, QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
  }
  // An array or an empty document gives an empty object here, so reading "format" from it is
  // harmless before isObject() is tested.
  const QJsonObject root = doc.object();
  if (!doc.isObject() || root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)) {
    badFile(path, QStringLiteral("the format name is missing or wrong"));
  }
  // A missing or non-numeric version reads as 0 and is refused like any other number but 1.
  if (root.value(QStringLiteral("version")).toDouble() != kFormatVersion) {
    badFile(path, QStringLiteral("unsupported version"));
  }
  const QJsonValue keys = root.value(QStringLiteral("keys"));
  if (!keys.isObject()) badFile(path, QStringLiteral("\"keys\" is missing or not an object"));
  const QJsonObject keyObject = keys.toObject();
  for (auto it = keyObject.begin(); it != keyObject.end(); ++it) {
    if (!it.value().isObject()) badFile(path, QStringLiteral("key \"%1\" is not an object").arg(it.key()));
    const QJsonObject values = it.value().toObject();
    for (auto v = values.begin(); v != values.end(); ++v) {
      if (!v.value().isString()) {
        badFile(path, QStringLiteral("value \"%1\" of \"%2\" is not a text").arg(v.key(), it.key()));
      }
    }
  }
  registry.keys_ = keyObject;
  return registry;
}

void RegistryFile::Save(const QString& path) const {
  const QFileInfo info(path);
  // The result is not needed: if the folder could not be created, the open below fails and reports
  // it.
  QDir().mkpath(info.absolutePath());
  QJsonObject root;
  root.insert(QStringLiteral("format"), QString::fromLatin1(kFormatName));
  root.insert(QStringLiteral("version"), kFormatVersion);
  root.insert(QStringLiteral("keys"), keys_);
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  QSaveFile file(path);
  // The order matters: commit() puts the new file in place and is reached only after a complete
  // write. After a short write it is skipped, and the earlier file stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw AutomationError(automation_errnum::kFileAccess,
                          QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
  }
}

void RegistryFile::SetValue(const QString& key, const QString& name, const QString& value) {
  // Qt's JSON objects are values, so this is a copy that must be inserted back. An unknown key
  // gives an empty object, which creates the key.
  QJsonObject values = keys_.value(key).toObject();
  values.insert(name, value);
  keys_.insert(key, values);
}

std::optional<QString> RegistryFile::Value(const QString& key, const QString& name) const {
  const QJsonObject values = keys_.value(key).toObject();
  // Tells an absent name from one stored with an empty text.
  if (!values.contains(name)) return std::nullopt;
  return values.value(name).toString();
}

void RegistryFile::RemoveValue(const QString& key, const QString& name) {
  if (!keys_.contains(key)) return;
  QJsonObject values = keys_.value(key).toObject();
  values.remove(name);
  if (values.isEmpty()) {
    keys_.remove(key);
  } else {
    keys_.insert(key, values);
  }
}

QString defaultRegistryPath() {
  const QString explicitPath = qEnvironmentVariable("QVMULTICOLUMN_REGISTRY");
  if (!explicitPath.isEmpty()) return explicitPath;
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative base would make the path depend on the current directory, so it counts as unset.
  // With home /home/user the result is then /home/user/.local/share/QvMultiColumn/registry.json.
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    base = QDir::homePath() + QStringLiteral("/.local/share");
  }
  return base + QStringLiteral("/QvMultiColumn/registry.json");
}

}  // namespace velmora
