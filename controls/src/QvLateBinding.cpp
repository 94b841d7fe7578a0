// The dispatch tables and event connections of the two controls, and the
// class objects' creation hooks.
#include "QvMultiColumn/QvLateBinding.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include "controls/automation/AutomationError.h"
#include "controls/automation/Dispatch.h"
#include "controls/automation/QvTypeLibrary.h"
#include "controls/automation/Registration.h"
#include "controls/automation/ValueConversion.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"

namespace velmora {

namespace {

// Holds a control's dispatch table as a child object, so it lives and dies
// with the control.
class DispatchHolder : public QObject {
  Q_OBJECT
 public:
  explicit DispatchHolder(QObject* control) : QObject(control) {}
  DispatchTable table;
};

using Getter = std::function<QVariant()>;
using Setter = std::function<void(const QVariant&)>;

// Binds a property without arguments: read, and (when setter is given)
// assignment, by value or by reference, as the interface declares it. A
// member the interface lacks is left out.
void bindProperty(DispatchTable& table, const typelib::Interface& iface, const char* name, Getter getter,
                  Setter setter = {}) {
  const typelib::Member* m = iface.FindMember(QLatin1String(name));
  if (m == nullptr) return;
  table.On(m->dispid, Access::Get, [getter](QVariantList&) { return getter(); });
  if (!setter) return;
  const auto put = [setter](QVariantList& args) {
    setter(args.back());
    return QVariant();
  };
  table.On(m->dispid, Access::Put, put);
  if (m->access == typelib::PropertyAccess::GetPutRef) table.On(m->dispid, Access::PutRef, put);
}

// Binds one access of a member with arguments (methods, indexed properties).
void bindMember(DispatchTable& table, const typelib::Interface& iface, const char* name, Access access,
                DispatchTable::Handler handler) {
  const typelib::Member* m = iface.FindMember(QLatin1String(name));
  if (m == nullptr) return;
  table.On(m->dispid, access, std::move(handler));
}

#define QV_BIND(Name, Type, SetterName)                                                            \
  bindProperty(t, iface, #Name, [&c] { return QVariant::fromValue<Type>(c.Name()); },              \
               [&c](const QVariant& v) { c.SetterName(v.value<Type>()); })
#define QV_BIND_READONLY(Name, Type) \
  bindProperty(t, iface, #Name, [&c] { return QVariant::fromValue<Type>(c.Name()); })

// The members both controls have.
template <class Control>
void bindSharedMembers(DispatchTable& t, const typelib::Interface& iface, Control& c) {
  QV_BIND(Appearance, short, setAppearance);
  QV_BIND(BackColor, uint, setBackColor);
  QV_BIND(BorderStyle, short, setBorderStyle);
  QV_BIND(BoundColumn, short, setBoundColumn);
  QV_BIND(ColumnCount, int, setColumnCount);
  QV_BIND(ColumnHeads, bool, setColumnHeads);
  QV_BIND(ColumnWidths, QString, setColumnWidths);
  QV_BIND(Enabled, bool, setEnabledProperty);
  QV_BIND(Font, QFont, setFontProperty);
  QV_BIND(FontBold, bool, setFontBold);
  QV_BIND(FontItalic, bool, setFontItalic);
  QV_BIND(FontName, QString, setFontName);
  QV_BIND(FontSize, float, setFontSize);
  QV_BIND(FontStrikethru, bool, setFontStrikethru);
  QV_BIND(FontUnderline, bool, setFontUnderline);
  QV_BIND(ForeColor, uint, setForeColor);
  QV_BIND(GridLines, bool, setGridLines);
  QV_BIND_READONLY(ListCount, int);
  QV_BIND(ListIndex, int, setListIndex);
  QV_BIND(Locked, bool, setLocked);
  QV_BIND(RowSource, QvDataSourcePtr, setRowSource);
  QV_BIND(RowValueList, QString, setRowValueList);
  QV_BIND(Sorted, bool, setSorted);
  QV_BIND(SortKey, short, setSortKey);
  QV_BIND(SortOrder, int, setSortOrder);
  QV_BIND(Value, QString, setValue);

  bindMember(t, iface, "Column", Access::Get,
             [&c](QVariantList& a) { return QVariant(c.Column(a[0].toInt(), a[1].toInt())); });
  bindMember(t, iface, "List", Access::Get,
             [&c](QVariantList& a) { return QVariant(c.List(a[0].toInt(), a[1].toInt())); });
  bindMember(t, iface, "List", Access::Put, [&c](QVariantList& a) {
    c.setList(a[0].toInt(), a[1].toInt(), a[2].toString());
    return QVariant();
  });
  bindMember(t, iface, "ItemData", Access::Get, [&c](QVariantList& a) { return QVariant(c.ItemData(a[0].toInt())); });

  bindMember(t, iface, "SetFocus", Access::Method, [&c](QVariantList&) {
    c.SetFocus();
    return QVariant();
  });
  bindMember(t, iface, "FindItem", Access::Method, [&c](QVariantList& a) {
    return QVariant(c.FindItem(a[0].toString(), a[1].value<short>(), a[2].value<short>(), a[3].toBool()));
  });
  bindMember(t, iface, "AddItem", Access::Method, [&c](QVariantList& a) {
    const QVariant index = isMissing(a[1]) ? QVariant() : a[1];
    return QVariant(c.AddItem(a[0].toString(), index));
  });
  bindMember(t, iface, "RemoveItem", Access::Method, [&c](QVariantList& a) {
    c.RemoveItem(a[0].toInt());
    return QVariant();
  });
  bindMember(t, iface, "Clear", Access::Method, [&c](QVariantList&) {
    c.Clear();
    return QVariant();
  });
  bindMember(t, iface, "Requery", Access::Method, [&c](QVariantList&) {
    c.Requery();
    return QVariant();
  });
}

void bindComboMembers(DispatchTable& t, const typelib::Interface& iface, QvComboBox& c) {
  bindSharedMembers(t, iface, c);
  QV_BIND(AutoExpand, bool, setAutoExpand);
  QV_BIND(TextColumn, short, setTextColumn);
  QV_BIND(LimitToList, bool, setLimitToList);
  QV_BIND(ListRows, int, setListRows);
  QV_BIND(ListWidth, int, setListWidth);
  QV_BIND(MaxLength, int, setMaxLength);
  QV_BIND(SelLength, int, setSelLength);
  QV_BIND(SelStart, int, setSelStart);
  QV_BIND(SelText, QString, setSelText);
  QV_BIND(Text, QString, setText);
  QV_BIND(TextAlign, int, setTextAlign);
  bindMember(t, iface, "DropDown", Access::Method, [&c](QVariantList&) {
    c.DropDown();
    return QVariant();
  });
  bindMember(t, iface, "HideDropDown", Access::Method, [&c](QVariantList& a) {
    c.HideDropDown(a[0].toBool());
    return QVariant();
  });
}

#undef QV_BIND
#undef QV_BIND_READONLY

template <class Control>
DispatchTable& tableOf(Control& control, const typelib::Interface& iface,
                       void (*bind)(DispatchTable&, const typelib::Interface&, Control&)) {
  auto* holder = control.template findChild<DispatchHolder*>(QString(), Qt::FindDirectChildrenOnly);
  if (holder == nullptr) {
    holder = new DispatchHolder(&control);
    bind(holder->table, iface, control);
  }
  return holder->table;
}

void bindListMembers(DispatchTable& t, const typelib::Interface& iface, QvListBox& c) {
  bindSharedMembers(t, iface, c);
}

// --- events -----------------------------------------------------------------------

const typelib::Interface& eventsOf(const Guid& diid) { return *qvTypeLibrary().FindInterface(diid); }

typelib::DispId eventId(const typelib::Interface& events, const char* name) {
  return events.FindEvent(QLatin1String(name))->dispid;
}

template <class Control>
void connectSharedEvents(Control& c, QObject* holder, const QvEventSink& sink, const typelib::Interface& events) {
  const auto plain = [&](const char* name, void (Control::*signal)()) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id] {
      QVariantList args;
      sink(id, args);
    }, Qt::DirectConnection);
  };
  plain("Change", &Control::Change);
  plain("Click", &Control::Click);
  plain("DblClick", &Control::DblClick);
  const auto key = [&](const char* name, void (Control::*signal)(short&, short&)) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id](short& keyCode, short& shift) {
      QVariantList args{QVariant::fromValue(keyCode), QVariant::fromValue(shift)};
      sink(id, args);
      keyCode = args.value(0).template value<short>();
      shift = args.value(1).template value<short>();
    }, Qt::DirectConnection);
  };
  key("KeyDown", &Control::KeyDown);
  key("KeyUp", &Control::KeyUp);
  const typelib::DispId keyPress = eventId(events, "KeyPress");
  QObject::connect(&c, &Control::KeyPress, holder, [sink, keyPress](short& keyAscii) {
    QVariantList args{QVariant::fromValue(keyAscii)};
    sink(keyPress, args);
    keyAscii = args.value(0).template value<short>();
  }, Qt::DirectConnection);
  const typelib::DispId validate = eventId(events, "Validate");
  QObject::connect(&c, &Control::Validate, holder, [sink, validate](bool& cancel) {
    QVariantList args{QVariant(cancel)};
    sink(validate, args);
    cancel = args.value(0).toBool();
  }, Qt::DirectConnection);
}

void connectMouseEvents(QvListBox& c, QObject* holder, const QvEventSink& sink, const typelib::Interface& events) {
  const auto mouse = [&](const char* name, void (QvListBox::*signal)(short&, short&, float&, float&)) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id](short& button, short& shift, float& x, float& y) {
      QVariantList args{QVariant::fromValue(button), QVariant::fromValue(shift), QVariant::fromValue(x),
                        QVariant::fromValue(y)};
      sink(id, args);
      button = args.value(0).value<short>();
      shift = args.value(1).value<short>();
      x = args.value(2).value<float>();
      y = args.value(3).value<float>();
    }, Qt::DirectConnection);
  };
  mouse("MouseDown", &QvListBox::MouseDown);
  mouse("MouseMove", &QvListBox::MouseMove);
  mouse("MouseUp", &QvListBox::MouseUp);
}

// --- class objects ----------------------------------------------------------------

// Creates a control for a class object. Widgets need the application object
// of a widget program, and a parent that is a widget (or none).
template <class Control>
QObject* createControl(QObject* parent) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    throw AutomationError(hresult::kFail, QStringLiteral("A control needs a running QApplication"));
  }
  QWidget* parentWidget = qobject_cast<QWidget*>(parent);
  if (parent != nullptr && parentWidget == nullptr) {
    throw AutomationError(hresult::kInvalidArg, QStringLiteral("A control's parent must be a widget"));
  }
  return new Control(parentWidget);
}

// Sets the creation hooks when the library is loaded.
const bool kCreatorsSet = [] {
  setControlCreator(kClsidQvComboBox, &createControl<QvComboBox>);
  setControlCreator(kClsidQvListBox, &createControl<QvListBox>);
  return true;
}();

}  // namespace

DispatchTarget& dispatchTargetOf(QvComboBox& control) {
  return tableOf(control, qvComboBoxInterface(), &bindComboMembers);
}

DispatchTarget& dispatchTargetOf(QvListBox& control) {
  return tableOf(control, qvListBoxInterface(), &bindListMembers);
}

QObject* connectEventSink(QvComboBox& control, QvEventSink sink) {
  auto* holder = new QObject(&control);
  connectSharedEvents(control, holder, sink, eventsOf(kDiidQvComboBoxEvents));
  return holder;
}

QObject* connectEventSink(QvListBox& control, QvEventSink sink) {
  auto* holder = new QObject(&control);
  const typelib::Interface& events = eventsOf(kDiidQvListBoxEvents);
  connectSharedEvents(control, holder, sink, events);
  connectMouseEvents(control, holder, sink, events);
  return holder;
}

}  // namespace velmora

#include "QvLateBinding.moc"
