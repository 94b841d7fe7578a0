/*
 * Runs one SQL statement over a fresh ODBC connection and turns its result set into rows of text
 * for tests to compare. QueryRows opens the handles, runs the login's session setup and then the
 * query on one statement handle, and reads each fetched row through Value, column by column.
 * Failures go to the running test through ADD_FAILURE with Diagnostic's text, so the caller still
 * gets a result to work with, an empty one. Nothing outlives a call: the next query connects
 * again.
 */
#include "OdbcRows.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include "base/Text.h"

namespace velmora::migrate::testing {

namespace {

// Copies the text unit by unit into SQLWCHAR, the type the W functions take. SQL_NO_DATA counts as
// failure here, and ODBC 3 gives it for a DELETE or UPDATE that touches no row.
bool Execute(SQLHSTMT stmt, const std::string& sql) {
  const Text wide = fromUtf8(sql);
  std::basic_string<SQLWCHAR> text(wide.begin(), wide.end());
  return SQL_SUCCEEDED(SQLExecDirectW(stmt, text.data(), SQL_NTS));
}

std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {}, message[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLGetDiagRecA(type, handle, 1, state, &native, message, sizeof message, &length);
  return "[" + std::string(reinterpret_cast<char*>(state)) + "] " + reinterpret_cast<char*>(message);
}

// The column's value as text; nullopt for NULL.
std::optional<std::string> Value(SQLHSTMT stmt, SQLUSMALLINT column) {
  std::basic_string<SQLWCHAR> value;
  SQLWCHAR buffer[4096];
  SQLLEN indicator = 0;
  SQLRETURN rc;
  // A value longer than the buffer comes in pieces: each call goes on where the last one stopped,
  // and SQL_SUCCESS marks the last piece.
  while ((rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator)) != SQL_NO_DATA &&
         SQL_SUCCEEDED(rc)) {
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    // The indicator tells the bytes still to come, not those delivered. With 2-byte units a value
    // of 5000 characters reports 10000, above the buffer's 8192, so 4095 units are taken (the last
    // one is the terminator); the next call reports 1810, which gives the other 905.
    const std::size_t got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                                ? sizeof buffer / sizeof(SQLWCHAR) - 1
                                : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    value.append(buffer, got);
    if (rc == SQL_SUCCESS) break;
  }
  return toUtf8(Text(value.begin(), value.end()));
}

}  // namespace

OdbcRows QueryRows(const OdbcLogin& login, const std::string& sql) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  auto text = [](const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); };
  OdbcRows rows;
  if (SQL_SUCCEEDED(SQLConnectA(dbc, text(login.dsn), SQL_NTS, text(login.user), SQL_NTS, text(login.password),
                                SQL_NTS))) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (!login.sessionSetup.empty() && !Execute(stmt, login.sessionSetup)) {
      ADD_FAILURE() << "the session setup failed: " << Diagnostic(SQL_HANDLE_STMT, stmt);
    } else {
      // The setup may have left a cursor open, which would make the next execution on this handle
      // fail.
      SQLFreeStmt(stmt, SQL_CLOSE);
      if (Execute(stmt, sql)) {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(stmt, &columns);
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
          std::vector<std::optional<std::string>> row;
          // ODBC numbers columns from 1, and many drivers let SQLGetData read them in rising order
          // only.
          for (SQLUSMALLINT c = 1; c <= columns; ++c) row.push_back(Value(stmt, c));
          rows.push_back(std::move(row));
        }
      } else {
        ADD_FAILURE() << "the query failed: " << sql << "\n" << Diagnostic(SQL_HANDLE_STMT, stmt);
      }
    }
    // Handles go in the reverse order of their making: a connection must be closed before it is
    // freed, and freed before its environment.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  } else {
    ADD_FAILURE() << "cannot connect to " << login.dsn << ": " << Diagnostic(SQL_HANDLE_DBC, dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return rows;
}

std::string FirstValue(const OdbcRows& rows) {
  return rows.empty() || rows[0].empty() || !rows[0][0] ? "" : *rows[0][0];
}

}  // namespace velmora::migrate::testing
