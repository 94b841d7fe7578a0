#include "QvMultiColumn/automation/Registration.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <mutex>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "RegistryFile.h"

namespace velmora {

namespace {

// The standard marshaller of dispatch interfaces.
constexpr auto kProxyStubDispatch = "{00020424-0000-0000-C000-000000000046}";

// OLEMISC bits of the controls: RECOMPOSEONRESIZE | CANTLINKINSIDE | INSIDEOUT
// | ACTIVATEWHENVISIBLE | SETCLIENTSITEFIRST.
constexpr auto kMiscStatus = "131473";

// How long a registration waits for another process holding the file.
constexpr int kLockTimeoutMs = 10000;

std::mutex& creatorsMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::pair<Guid, ControlCreator>>& creators() {
  static std::vector<std::pair<Guid, ControlCreator>> list;
  return list;
}

ControlCreator creatorOf(const Guid& clsid) {
  std::lock_guard lock(creatorsMutex());
  for (const auto& [id, creator] : creators()) {
    if (id == clsid) return creator;
  }
  return {};
}

// What keeps the library loaded: class objects handed out, server locks and
// controls not yet destroyed.
std::atomic<long> liveFactories{0};
std::atomic<long> serverLocks{0};
std::atomic<long> liveControls{0};

template <typename Change>
void changeRegistry(const QString& registryPath, Change change) {
  QLockFile lock(registryPath + QStringLiteral(".lock"));
  QFileInfo info(registryPath);
  if (!info.absoluteDir().exists()) QDir().mkpath(info.absolutePath());
  if (!lock.tryLock(kLockTimeoutMs)) {
    throw AutomationError(automation_errnum::kFileAccess,
                          QStringLiteral("The registry file \"%1\" is locked by another program")
                              .arg(registryPath));
  }
  RegistryFile registry = RegistryFile::Load(registryPath);
  change(registry);
  registry.Save(registryPath);
}

hresult::HResult reportFailure(const char* what, const QvOperationError& e, hresult::HResult hr) {
  qWarning("QvMultiColumn: %s failed: %s", what, e.what());
  return hr;
}

}  // namespace

std::vector<RegistryRecord> registrationRecords(const QString& libraryPath) {
  const typelib::TypeLibrary& lib = qvTypeLibrary();
  const QString libid = guidToString(lib.libid);
  const QString version = QStringLiteral("%1.%2").arg(lib.majorVersion).arg(lib.minorVersion);
  const QString lcid = QString::number(lib.lcid, 16);
  std::vector<RegistryRecord> records;
  const auto add = [&](QString key, QString name, QString value) {
    records.push_back({std::move(key), std::move(name), std::move(value)});
  };

  const QString typeLibKey = QStringLiteral("TypeLib\\%1\\%2").arg(libid, version);
  add(typeLibKey, QString(), lib.description);
  add(typeLibKey + QStringLiteral("\\%1\\linux").arg(lcid), QString(), libraryPath);
  add(typeLibKey + QStringLiteral("\\FLAGS"), QString(), QStringLiteral("2"));  // a control library
  add(typeLibKey + QStringLiteral("\\HELPDIR"), QString(), QFileInfo(libraryPath).absolutePath());

  for (const typelib::CoClass& c : lib.classes) {
    const QString key = QStringLiteral("CLSID\\") + guidToString(c.clsid);
    add(key, QString(), c.progId);
    add(key + QStringLiteral("\\InprocServer32"), QString(), libraryPath);
    add(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
    add(key + QStringLiteral("\\ProgID"), QString(), c.progId);
    add(key + QStringLiteral("\\Control"), QString(), QString());
    add(key + QStringLiteral("\\Programmable"), QString(), QString());
    add(key + QStringLiteral("\\MiscStatus"), QString(), QStringLiteral("0"));
    add(key + QStringLiteral("\\MiscStatus\\1"), QString(), QString::fromLatin1(kMiscStatus));
    add(key + QStringLiteral("\\ToolboxBitmap32"), QString(),
        libraryPath + QStringLiteral(", ") + QString::number(c.toolboxBitmap));
    add(key + QStringLiteral("\\TypeLib"), QString(), libid);
    add(key + QStringLiteral("\\Version"), QString(), version);
    add(c.progId, QString(), c.name);
    add(c.progId + QStringLiteral("\\CLSID"), QString(), guidToString(c.clsid));
  }

  for (const typelib::Interface& i : lib.interfaces) {
    const QString key = QStringLiteral("Interface\\") + guidToString(i.iid);
    add(key, QString(), i.name);
    add(key + QStringLiteral("\\ProxyStubClsid32"), QString(), QString::fromLatin1(kProxyStubDispatch));
    add(key + QStringLiteral("\\TypeLib"), QString(), libid);
    add(key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
  }
  return records;
}

void registerServer(const QString& registryPath, const QString& libraryPath) {
  changeRegistry(registryPath, [&](RegistryFile& registry) {
    for (const RegistryRecord& r : registrationRecords(libraryPath)) registry.SetValue(r.key, r.name, r.value);
  });
}

void unregisterServer(const QString& registryPath, const QString& libraryPath) {
  if (!QFileInfo::exists(registryPath)) return;
  changeRegistry(registryPath, [&](RegistryFile& registry) {
    for (const RegistryRecord& r : registrationRecords(libraryPath)) registry.RemoveValue(r.key, r.name);
  });
}

QString thisLibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&thisLibraryPath), &info) != 0 && info.dli_fname != nullptr) {
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
  }
  return QString();
}

void setControlCreator(const Guid& clsid, ControlCreator creator) {
  std::lock_guard lock(creatorsMutex());
  auto& list = creators();
  std::erase_if(list, [&](const auto& entry) { return entry.first == clsid; });
  if (creator) list.emplace_back(clsid, std::move(creator));
}

ClassFactory::ClassFactory(const Guid& clsid) : clsid_(clsid) { ++liveFactories; }

ClassFactory::~ClassFactory() { --liveFactories; }

std::uint32_t ClassFactory::AddRef() { return ++references_; }

std::uint32_t ClassFactory::Release() {
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

hresult::HResult ClassFactory::CreateInstance(QObject* outer, QObject* parent, QObject** object) {
  if (object == nullptr) return hresult::kPointer;
  *object = nullptr;
  if (outer != nullptr) return hresult::kNoAggregation;
  const ControlCreator creator = creatorOf(clsid_);
  if (!creator) return hresult::kClassNotAvailable;
  QObject* control = nullptr;
  try {
    control = creator(parent);
  } catch (const QvOperationError& e) {
    return reportFailure("creating a control", e, hresult::kFail);
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  }
  if (control == nullptr) return hresult::kFail;
  ++liveControls;
  QObject::connect(control, &QObject::destroyed, [] { --liveControls; });
  *object = control;
  return hresult::kOk;
}

hresult::HResult ClassFactory::LockServer(bool lock) {
  if (lock) {
    ++serverLocks;
  } else if (serverLocks.load() > 0) {
    --serverLocks;
  }
  return hresult::kOk;
}

}  // namespace velmora

using namespace velmora;

extern "C" std::int32_t DllRegisterServer(void) {
  try {
    registerServer(defaultRegistryPath(), thisLibraryPath());
    return hresult::kOk;
  } catch (const QvOperationError& e) {
    return reportFailure("registration", e, hresult::kSelfRegClass);
  } catch (const std::exception&) {
    return hresult::kSelfRegClass;
  }
}

extern "C" std::int32_t DllUnregisterServer(void) {
  try {
    unregisterServer(defaultRegistryPath(), thisLibraryPath());
    return hresult::kOk;
  } catch (const QvOperationError& e) {
    return reportFailure("unregistration", e, hresult::kSelfRegClass);
  } catch (const std::exception&) {
    return hresult::kSelfRegClass;
  }
}

extern "C" std::int32_t DllGetClassObject(const QvGuid* clsid, const QvGuid* iid, void** object) {
  if (object == nullptr) return hresult::kPointer;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return hresult::kInvalidArg;
  if (qvTypeLibrary().FindClass(*clsid) == nullptr || !creatorOf(*clsid)) {
    return hresult::kClassNotAvailable;
  }
  if (!(*iid == kIidIUnknown) && !(*iid == kIidIClassFactory)) return hresult::kNoInterface;
  try {
    *object = new ClassFactory(*clsid);
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  }
  return hresult::kOk;
}

extern "C" std::int32_t DllCanUnloadNow(void) {
  return liveFactories.load() == 0 && serverLocks.load() == 0 && liveControls.load() == 0
             ? hresult::kOk
             : hresult::kFalse;
}
