// Registration through the exported entry points, in a temporary registry
// file, and the class objects.
#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <cstdlib>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/HResult.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "QvMultiColumn/automation/Registration.h"
#include "RegistryFile.h"

namespace velmora {
namespace {

// Calls the library's exported entry points and checks their result codes, the entries they add to
// or remove from a registry file, and when the library reports that it can be unloaded. SetUp
// points QVMULTICOLUMN_REGISTRY into a fresh temporary directory before a test body runs, so no
// test sees another's file. The variable, the creation hooks and the count of live objects belong
// to the process, not to the fixture. TearDown clears the variable and both hooks; a test has to
// bring the count back to zero itself.
class Registration : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString registry;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Nothing here creates the reg directory, so saving has to make it. The corrupt file test,
    // which writes the file itself, makes it first.
    registry = dir.filePath(QStringLiteral("reg/registry.json"));
    setenv("QVMULTICOLUMN_REGISTRY", registry.toUtf8().constData(), 1);
  }
  void TearDown() override {
    unsetenv("QVMULTICOLUMN_REGISTRY");
    // An empty function takes the hook away. A hook left in place would make its class available
    // to the next test, and one that captures locals would refer to variables that no longer
    // exist.
    setControlCreator(kClsidQvComboBox, {});
    setControlCreator(kClsidQvListBox, {});
  }
};

TEST_F(Registration, RegisterEntersTheLibraryTheClassesAndTheirPictures) {
  ASSERT_EQ(DllRegisterServer(), hresult::kOk);
  const RegistryFile reg = RegistryFile::Load(registry);
  // The path depends on where the library was loaded from, so it is asked for at run time. Were it
  // empty, the rows built on it would prove nothing.
  const QString library = thisLibraryPath();
  ASSERT_FALSE(library.isEmpty());
  const struct {
    const char* key;
    const char* name;
    QString value;
  } expected[] = {
      {"TypeLib\\{9FEFC72E-576E-46D2-BDAD-EC262AEBDA2A}\\2.0", "", QStringLiteral("Quorvel MultiColumn Controls")},
      {"TypeLib\\{9FEFC72E-576E-46D2-BDAD-EC262AEBDA2A}\\2.0\\409\\linux", "", library},
      {"CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\ProgID", "", QStringLiteral("QvMultiColumn.QvComboBox")},
      {"CLSID\\{BB73B9F1-7635-4806-B129-2C742C3AE968}\\ProgID", "", QStringLiteral("QvMultiColumn.QvListBox")},
      {"CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\Control", "", QString()},
      {"CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\InprocServer32", "", library},
      {"CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\ToolboxBitmap32", "", library + QStringLiteral(", 30001")},
      {"CLSID\\{BB73B9F1-7635-4806-B129-2C742C3AE968}\\ToolboxBitmap32", "", library + QStringLiteral(", 30000")},
      {"CLSID\\{BB73B9F1-7635-4806-B129-2C742C3AE968}\\TypeLib", "", QStringLiteral("{9FEFC72E-576E-46D2-BDAD-EC262AEBDA2A}")},
      {"QvMultiColumn.QvComboBox\\CLSID", "", QStringLiteral("{EA24031F-8418-433B-83C0-00AB0769A109}")},
      {"QvMultiColumn.QvListBox\\CLSID", "", QStringLiteral("{BB73B9F1-7635-4806-B129-2C742C3AE968}")},
      {"Interface\\{EC5AD31E-5680-45C6-83D9-11EA0BC57967}", "", QStringLiteral("_QvComboBox")},
      {"Interface\\{03E54E2E-68BD-4E77-97DB-B1A69BE143AD}", "", QStringLiteral("__QvListBox")},
  };
  for (const auto& e : expected) {
    // Value returns an optional, which tells a missing entry from an empty one: the Control row
    // passes only if the entry exists and holds an empty string.
    const auto value = reg.Value(QString::fromLatin1(e.key), QString::fromLatin1(e.name));
    ASSERT_TRUE(value.has_value()) << e.key;
    EXPECT_EQ(*value, e.value) << e.key;
  }
  // Registering twice changes nothing.
  QFile f(registry);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are compared, not parsed values, so a second run that only reorders or
  // duplicates records fails too.
  const QByteArray once = f.readAll();
  f.close();
  ASSERT_EQ(DllRegisterServer(), hresult::kOk);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), once);
}

TEST_F(Registration, UnregisterRemovesExactlyWhatRegistrationWrote) {
  // Records of another library in the same file, one inside a key of ours.
  RegistryFile before;
  before.SetValue(QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}"), QString(), QStringLiteral("Other.Control"));
  before.SetValue(QStringLiteral("Other.Control\\CLSID"), QString(), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  // Registration writes this key's default value, so removal must take out that one value and
  // leave the key in place for Note.
  before.SetValue(QStringLiteral("CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\InprocServer32"),
                  QStringLiteral("Note"), QStringLiteral("kept"));
  before.Save(registry);
  const QStringList keysBefore = RegistryFile::Load(registry).Keys();

  ASSERT_EQ(DllRegisterServer(), hresult::kOk);
  // Without this check, two calls that do nothing would pass the comparison of the key lists
  // below.
  EXPECT_GT(RegistryFile::Load(registry).Keys().size(), keysBefore.size());
  ASSERT_EQ(DllUnregisterServer(), hresult::kOk);

  const RegistryFile after = RegistryFile::Load(registry);
  EXPECT_EQ(after.Keys(), keysBefore);
  EXPECT_EQ(after.Value(QStringLiteral("Other.Control\\CLSID"), QString()), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(after.Value(QStringLiteral("CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\InprocServer32"),
                        QStringLiteral("Note")),
            "kept");
  EXPECT_FALSE(after.Value(QStringLiteral("CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\InprocServer32"), QString()));
}

TEST_F(Registration, UnregisterWithoutARegistryFileSucceedsAndCreatesNone) {
  EXPECT_EQ(DllUnregisterServer(), hresult::kOk);
  EXPECT_FALSE(QFile::exists(registry));
}

TEST_F(Registration, ACorruptRegistryFileFailsAndIsLeftAsItWas) {
  QDir().mkpath(QFileInfo(registry).absolutePath());
  QFile f(registry);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The text stops inside a member name, so it is not valid JSON. Both entry points must give up
  // before writing; the bytes read back at the end show that neither replaced the file.
  f.write("{\"format\": \"QvMultiColumn registry\", \"vers");
  f.close();
  EXPECT_EQ(DllRegisterServer(), hresult::kSelfRegClass);
  EXPECT_EQ(DllUnregisterServer(), hresult::kSelfRegClass);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "{\"format\": \"QvMultiColumn registry\", \"vers");
}

TEST_F(Registration, TheRegistryPathFollowsTheEnvironment) {
  EXPECT_EQ(defaultRegistryPath(), registry);
  unsetenv("QVMULTICOLUMN_REGISTRY");
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(defaultRegistryPath(), "/tmp/xdg-data/QvMultiColumn/registry.json");
  // A relative XDG_DATA_HOME counts as unset, so the result is the same path under the home
  // directory as after the unsetenv below.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultRegistryPath(), QDir::homePath() + "/.local/share/QvMultiColumn/registry.json");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultRegistryPath(), QDir::homePath() + "/.local/share/QvMultiColumn/registry.json");
}

TEST_F(Registration, ClassObjectsForUnknownOrUnhookedClassesAreNotAvailable) {
  const QvGuid unknown = *guidFromString(QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
  // A non-null marker that is not dereferenced; it shows that the failing call itself stores null.
  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(DllGetClassObject(&unknown, &kIidIClassFactory, &object), hresult::kClassNotAvailable);
  EXPECT_EQ(object, nullptr);
  // A known class before the controls library set its creation hook.
  EXPECT_EQ(DllGetClassObject(&kClsidQvListBox, &kIidIClassFactory, &object), hresult::kClassNotAvailable);
  // This class has no hook either, yet the answer is kPointer: the null out pointer is checked
  // before availability.
  EXPECT_EQ(DllGetClassObject(&kClsidQvListBox, &kIidIClassFactory, nullptr), hresult::kPointer);
  EXPECT_EQ(DllCanUnloadNow(), hresult::kOk);
}

TEST_F(Registration, AClassObjectCreatesControlsThroughTheHook) {
  QObject* made = nullptr;
  setControlCreator(kClsidQvComboBox, [&](QObject* parent) {
    made = new QObject(parent);
    made->setObjectName(QStringLiteral("QvComboBox1"));
    return made;
  });
  void* object = nullptr;
  // The hook is set by now, so this refusal is about the interface alone: a class object answers
  // for IClassFactory and IUnknown but not for IDispatch.
  EXPECT_EQ(DllGetClassObject(&kClsidQvComboBox, &kIidIDispatch, &object), hresult::kNoInterface);
  ASSERT_EQ(DllGetClassObject(&kClsidQvComboBox, &kIidIClassFactory, &object), hresult::kOk);
  auto* factory = static_cast<ClassFactory*>(object);
  EXPECT_TRUE(factory->Clsid() == kClsidQvComboBox);
  EXPECT_EQ(DllCanUnloadNow(), hresult::kFalse);

  QObject outer;
  QObject* control = nullptr;
  EXPECT_EQ(factory->CreateInstance(&outer, nullptr, &control), hresult::kNoAggregation);
  ASSERT_EQ(factory->CreateInstance(nullptr, nullptr, &control), hresult::kOk);
  EXPECT_EQ(control, made);
  EXPECT_EQ(control->objectName(), "QvComboBox1");

  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(DllCanUnloadNow(), hresult::kFalse) << "a control is still alive";
  // The hook returned a plain QObject that knows nothing of the count, so the library has to
  // notice its destruction from outside.
  delete control;
  EXPECT_EQ(DllCanUnloadNow(), hresult::kOk);

  // A server lock keeps the library loaded too.
  ASSERT_EQ(DllGetClassObject(&kClsidQvComboBox, &kIidIUnknown, &object), hresult::kOk);
  factory = static_cast<ClassFactory*>(object);
  factory->LockServer(true);
  factory->Release();
  EXPECT_EQ(DllCanUnloadNow(), hresult::kFalse);
  factory->LockServer(false);
  EXPECT_EQ(DllCanUnloadNow(), hresult::kOk);
}

TEST_F(Registration, AFailingHookIsReportedToTheCaller) {
  // The exception must stop inside CreateInstance, which turns it into kFail and sets the out
  // pointer to null. The final kOk shows that a failed creation leaves nothing counted as alive.
  setControlCreator(kClsidQvListBox, [](QObject*) -> QObject* {
    throw AutomationError(380, QStringLiteral("cannot create"));
  });
  void* object = nullptr;
  ASSERT_EQ(DllGetClassObject(&kClsidQvListBox, &kIidIClassFactory, &object), hresult::kOk);
  auto* factory = static_cast<ClassFactory*>(object);
  QObject* control = reinterpret_cast<QObject*>(0x1);
  EXPECT_EQ(factory->CreateInstance(nullptr, nullptr, &control), hresult::kFail);
  EXPECT_EQ(control, nullptr);
  factory->Release();
  EXPECT_EQ(DllCanUnloadNow(), hresult::kOk);
}

}  // namespace
}  // namespace velmora
