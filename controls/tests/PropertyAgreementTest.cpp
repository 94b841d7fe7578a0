// The type library and the controls' meta-objects describe the same members:
// late-bound access reaches each type-library member through the Q_PROPERTY
// or Q_INVOKABLE of its name, so every property of a control's default
// interface must be a Q_PROPERTY of the same name (of a compatible type,
// readable, writable exactly when the interface lets it be assigned), every
// method and indexed property a Q_INVOKABLE taking the declared arguments,
// and every Q_PROPERTY and Q_INVOKABLE of the control a member of the
// interface, except the few kept for Qt programs only, listed here. Events
// likewise: each event of the event interface is the control's signal of the
// same name, with references of the event's argument types.
#include <QMetaMethod>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"

namespace velmora {
namespace {

using typelib::DataType;
using typelib::Member;
using typelib::MemberKind;
using typelib::PropertyAccess;

struct Control {
  const char* name;
  const QMetaObject* meta;
  const typelib::Interface* iface;
  const typelib::Interface* events;
  // Members of the class that are no part of its late-bound interface.
  std::set<std::string> qtOnlyProperties;
  std::set<std::string> qtOnlyMethods;
};

std::vector<Control> controls() {
  return {
      // DroppedDown: whether the list is open, for Qt programs and tests.
      // InitNew: a container's initialisation of a new control.
      {"QvComboBox", &QvComboBox::staticMetaObject, &qvComboBoxInterface(),
       qvTypeLibrary().FindInterface(kDiidQvComboBoxEvents), {"DroppedDown"}, {"InitNew"}},
      // ApplyBorder: gives the list view the frame Appearance and
      // BorderStyle describe, after a container loaded them.
      {"QvListBox", &QvListBox::staticMetaObject, &qvListBoxInterface(),
       qvTypeLibrary().FindInterface(kDiidQvListBoxEvents), {}, {"InitNew", "ApplyBorder"}},
  };
}

// The C++ types a member of a declared type may have. Enumerations are 32-bit
// in the type library; the controls keep the 16-bit ones as short.
bool compatible(DataType declared, QMetaType type) {
  switch (declared) {
    case DataType::Void: return type.id() == QMetaType::Void;
    case DataType::Boolean: return type == QMetaType::fromType<bool>();
    case DataType::Int16: return type == QMetaType::fromType<short>();
    case DataType::Int32: return type == QMetaType::fromType<int>();
    case DataType::Single: return type == QMetaType::fromType<float>();
    case DataType::Text: return type == QMetaType::fromType<QString>();
    case DataType::Variant: return type == QMetaType::fromType<QVariant>();
    case DataType::Color: return type == QMetaType::fromType<uint>();
    case DataType::Font: return type == QMetaType::fromType<QFont>();
    case DataType::DataSource: return type == QMetaType::fromType<QvDataSourcePtr>();
    case DataType::SortOrder:
    case DataType::Alignment:
    case DataType::Appearance:
    case DataType::BorderStyle:
      return type == QMetaType::fromType<int>() || type == QMetaType::fromType<short>();
  }
  return false;
}

std::string where(const Control& c, const QString& member) { return std::string(c.name) + "." + member.toStdString(); }

// The class's own public Q_INVOKABLEs called name with paramCount parameters.
std::vector<QMetaMethod> invokables(const QMetaObject& meta, const QByteArray& name, int paramCount) {
  std::vector<QMetaMethod> out;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod m = meta.method(i);
    if (m.methodType() == QMetaMethod::Method && m.access() == QMetaMethod::Public && m.name() == name &&
        m.parameterCount() == paramCount) {
      out.push_back(m);
    }
  }
  return out;
}

// Checks that the class has one Q_INVOKABLE name(params..., extra) returning
// result.
void expectInvokable(const Control& c, const QByteArray& name, const std::vector<typelib::Parameter>& params,
                     std::optional<DataType> extra, DataType result) {
  const int count = static_cast<int>(params.size()) + (extra ? 1 : 0);
  const auto found = invokables(*c.meta, name, count);
  const std::string what = where(c, QString::fromLatin1(name));
  ASSERT_EQ(found.size(), 1u) << what << " with " << count << " argument(s) is no Q_INVOKABLE";
  const QMetaMethod& m = found.front();
  for (int i = 0; i < count; ++i) {
    const DataType declared = i < static_cast<int>(params.size()) ? params[static_cast<std::size_t>(i)].type : *extra;
    EXPECT_TRUE(compatible(declared, m.parameterMetaType(i)))
        << what << " argument " << i + 1 << ": " << typelib::dataTypeName(declared) << " vs "
        << m.parameterMetaType(i).name();
  }
  EXPECT_TRUE(compatible(result, m.returnMetaType()))
      << what << " returns " << m.returnMetaType().name() << ", declared " << typelib::dataTypeName(result);
}

TEST(PropertyAgreement, EveryInterfaceMemberHasItsQtMember) {
  for (const Control& c : controls()) {
    for (const Member& m : c.iface->members) {
      const std::string what = where(c, m.name);
      const QByteArray name = m.name.toLatin1();
      if (m.kind == MemberKind::Method) {
        expectInvokable(c, name, m.params, std::nullopt, m.type);
        continue;
      }
      if (!m.params.empty()) {
        // An indexed property: read through its name, assigned through set<Name>.
        expectInvokable(c, name, m.params, std::nullopt, m.type);
        if (m.access != PropertyAccess::Get) expectInvokable(c, "set" + name, m.params, m.type, DataType::Void);
        continue;
      }
      const int index = c.meta->indexOfProperty(name.constData());
      ASSERT_GE(index, c.meta->propertyOffset()) << what << " is no Q_PROPERTY of the class";
      const QMetaProperty p = c.meta->property(index);
      EXPECT_TRUE(p.isReadable()) << what;
      EXPECT_EQ(p.isWritable(), m.access != PropertyAccess::Get) << what << ": writable as the interface says";
      EXPECT_TRUE(compatible(m.type, p.metaType()))
          << what << " is " << p.metaType().name() << ", declared " << typelib::dataTypeName(m.type);
    }
  }
}

TEST(PropertyAgreement, EveryQtMemberIsInTheInterfaceOrListedAsQtOnly) {
  for (const Control& c : controls()) {
    for (int i = c.meta->propertyOffset(); i < c.meta->propertyCount(); ++i) {
      const QString name = QString::fromLatin1(c.meta->property(i).name());
      const Member* m = c.iface->FindMember(name);
      const bool listed = c.qtOnlyProperties.count(name.toStdString()) > 0;
      if (listed) {
        EXPECT_EQ(m, nullptr) << where(c, name) << " is listed as Qt-only but is in the interface";
        continue;
      }
      ASSERT_NE(m, nullptr) << where(c, name) << " is a Q_PROPERTY the interface lacks";
      EXPECT_EQ(m->name, name) << "same name, same case";
      EXPECT_EQ(m->kind, MemberKind::Property) << where(c, name);
      EXPECT_TRUE(m->params.empty()) << where(c, name);
    }
    std::set<QByteArray> seen;
    for (int i = c.meta->methodOffset(); i < c.meta->methodCount(); ++i) {
      const QMetaMethod method = c.meta->method(i);
      if (method.methodType() != QMetaMethod::Method || !seen.insert(method.name()).second) continue;
      const QString name = QString::fromLatin1(method.name());
      if (c.qtOnlyMethods.count(name.toStdString()) > 0) {
        EXPECT_EQ(c.iface->FindMember(name), nullptr) << where(c, name) << " is listed as Qt-only";
        continue;
      }
      // A method, an indexed property, or the assignment of one.
      const Member* m = c.iface->FindMember(name);
      if (m == nullptr && name.startsWith(QLatin1String("set"))) {
        m = c.iface->FindMember(name.mid(3));
        ASSERT_NE(m, nullptr) << where(c, name) << " is a Q_INVOKABLE the interface lacks";
        EXPECT_EQ(m->kind, MemberKind::Property) << where(c, name);
        EXPECT_FALSE(m->params.empty()) << where(c, name) << " assigns a property without index";
        continue;
      }
      ASSERT_NE(m, nullptr) << where(c, name) << " is a Q_INVOKABLE the interface lacks";
      EXPECT_EQ(m->name, name) << "same name, same case";
      EXPECT_TRUE(m->kind == MemberKind::Method || !m->params.empty())
          << where(c, name) << " is a property without index; it must be a Q_PROPERTY";
    }
    for (const std::string& name : c.qtOnlyProperties) {
      EXPECT_GE(c.meta->indexOfProperty(name.c_str()), c.meta->propertyOffset()) << c.name << "." << name;
    }
  }
}

// The signal argument of an event argument's type.
QByteArray referenceOf(DataType type) {
  switch (type) {
    case DataType::Int16: return "short&";
    case DataType::Single: return "float&";
    case DataType::Boolean: return "bool&";
    default: return "?";
  }
}

// PropertyChanged is the controls' change notification for Qt programs.
TEST(PropertyAgreement, EveryEventIsASignalOfTheSameNameAndArguments) {
  for (const Control& c : controls()) {
    ASSERT_NE(c.events, nullptr);
    std::set<QByteArray> signalNames;
    for (int i = c.meta->methodOffset(); i < c.meta->methodCount(); ++i) {
      const QMetaMethod m = c.meta->method(i);
      if (m.methodType() != QMetaMethod::Signal) continue;
      signalNames.insert(m.name());
      if (m.name() == "PropertyChanged") continue;
      const typelib::Event* e = c.events->FindEvent(QString::fromLatin1(m.name()));
      ASSERT_NE(e, nullptr) << where(c, QString::fromLatin1(m.name())) << " is a signal the event interface lacks";
      EXPECT_EQ(e->name.toLatin1(), m.name()) << "same name, same case";
      ASSERT_EQ(m.parameterCount(), static_cast<int>(e->params.size())) << where(c, e->name);
      for (int p = 0; p < m.parameterCount(); ++p) {
        EXPECT_EQ(m.parameterTypes()[p], referenceOf(e->params[static_cast<std::size_t>(p)].type))
            << where(c, e->name) << " argument " << p + 1;
      }
    }
    for (const typelib::Event& e : c.events->events) {
      EXPECT_EQ(signalNames.count(e.name.toLatin1()), 1u) << where(c, e.name) << " is an event without a signal";
    }
  }
}

}  // namespace
}  // namespace velmora
