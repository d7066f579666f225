// SQLite: statements cached per connection, values bound by their $N names.
#include "server/sqlite_connection.h"

#include <sqlite3.h>

// Runs the store's statements on one SQLite connection, opened without SQLite's own locking, so
// one thread may use it at a time. run gets a compiled statement from prepared, binds, steps and
// resets it for the next use, while script sends plain text for settings and transaction control.
// begin takes a mutex that connections can share and then SQLite's write lock; commit and rollback
// give the mutex back whether or not they succeed.
TSSqliteConnection::TSSqliteConnection(const std::string& file,
                                       std::shared_ptr<std::mutex> writeLock)
    : writeLock_(std::move(writeLock)), writing_(*writeLock_, std::defer_lock) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) fail("cannot open " + file, rc);
  // Writers wait for each other instead of failing; a commit is on disk before it returns.
  sqlite3_busy_timeout(db_, 10000);
  script("PRAGMA journal_mode=WAL");
  script("PRAGMA synchronous=FULL");
  // Off by default and set per connection, so each new one has to ask for it.
  script("PRAGMA foreign_keys=ON");
}

TSSqliteConnection::~TSSqliteConnection() {
  // sqlite3_close refuses while statements are still open, so they go first.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void TSSqliteConnection::fail(const std::string& what, int code) const {
  std::string message = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  // The low byte is the primary code: 2067, a unique key's extended code, masks to 19,
  // SQLITE_CONSTRAINT.
  throw TSSqlError(message, (code & 0xff) == SQLITE_CONSTRAINT);
}

void TSSqliteConnection::release() {
  // After a failed commit the lock is already free when the caller's rollback gets here, and
  // unlocking it twice would throw.
  if (writing_.owns_lock()) writing_.unlock();
}

void TSSqliteConnection::begin() {
  writing_.lock();
  try {
    script("BEGIN IMMEDIATE");
  } catch (...) {
    release();
    throw;
  }
}

void TSSqliteConnection::commit() {
  try {
    script("COMMIT");
  } catch (...) {
    release();
    throw;
  }
  release();
}

void TSSqliteConnection::rollback() {
  try {
    script("ROLLBACK");
  } catch (...) {
    release();
    throw;
  }
  release();
}

sqlite3_stmt* TSSqliteConnection::prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) fail("cannot prepare", rc);
  statements_.emplace(sql, statement);
  return statement;
}

std::vector<TSSqlRow> TSSqliteConnection::run(const std::string& sql,
                                              const std::vector<TSSqlValue>& values) {
  sqlite3_stmt* statement = prepared(sql);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < values.size(); ++i) {
    std::string name = "$" + std::to_string(i + 1);
    // Looked up by name because SQLite numbers $N parameters by first appearance, not by N; 0
    // means the text does not use this one.
    int index = sqlite3_bind_parameter_index(statement, name.c_str());
    if (index == 0) continue;
    const TSSqlValue& v = values[i];
    // SQLITE_TRANSIENT makes SQLite copy the text, as the cached statement keeps its bindings
    // after `values` is gone.
    if (const auto* s = std::get_if<std::string>(&v))
      sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (const auto* n = std::get_if<int64_t>(&v))
      sqlite3_bind_int64(statement, index, *n);
    else if (const auto* d = std::get_if<double>(&v))
      sqlite3_bind_double(statement, index, *d);
    else
      sqlite3_bind_null(statement, index);
  }
  std::vector<TSSqlRow> rows;
  for (;;) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // Reset before throwing, so the cached statement holds no locks and can run again.
      sqlite3_reset(statement);
      fail("statement failed", rc);
    }
    TSSqlRow row;
    int n = sqlite3_column_count(statement);
    for (int c = 0; c < n; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.columns.emplace_back(std::nullopt);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.columns.emplace_back(std::string(text, sqlite3_column_bytes(statement, c)));
      }
    }
    rows.push_back(std::move(row));
  }
  // Ends the statement's read; left open, it would hold on to its snapshot of the database.
  sqlite3_reset(statement);
  return rows;
}

void TSSqliteConnection::script(const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    // The message was copied above, so SQLite's buffer can go; freeing null does nothing.
    sqlite3_free(error);
    throw TSSqlError(message, (rc & 0xff) == SQLITE_CONSTRAINT);
  }
}
