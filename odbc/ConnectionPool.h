// The connections of the process, shared by everyone who reads a data
// source: the designer's catalogue and the engine's queries use one
// connection per data source, user ID and password (and ODBC configuration
// in force), opened on first use and kept until the process ends.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Text.h"
#include "odbc/Connection.h"

namespace velmora::odbc {

// What a caller does with a connection.
enum class SessionUse {
  Catalogue,  // reads the catalogue only: any pooled connection will do
  ReadOnly,   // runs queries: the session is made read-only before it is handed out
};

class ConnectionPool {
 public:
  // The pool of the process. Never destroyed: its connections stay open,
  // and their drivers loaded, until the process ends.
  static ConnectionPool& Instance();

  ConnectionPool() = default;
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // The pooled connection to dataSource for userId with that password under
  // the ODBC configuration in force (ODBCINI, ODBCSYSINI: unixODBC reads
  // them when connecting, so other files name other data sources),
  // connecting when there is none. The data source name is matched as
  // given. A connection opened with another password is never handed out:
  // a wrong password makes a new connection, which the server refuses.
  // With SessionUse::ReadOnly the session is made read-only first
  // (Connection::MakeReadOnly). Throws OdbcError as Connection::Open and
  // Connection::MakeReadOnly.
  std::shared_ptr<Connection> Acquire(const Text& dataSource, const Text& userId, const Text& password,
                                      SessionUse use);

  // Takes connection out of the pool (a connection the server closed, say):
  // the next Acquire for its key connects anew. Those who hold it keep it
  // until they let it go.
  void Discard(const Connection& connection);

  // The connections this pool has opened so far (for tests and benchmarks).
  std::size_t ConnectionsOpened() const;

 private:
  struct Entry;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t opened_ = 0;
};

}  // namespace velmora::odbc
