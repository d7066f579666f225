// PostgreSQL through libpq, for deployments where several server processes share one database.
#pragma once

#include <map>
#include <string>

#include "server/sql_connection.h"

struct pg_conn;

/// A connection to one PostgreSQL database, named by a libpq connection string.
class TSPostgresConnection : public TSSqlConnection {
 public:
  /// Connects; throws TSSqlError when it cannot.
  explicit TSPostgresConnection(const std::string& conninfo);
  ~TSPostgresConnection() override;
  TSPostgresConnection(const TSPostgresConnection&) = delete;
  TSPostgresConnection& operator=(const TSPostgresConnection&) = delete;

  TSSqlDialect dialect() const override { return TSSqlDialectPostgreSQL; }
  std::vector<TSSqlRow> run(const std::string& sql, const std::vector<TSSqlValue>& values) override;
  void script(const std::string& sql) override;
  void begin() override;
  void commit() override;
  void rollback() override;

 private:
  const std::string& prepared(const std::string& sql);
  std::vector<TSSqlRow> runOnce(const std::string& sql, const std::vector<TSSqlValue>& values);
  /// After a failure: true when the connection was lost outside a transaction and is open again,
  /// so the statement may be sent once more.
  bool reconnected();

  bool inTransaction_ = false;

  pg_conn* conn_ = nullptr;
  std::map<std::string, std::string> statements_;  // text to prepared name
};
