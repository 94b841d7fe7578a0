// Late-bound access to an object through its interface in the type library:
// identifiers by name, and invocation of a property read, a property
// assignment or a method by identifier with variant arguments, as a
// dispatch interface does it. The object itself is a DispatchTarget: it only
// runs members whose arguments were already checked, converted to their
// declared types and completed with the defaults of optional ones.
#pragma once

#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <utility>

#include "TypeLibrary.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

using typelib::DispId;

// Invocation kinds, combinable as in DISPATCH_* (a caller that does not know
// whether a name is a method or a property passes kMethod | kPropertyGet).
namespace invoke_flag {
constexpr unsigned kMethod = 0x1;
constexpr unsigned kPropertyGet = 0x2;
constexpr unsigned kPropertyPut = 0x4;
constexpr unsigned kPropertyPutRef = 0x8;
}  // namespace invoke_flag

// How one call reaches a member.
enum class Access { Method, Get, Put, PutRef };

class QVMULTICOLUMN_EXPORT DispatchTarget {
 public:
  virtual ~DispatchTarget() = default;

  // Runs member dispid. args holds one value per declared argument, in order
  // and of the declared kinds (a left-out optional argument with no default
  // is its kind's empty value, or missingArgument() for a Variant); for Put
  // and PutRef the new value comes last. Changes the call makes to by-reference
  // arguments in args go back to the caller. Returns the result (ignored for
  // assignments and methods without one). Errors are thrown as the control's
  // own QvOperationError and reach the caller unchanged.
  virtual QVariant Call(DispId dispid, Access access, QVariantList& args) = 0;
};

// A target made of one callable per identifier and access: what a control
// hands to the late-bound layer.
class QVMULTICOLUMN_EXPORT DispatchTable : public DispatchTarget {
 public:
  using Handler = std::function<QVariant(QVariantList& args)>;

  // Sets the callable of (dispid, access), replacing an earlier one.
  void On(DispId dispid, Access access, Handler handler);

  // Throws AutomationError DISP_E_MEMBERNOTFOUND when no callable is set.
  QVariant Call(DispId dispid, Access access, QVariantList& args) override;

 private:
  std::map<std::pair<DispId, Access>, Handler> handlers_;
};

// Late-bound access to one object through one interface. Every failure is an
// AutomationError whose number is the dispatch result (DISP_E_UNKNOWNNAME,
// DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL,
// DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW), except errors of the target's own,
// which pass through unchanged.
class QVMULTICOLUMN_EXPORT Dispatcher {
 public:
  Dispatcher(const typelib::Interface& iface, DispatchTarget& target)
      : iface_(iface), target_(target) {}

  const typelib::Interface& Interface() const { return iface_; }

  // The identifier of a member, its name compared without regard to case.
  DispId GetIDOfName(const QString& name) const;

  // Invokes member dispid. flags: invoke_flag bits. args: the arguments in
  // declared order, then the new value for an assignment; fewer than
  // declared leaves the trailing optional ones out, and missingArgument()
  // leaves out one in the middle. By-reference arguments receive the
  // values the call leaves in them (in the caller's kind where it converts).
  QVariant Invoke(DispId dispid, unsigned flags, QVariantList& args);
  QVariant Invoke(DispId dispid, unsigned flags, QVariantList&& args) { return Invoke(dispid, flags, args); }

  // Shortcuts by name.
  QVariant Get(const QString& name, QVariantList args = {});
  void Put(const QString& name, const QVariant& value);
  void PutRef(const QString& name, const QVariant& value);
  QVariant Call(const QString& name, QVariantList& args);
  QVariant Call(const QString& name, QVariantList&& args = {}) { return Call(name, args); }

 private:
  const typelib::Interface& iface_;
  DispatchTarget& target_;
};

}  // namespace velmora
