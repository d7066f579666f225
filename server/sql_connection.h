// One connection to the server's database. Every statement is prepared once per connection and
// its values are bound, never written into the text. Statements use $1, $2, ... for values.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

/// A value bound to a statement: text, a whole number or nothing (SQL NULL).
using TSSqlValue = std::variant<std::monostate, std::string, int64_t, double>;

/// One row of a result, each column as text (NULL as nothing).
struct TSSqlRow {
  std::vector<std::optional<std::string>> columns;
  std::string text(size_t i) const { return columns.at(i).value_or(""); }
  int64_t integer(size_t i) const;
  double real(size_t i) const;
};

/// A database error; `isConflict` when a unique key refused the row.
struct TSSqlError : std::runtime_error {
  TSSqlError(const std::string& what, bool conflict = false)
      : std::runtime_error(what), isConflict(conflict) {}
  bool isConflict;
};

/// Which SQL the store writes for the few statements the two databases spell differently.
enum TSSqlDialect : int32_t { TSSqlDialectSQLite = 0, TSSqlDialectPostgreSQL = 1 };

/// A connection used by one thread at a time.
class TSSqlConnection {
 public:
  virtual ~TSSqlConnection() = default;
  virtual TSSqlDialect dialect() const = 0;
  /// Runs one prepared statement with its values; the rows it returned. Throws TSSqlError.
  virtual std::vector<TSSqlRow> run(const std::string& sql,
                                    const std::vector<TSSqlValue>& values = {}) = 0;
  /// Runs statements without values, as written (the migrations' own text only).
  virtual void script(const std::string& sql) = 0;
  /// Starts a transaction that takes the write lock at once.
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};
