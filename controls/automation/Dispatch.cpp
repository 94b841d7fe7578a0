/*
 * Calls members of a described interface by name or dispatch id. Dispatcher finds the member,
 * picks the kind of access from the caller's flags, and turns the caller's arguments into a full
 * list of declared types. DispatchTable then runs the handler registered for that id and access,
 * after which by-reference arguments and the result are converted back. Failures found on the way
 * are thrown as AutomationError with an HRESULT as the number.
 */
#include "QvMultiColumn/automation/Dispatch.h"

#include <QFont>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/HResult.h"

namespace velmora {

using namespace typelib;

namespace {

[[noreturn]] void fail(hresult::HResult hr, const QString& what) { throw AutomationError(hr, what); }

// Flags may be combined, and the order of the tests decides: with both put and get set, a GetPut
// property is assigned, while one that is not assignable that way is read. A property takes only
// the assignment form its own access names, so a plain put on a GetPutRef property ends in
// kMemberNotFound.
Access chooseAccess(const Member& m, unsigned flags) {
  using namespace invoke_flag;
  if (m.kind == MemberKind::Method) {
    if (flags & kMethod) return Access::Method;
  } else {
    if ((flags & kPropertyPutRef) && m.access == PropertyAccess::GetPutRef) return Access::PutRef;
    if ((flags & kPropertyPut) && m.access == PropertyAccess::GetPut) return Access::Put;
    if (flags & kPropertyGet) return Access::Get;
  }
  fail(hresult::kMemberNotFound,
       QStringLiteral("Member \"%1\" cannot be invoked that way").arg(m.name));
}

// The value a left-out optional argument takes when it has no default.
QVariant emptyValueOf(DataType type) {
  const auto kind = valueKindOf(type);
  if (!kind) return missingArgument();
  switch (*kind) {
    case ValueKind::Text: return QString();
    case ValueKind::Boolean: return false;
    case ValueKind::Int16: return QVariant::fromValue<short>(0);
    case ValueKind::Int32: return 0;
    case ValueKind::Single: return 0.0f;
    case ValueKind::Double: return 0.0;
    case ValueKind::Color: return 0u;
    case ValueKind::Font: return QFont();
    default: return QVariant();
  }
}

// Converts an argument to its declared type; conversion errors become the
// dispatch results, naming the argument (numbered from 1).
QVariant convertArgument(const QVariant& value, DataType type, const QString& what) {
  const auto kind = valueKindOf(type);
  if (!kind) return value;
  try {
    return convertTo(value, *kind);
  } catch (const AutomationError& e) {
    // Overflow keeps its own result code; every other conversion error is reported as a type
    // mismatch.
    if (e.number() == automation_errnum::kOverflow) fail(hresult::kOverflow, QStringLiteral("Overflow: %1").arg(what));
    fail(hresult::kTypeMismatch, QStringLiteral("Type mismatch: %1").arg(what));
  }
}

// The value a by-reference argument hands back, in the caller's own kind
// where that converts.
QVariant valueForCaller(const QVariant& callerValue, const QVariant& newValue) {
  const auto kind = kindOf(callerValue);
  // These kinds give no useful type to convert to, so the new value is handed back as it is.
  if (!kind || *kind == ValueKind::Empty || *kind == ValueKind::Missing || *kind == ValueKind::Object) {
    return newValue;
  }
  try {
    return convertTo(newValue, *kind);
  } catch (const AutomationError&) {
    return newValue;
  }
}

}  // namespace

// The key joins id and access, so reading and assigning one property have separate handlers.
// Registering the same pair again replaces the earlier handler.
void DispatchTable::On(DispId dispid, Access access, Handler handler) {
  handlers_[{dispid, access}] = std::move(handler);
}

QVariant DispatchTable::Call(DispId dispid, Access access, QVariantList& args) {
  const auto it = handlers_.find({dispid, access});
  // An entry holding an empty handler counts as not implemented, just like a missing one.
  if (it == handlers_.end() || !it->second) {
    fail(hresult::kMemberNotFound, QStringLiteral("Member %1 is not implemented").arg(dispid));
  }
  return it->second(args);
}

DispId Dispatcher::GetIDOfName(const QString& name) const {
  const Member* m = iface_.FindMember(name);
  if (m == nullptr) {
    fail(hresult::kUnknownName, QStringLiteral("Unknown name \"%1\" in %2").arg(name, iface_.name));
  }
  return m->dispid;
}

// Arguments come in declaration order, with the value to assign last. The list is changed in place
// for by-reference parameters.
QVariant Dispatcher::Invoke(DispId dispid, unsigned flags, QVariantList& args) {
  const Member* m = iface_.FindMember(dispid);
  if (m == nullptr) {
    fail(hresult::kMemberNotFound, QStringLiteral("No member %1 in %2").arg(dispid).arg(iface_.name));
  }
  const Access access = chooseAccess(*m, flags);
  const bool assigns = access == Access::Put || access == Access::PutRef;
  const qsizetype declared = static_cast<qsizetype>(m->params.size());
  // The assigned value is not a parameter: a put with one argument gives 0 here, and a put with an
  // empty list gives -1, which is refused next.
  const qsizetype given = assigns ? args.size() - 1 : args.size();
  if (given < 0) fail(hresult::kBadParamCount, QStringLiteral("No value to assign to %1").arg(m->name));
  if (given > declared) {
    fail(hresult::kBadParamCount,
         QStringLiteral("%1 takes %2 argument(s), %3 given").arg(m->name).arg(declared).arg(given));
  }

  QVariantList callArgs;
  callArgs.reserve(declared + (assigns ? 1 : 0));
  for (qsizetype i = 0; i < declared; ++i) {
    const Parameter& p = m->params[static_cast<std::size_t>(i)];
    // An argument counts as left out both when the list is too short and when a missing marker
    // stands in its place, so a middle argument can be skipped.
    const bool present = i < given && !isMissing(args[i]);
    if (!present) {
      if (!p.optional) {
        fail(hresult::kParamNotOptional,
             QStringLiteral("Argument \"%1\" of %2 is not optional").arg(p.name, m->name));
      }
      callArgs << (p.defaultValue.isValid() ? p.defaultValue : emptyValueOf(p.type));
      continue;
    }
    callArgs << convertArgument(args[i], p.type,
                                QStringLiteral("argument %1 (\"%2\") of %3").arg(i + 1).arg(p.name, m->name));
  }
  if (assigns) {
    // Handlers find the assigned value at index declared, after all parameters, including those
    // filled in with defaults.
    callArgs << convertArgument(args.back(), m->type, QStringLiteral("value assigned to %1").arg(m->name));
  }

  // callArgs is passed by reference so that a handler can change its by-reference entries; it must
  // not shorten the list, as the loop below reads it by the caller's indexes.
  const QVariant result = target_.Call(m->dispid, access, callArgs);

  // Runs over given, not declared, since a parameter the caller left off has no slot to write to.
  // Missing markers stay as they were.
  for (qsizetype i = 0; i < given; ++i) {
    if (m->params[static_cast<std::size_t>(i)].byRef && !isMissing(args[i])) {
      args[i] = valueForCaller(args[i], callArgs[i]);
    }
  }
  // Assignments return an invalid QVariant whatever the handler returned.
  if (assigns || m->type == DataType::Void) return QVariant();
  return convertArgument(result, m->type, QStringLiteral("result of %1").arg(m->name));
}

// args is a copy here, so by-reference changes do not reach the caller; Call takes a reference and
// does pass them on.
QVariant Dispatcher::Get(const QString& name, QVariantList args) {
  return Invoke(GetIDOfName(name), invoke_flag::kPropertyGet, args);
}

void Dispatcher::Put(const QString& name, const QVariant& value) {
  QVariantList args{value};
  Invoke(GetIDOfName(name), invoke_flag::kPropertyPut, args);
}

void Dispatcher::PutRef(const QString& name, const QVariant& value) {
  QVariantList args{value};
  Invoke(GetIDOfName(name), invoke_flag::kPropertyPutRef, args);
}

QVariant Dispatcher::Call(const QString& name, QVariantList& args) {
  // Both flags are set so that one call form serves methods and readable properties alike; the
  // member's kind decides which applies.
  return Invoke(GetIDOfName(name), invoke_flag::kMethod | invoke_flag::kPropertyGet, args);
}

}  // namespace velmora
