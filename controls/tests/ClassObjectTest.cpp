// The library's exported entry points, reached through dlopen of the built
// shared library: registration and unregistration in a temporary registry
// file, and class objects creating working controls.
#include <dlfcn.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "QvMultiColumn/automation/HResult.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "QvMultiColumn/automation/Registration.h"
#include "RegistryFile.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {
namespace {

using RegisterFn = std::int32_t (*)();
using GetClassObjectFn = std::int32_t (*)(const QvGuid*, const QvGuid*, void**);

class ClassObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    registry = dir.filePath(QStringLiteral("registry.json"));
    setenv("QVMULTICOLUMN_REGISTRY", registry.toUtf8().constData(), 1);
    library = dlopen(QV_LIBRARY_FILE, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    registerServer = reinterpret_cast<RegisterFn>(dlsym(library, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<RegisterFn>(dlsym(library, "DllUnregisterServer"));
    getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<RegisterFn>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_TRUE(registerServer && unregisterServer && getClassObject && canUnloadNow);
  }
  void TearDown() override {
    unsetenv("QVMULTICOLUMN_REGISTRY");
    if (library) dlclose(library);
  }

  QTemporaryDir dir;
  QString registry;
  void* library = nullptr;
  RegisterFn registerServer = nullptr;
  RegisterFn unregisterServer = nullptr;
  GetClassObjectFn getClassObject = nullptr;
  RegisterFn canUnloadNow = nullptr;
};

TEST_F(ClassObjects, RegistrationEntersBothControlsAndUnregistrationRemovesThem) {
  RegistryFile other;
  other.SetValue(QStringLiteral("Other\\Key"), QString(), QStringLiteral("kept"));
  other.Save(registry);

  ASSERT_EQ(registerServer(), hresult::kOk);
  const RegistryFile reg = RegistryFile::Load(registry);
  EXPECT_EQ(reg.Value(QStringLiteral("QvMultiColumn.QvComboBox\\CLSID"), QString()),
            QStringLiteral("{EA24031F-8418-433B-83C0-00AB0769A109}"));
  EXPECT_EQ(reg.Value(QStringLiteral("QvMultiColumn.QvListBox\\CLSID"), QString()),
            QStringLiteral("{BB73B9F1-7635-4806-B129-2C742C3AE968}"));
  const auto server = reg.Value(QStringLiteral("CLSID\\{EA24031F-8418-433B-83C0-00AB0769A109}\\InprocServer32"), QString());
  ASSERT_TRUE(server.has_value());
  EXPECT_TRUE(server->contains(QStringLiteral("libQvMultiColumn.so"))) << server->toStdString();

  ASSERT_EQ(unregisterServer(), hresult::kOk);
  const RegistryFile after = RegistryFile::Load(registry);
  EXPECT_EQ(after.Keys(), QStringList{QStringLiteral("Other\\Key")});
}

TEST_F(ClassObjects, UnknownClassIsNotAvailable) {
  const QvGuid unknown{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(&unknown, &kIidIClassFactory, &object), hresult::kClassNotAvailable);
  EXPECT_EQ(object, nullptr);
}

TEST_F(ClassObjects, BothKnownClassesCreateWorkingControls) {
  void* comboObject = nullptr;
  void* listObject = nullptr;
  ASSERT_EQ(getClassObject(&kClsidQvComboBox, &kIidIClassFactory, &comboObject), hresult::kOk);
  ASSERT_EQ(getClassObject(&kClsidQvListBox, &kIidIUnknown, &listObject), hresult::kOk);
  auto* comboFactory = static_cast<ClassFactory*>(comboObject);
  auto* listFactory = static_cast<ClassFactory*>(listObject);
  EXPECT_EQ(canUnloadNow(), hresult::kFalse);

  QWidget form;
  QObject* created = nullptr;
  ASSERT_EQ(comboFactory->CreateInstance(nullptr, &form, &created), hresult::kOk);
  auto* combo = qobject_cast<QvComboBox*>(created);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->parentWidget(), &form);
  combo->setColumnHeads(false);
  combo->setRowValueList(QStringLiteral("Apple;Banana"));
  combo->setText(QStringLiteral("Banana"));
  EXPECT_EQ(combo->ListIndex(), 1);

  ASSERT_EQ(listFactory->CreateInstance(nullptr, nullptr, &created), hresult::kOk);
  auto* list = qobject_cast<QvListBox*>(created);
  ASSERT_NE(list, nullptr);
  list->setRowValueList(QStringLiteral("one;two"));
  EXPECT_EQ(list->ListCount(), 2);

  // Aggregation is refused; a parent that is no widget fails.
  QObject plain;
  EXPECT_EQ(listFactory->CreateInstance(&plain, nullptr, &created), hresult::kNoAggregation);
  EXPECT_EQ(listFactory->CreateInstance(nullptr, &plain, &created), hresult::kFail);

  comboFactory->Release();
  listFactory->Release();
  EXPECT_EQ(canUnloadNow(), hresult::kFalse);  // the controls still live
  delete list;
  delete combo;
  EXPECT_EQ(canUnloadNow(), hresult::kOk);
}

}  // namespace
}  // namespace velmora
