#include "engine/odbc/OdbcQuery.h"

#include <cmath>

#include "designer/inhouse/OdbcValueType.h"
#include "engine/DateSerial.h"
#include "engine/EngineError.h"
#include "odbc/ConnectionPool.h"
#include "odbc/OdbcError.h"

namespace velmora::engine::odbc {

namespace layer = velmora::odbc;

namespace {

// The driver's records as the engine's messages show them.
Text joined(const layer::OdbcError& e) { return layer::JoinDiagnostics(e.Diagnostics(), u"no message from the driver", 10); }

// The engine's error for a failure to connect to dsn as userId.
EngineError connectError(const layer::OdbcError& e, const Text& dsn, const Text& userId) {
  switch (e.FailedStep()) {
    case layer::Step::StartEnvironment:
      return EngineError(engine_errnum::kOdbcError, u"cannot start the ODBC driver manager");
    case layer::Step::AllocateConnection:
      return EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC connection");
    case layer::Step::AllocateStatement:
      return EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC statement on " + dsn);
    case layer::Step::MakeReadOnly:
      return EngineError(engine_errnum::kOdbcError,
                         u"cannot make the connection to ODBC data source " + dsn + u" read-only: " + joined(e));
    default: break;
  }
  switch (e.Kind()) {
    case layer::FailureKind::DataSourceMissing:
      return EngineError(engine_errnum::kDataSourceNotFound, u"ODBC data source " + dsn + u" not found");
    case layer::FailureKind::LoginRefused:
      return EngineError(engine_errnum::kLoginRefused, u"ODBC data source " + dsn + u" refused the login of user " +
                                                           (userId.empty() ? Text(u"(none)") : userId) + u" (" +
                                                           joined(e) + u")");
    default:
      return EngineError(engine_errnum::kOdbcError, u"cannot connect to ODBC data source " + dsn + u": " + joined(e));
  }
}

}  // namespace

Connection::Connection(const Text& dsn, const Text& userId, const Text& password) : dsn_(dsn) {
  try {
    // Reports only read: the session is made read-only before it is used.
    shared_ = layer::ConnectionPool::Instance().Acquire(dsn, userId, password, layer::SessionUse::ReadOnly);
  } catch (const layer::OdbcError& e) {
    throw connectError(e, dsn, userId);
  }
}

Connection::~Connection() = default;

Statement::Statement(Connection& connection, const Text& sql) : connection_(connection), sql_(sql) {
  try {
    statement_ = std::make_unique<layer::Statement>(connection.Shared());
  } catch (const layer::OdbcError&) {
    throw EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC statement on " + connection.DataSource());
  }
  try {
    statement_->Prepare(sql);
  } catch (const layer::OdbcError& e) {
    throw EngineError(engine_errnum::kQueryFailed, u"the data source " + connection.DataSource() +
                                                       u" refused the query: " + joined(e) + u"\n  query: " + sql);
  }
}

Statement::~Statement() = default;

void Statement::SetParameter(std::size_t index, const Value& v) {
  switch (v.kind) {
    case ValueKind::Null:
    case ValueKind::Error:
      statement_->SetNull(index);
      break;
    case ValueKind::String:
      statement_->SetText(index, v.text);
      break;
    case ValueKind::Date: {
      const CivilDateTime c = FromSerial(v.number);
      statement_->SetTimestamp(index, {c.year, c.month, c.day, c.hour, c.minute, c.second});
      break;
    }
    default:
      statement_->SetNumber(index, v.kind == ValueKind::Boolean    ? (v.boolean ? -1 : 0)
                                   : v.kind == ValueKind::Currency ? static_cast<double>(v.currency) / 10000.0
                                                                   : v.number);
      break;
  }
}

void Statement::Execute() {
  try {
    statement_->Execute();
  } catch (const layer::OdbcError& e) {
    if (e.FailedStep() == layer::Step::BindParameter)
      throw EngineError(engine_errnum::kQueryFailed, u"cannot bind a parameter of the query on " +
                                                         connection_.DataSource() + u": " + joined(e));
    throw EngineError(engine_errnum::kQueryFailed, u"the query failed on " + connection_.DataSource() + u": " +
                                                       joined(e) + u"\n  query: " + sql_);
  }
  if (decided_.empty()) decided_.assign(ColumnCount(), ColumnRead::Auto);
}

std::size_t Statement::ColumnCount() const { return statement_->ColumnCount(); }

ColumnRead Statement::decide(std::size_t column) {
  switch (designer::inhouse::ValueTypeOfOdbcType(statement_->ColumnSqlType(column), u"")) {
    case 2: case 3: case 4: case 5: case 6: return ColumnRead::Whole;
    case 7: return ColumnRead::Real;
    case 8: return ColumnRead::Currency;
    case 9: return ColumnRead::Boolean;
    case 10: return ColumnRead::Date;
    case 11: return ColumnRead::Time;
    case 16: return ColumnRead::DateTime;
    case 15: return ColumnRead::Binary;
    default: return ColumnRead::Text;
  }
}

ColumnRead Statement::readOf(std::size_t column, ColumnRead asked) {
  if (asked != ColumnRead::Auto) return asked;
  if (decided_[column] == ColumnRead::Auto) decided_[column] = decide(column);
  return decided_[column];
}

bool Statement::Fetch(std::vector<Value>& row, const std::vector<ColumnRead>& reads) {
  try {
    if (!statement_->Fetch()) return false;
  } catch (const layer::OdbcError& e) {
    throw EngineError(engine_errnum::kQueryFailed,
                      u"reading the rows failed on " + connection_.DataSource() + u": " + joined(e));
  }
  layer::Statement& st = *statement_;
  row.resize(reads.size());
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const ColumnRead read = readOf(i, reads[i]);
    Value& v = row[i];
    switch (read) {
      case ColumnRead::Whole:
      case ColumnRead::Boolean: {
        const auto r = st.ReadInt64(i);
        if (r.isNull) v = Value::Null();
        else if (read == ColumnRead::Boolean) v = Value::Bool(r.value != 0);
        else v = Value::Num(static_cast<double>(r.value));
        break;
      }
      case ColumnRead::Real:
      case ColumnRead::Currency: {
        const auto r = st.ReadDouble(i);
        if (r.isNull) v = Value::Null();
        else if (read == ColumnRead::Currency) v = Value::Cur(std::llround(r.value * 10000.0));
        else v = Value::Num(r.value);
        break;
      }
      case ColumnRead::Date:
      case ColumnRead::DateTime: {
        const auto r = st.ReadTimestamp(i);
        if (r.isNull || !r.succeeded) {
          v = Value::Null();
        } else {
          const auto& t = r.value;
          const bool dateOnly = read == ColumnRead::Date;
          CivilDateTime c{t.year, t.month, t.day, dateOnly ? 0 : t.hour, dateOnly ? 0 : t.minute,
                          dateOnly ? 0 : t.second};
          v = Value::DateSerial(ToSerial(c));
        }
        break;
      }
      case ColumnRead::Time: {
        const auto r = st.ReadTime(i);
        if (r.isNull || !r.succeeded) v = Value::Null();
        else v = Value::DateSerial((r.value.hour * 3600.0 + r.value.minute * 60.0 + r.value.second) / 86400.0);
        break;
      }
      case ColumnRead::Binary:
        v = st.IsNullBinary(i) ? Value::Null() : Value::Str(u"[binary]");
        break;
      default: {
        // Text, read in pieces until the whole value is in.
        v.kind = ValueKind::String;
        try {
          if (!st.ReadText(i, v.text)) v = Value::Null();
        } catch (const layer::OdbcError& e) {
          throw EngineError(engine_errnum::kQueryFailed,
                            u"reading a text column failed on " + connection_.DataSource() + u": " + joined(e));
        }
        break;
      }
    }
  }
  return true;
}

bool Statement::FetchRaw(const std::vector<ColumnRead>& reads) {
  try {
    if (!statement_->Fetch()) return false;
  } catch (const layer::OdbcError&) {
    throw EngineError(engine_errnum::kQueryFailed, u"reading the rows failed");
  }
  layer::Statement& st = *statement_;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    switch (readOf(i, reads[i])) {
      case ColumnRead::Whole:
      case ColumnRead::Boolean: st.ReadInt64(i); break;
      case ColumnRead::Real:
      case ColumnRead::Currency: st.ReadDouble(i); break;
      case ColumnRead::Date:
      case ColumnRead::DateTime: st.ReadTimestamp(i); break;
      case ColumnRead::Time: st.ReadTime(i); break;
      case ColumnRead::Binary: break;
      default: st.SkipText(i); break;
    }
  }
  return true;
}

}  // namespace velmora::engine::odbc
