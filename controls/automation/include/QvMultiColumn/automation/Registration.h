// Registration of the library as an in-process control server, and its
// class objects.
//
// Registration enters the type library, the two classes as controls (with
// their programmatic identifiers and toolbox pictures) and their interfaces
// into the registry file (RegistryFile.h); unregistration removes exactly the
// values registration writes and keeps everything else in the file.
//
// A class object creates controls through a creation hook the controls
// library sets for each class; until then the class is not available.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "Guid.h"
#include "HResult.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

struct RegistryRecord {
  QString key;
  QString name;   // "" for the key's default value
  QString value;
};

// The values registration writes, for a library at libraryPath.
QVMULTICOLUMN_EXPORT std::vector<RegistryRecord> registrationRecords(const QString& libraryPath);

// Writes or removes the records in the registry file at registryPath. The
// file is locked while it is changed. Throw AutomationError when the file
// cannot be read or written.
QVMULTICOLUMN_EXPORT void registerServer(const QString& registryPath, const QString& libraryPath);
QVMULTICOLUMN_EXPORT void unregisterServer(const QString& registryPath, const QString& libraryPath);

// Path of the shared library (or program) this code was linked into.
QVMULTICOLUMN_EXPORT QString thisLibraryPath();

// Creates one control; parent may be null. Returns null or throws on failure.
using ControlCreator = std::function<QObject*(QObject* parent)>;

// Sets the creation hook of a class (kClsidQvComboBox or kClsidQvListBox);
// an empty hook makes the class unavailable again.
QVMULTICOLUMN_EXPORT void setControlCreator(const Guid& clsid, ControlCreator creator);

// The class object DllGetClassObject hands out (as IClassFactory). It counts
// its references: the caller releases it with Release().
class QVMULTICOLUMN_EXPORT ClassFactory {
 public:
  explicit ClassFactory(const Guid& clsid);
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  std::uint32_t AddRef();
  std::uint32_t Release();  // deletes the object at zero

  const Guid& Clsid() const { return clsid_; }

  // Creates a control through the class's hook. outer must be null (no
  // aggregation). The control counts as live until it is destroyed.
  hresult::HResult CreateInstance(QObject* outer, QObject* parent, QObject** object);

  // Keeps the library loaded (lock) or lets it go (unlock).
  hresult::HResult LockServer(bool lock);

 private:
  ~ClassFactory();
  Guid clsid_;
  std::atomic<std::uint32_t> references_{1};
};

}  // namespace velmora

// The four entry points of an in-process server, with C linkage.
extern "C" {
QVMULTICOLUMN_EXPORT std::int32_t DllRegisterServer(void);
QVMULTICOLUMN_EXPORT std::int32_t DllUnregisterServer(void);
// On success *object is a velmora::ClassFactory* with one reference.
QVMULTICOLUMN_EXPORT std::int32_t DllGetClassObject(const QvGuid* clsid,
                                                                      const QvGuid* iid,
                                                                      void** object);
QVMULTICOLUMN_EXPORT std::int32_t DllCanUnloadNow(void);
}
