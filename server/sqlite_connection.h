// The embedded database: one SQLite file in write-ahead-log mode, synced at every commit so an
// acknowledged write survives a crash.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/sql_connection.h"

struct sqlite3;
struct sqlite3_stmt;

/// A connection to one SQLite file.
class TSSqliteConnection : public TSSqlConnection {
 public:
  /// Opens (creating) the file; throws TSSqlError when it cannot. Connections of one process
  /// share `writeLock`: SQLite takes one writer at a time, and waiting on a lock in turn is
  /// fairer and quicker than SQLite's own retries while busy.
  TSSqliteConnection(const std::string& file, std::shared_ptr<std::mutex> writeLock);
  ~TSSqliteConnection() override;
  TSSqliteConnection(const TSSqliteConnection&) = delete;
  TSSqliteConnection& operator=(const TSSqliteConnection&) = delete;

  TSSqlDialect dialect() const override { return TSSqlDialectSQLite; }
  std::vector<TSSqlRow> run(const std::string& sql, const std::vector<TSSqlValue>& values) override;
  void script(const std::string& sql) override;
  void begin() override;
  void commit() override;
  void rollback() override;

 private:
  sqlite3_stmt* prepared(const std::string& sql);
  void release();
  [[noreturn]] void fail(const std::string& what, int code) const;

  sqlite3* db_ = nullptr;
  std::shared_ptr<std::mutex> writeLock_;
  std::unique_lock<std::mutex> writing_;
  std::map<std::string, sqlite3_stmt*> statements_;
};
