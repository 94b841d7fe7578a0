#include "odbc/ConnectionPool.h"

#include <algorithm>
#include <cstdlib>

#include "odbc/internal/WideText.h"

namespace velmora::odbc {

namespace {

// The value of an ODBC configuration variable, or a text no path can be
// when it is not set.
Text configurationVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? fromUtf8(value) : Text(u"\x1f");
}

// Compares every unit whatever the first difference, so the time taken does
// not tell how much of a password was right.
bool samePassword(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  char16_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<char16_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

struct ConnectionPool::Entry {
  Text dataSource, userId, odbcIni, odbcSysIni;
  Text password;  // kept only to tell which login the connection serves
  std::shared_ptr<Connection> connection;

  ~Entry() { internal::Wipe(password); }

  bool serves(const Text& dsn, const Text& user, const Text& pwd, const Text& ini, const Text& sysIni) const {
    return dataSource == dsn && userId == user && odbcIni == ini && odbcSysIni == sysIni && samePassword(password, pwd);
  }
};

ConnectionPool& ConnectionPool::Instance() {
  // Never destroyed: closing connections from a static destructor would
  // unload drivers while the driver manager may be tearing down, and would
  // gain nothing at exit.
  static ConnectionPool* pool = new ConnectionPool();
  return *pool;
}

ConnectionPool::~ConnectionPool() = default;

std::shared_ptr<Connection> ConnectionPool::Acquire(const Text& dataSource, const Text& userId,
                                                    const Text& password, SessionUse use) {
  const Text odbcIni = configurationVariable("ODBCINI");
  const Text odbcSysIni = configurationVariable("ODBCSYSINI");
  std::shared_ptr<Connection> connection;
  {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
      if (e->serves(dataSource, userId, password, odbcIni, odbcSysIni)) {
        connection = e->connection;
        break;
      }
    }
    if (!connection) {
      connection = Connection::Open(dataSource, userId, password);
      ++opened_;
      auto entry = std::make_unique<Entry>();
      entry->dataSource = dataSource;
      entry->userId = userId;
      entry->odbcIni = odbcIni;
      entry->odbcSysIni = odbcSysIni;
      entry->password = password;
      entry->connection = connection;
      entries_.push_back(std::move(entry));
    }
  }
  if (use == SessionUse::ReadOnly) connection->MakeReadOnly();
  return connection;
}

void ConnectionPool::Discard(const Connection& connection) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return e->connection.get() == &connection; });
}

std::size_t ConnectionPool::ConnectionsOpened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace velmora::odbc
