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
  void begin() override { script("BEGIN"); }
  void commit() override { script("COMMIT"); }
  void rollback() override { script("ROLLBACK"); }

 private:
  const std::string& prepared(const std::string& sql);

  pg_conn* conn_ = nullptr;
  std::map<std::string, std::string> statements_;  // text to prepared name
};
