// libpq: each statement text is prepared once under a name of its own and run with its values
// as text parameters.
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <memory>

namespace {

using TSResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The state is null when the result carries no error code, so it is tested before the string is
// built.
bool isConflict(const PGresult* result) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  return state && std::string(state) == "23505";  // unique_violation
}

// A null result, which libpq returns when it cannot make one, reads as a fatal error and so throws
// too.
void check(PGconn* conn, const TSResult& result) {
  ExecStatusType status = PQresultStatus(result.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  throw TSSqlError(PQerrorMessage(conn), isConflict(result.get()));
}

}  // namespace

TSPostgresConnection::TSPostgresConnection(const std::string& conninfo)
    : conn_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message is copied first because its text belongs to the connection that PQfinish frees.
    // A constructor that throws gets no destructor call, so the connection must be closed here.
    std::string message = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    throw TSSqlError("cannot connect to PostgreSQL: " + message);
  }
  script("SET client_min_messages = warning");
}

TSPostgresConnection::~TSPostgresConnection() {
  if (conn_) PQfinish(conn_);
}

const std::string& TSPostgresConnection::prepared(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  // Names follow the count of statements kept: s1, then s2. A text is kept only after the server
  // accepted it, so a failed one is prepared anew next time.
  std::string name = "s" + std::to_string(statements_.size() + 1);
  TSResult result(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), &PQclear);
  check(conn_, result);
  return statements_.emplace(sql, name).first->second;
}

// A connection lost with a restarted database is opened again; its statements went with it. A
// statement outside a transaction is then sent once more: found lost, the connection was almost
// always cut while it sat in the pool, before the statement reached a server. Inside a
// transaction the whole transaction is lost, so the failure stands.
bool TSPostgresConnection::reconnected() {
  if (PQstatus(conn_) != CONNECTION_BAD || inTransaction_) return false;
  PQreset(conn_);
  statements_.clear();
  return PQstatus(conn_) == CONNECTION_OK;
}

std::vector<TSSqlRow> TSPostgresConnection::run(const std::string& sql,
                                                const std::vector<TSSqlValue>& values) {
  if (PQstatus(conn_) == CONNECTION_BAD && !inTransaction_) reconnected();
  try {
    return runOnce(sql, values);
  } catch (const TSSqlError&) {
    if (!reconnected()) throw;
  }
  return runOnce(sql, values);
}

void TSPostgresConnection::begin() {
  if (PQstatus(conn_) == CONNECTION_BAD) reconnected();
  try {
    script("BEGIN");
  } catch (const TSSqlError&) {
    if (!reconnected()) throw;
    script("BEGIN");
  }
  inTransaction_ = true;
}

void TSPostgresConnection::commit() {
  inTransaction_ = false;
  script("COMMIT");
}

void TSPostgresConnection::rollback() {
  inTransaction_ = false;
  // Nothing to roll back on a connection that is gone; the next statement opens it again.
  if (PQstatus(conn_) == CONNECTION_BAD) return;
  script("ROLLBACK");
}

std::vector<TSSqlRow> TSPostgresConnection::runOnce(const std::string& sql,
                                                    const std::vector<TSSqlValue>& values) {
  const std::string& name = prepared(sql);
  std::vector<std::string> texts(values.size());
  std::vector<const char*> params(values.size(), nullptr);
  for (size_t i = 0; i < values.size(); ++i) {
    const TSSqlValue& v = values[i];
    if (const auto* s = std::get_if<std::string>(&v))
      texts[i] = *s;
    else if (const auto* n = std::get_if<int64_t>(&v))
      texts[i] = std::to_string(*n);
    else if (const auto* d = std::get_if<double>(&v))
      texts[i] = std::to_string(*d);
    else
      continue;
    params[i] = texts[i].c_str();
  }
  TSResult result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                 params.data(), nullptr, nullptr, 0),
                  &PQclear);
  check(conn_, result);
  std::vector<TSSqlRow> rows;
  int n = PQntuples(result.get());
  int columns = PQnfields(result.get());
  rows.reserve(n);
  for (int r = 0; r < n; ++r) {
    TSSqlRow row;
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(result.get(), r, c))
        row.columns.emplace_back(std::nullopt);
      else
        row.columns.emplace_back(
            std::string(PQgetvalue(result.get(), r, c), PQgetlength(result.get(), r, c)));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// PQexec accepts several statements in one text, which a prepared statement does not; the
// multi-statement schema steps depend on that.
void TSPostgresConnection::script(const std::string& sql) {
  TSResult result(PQexec(conn_, sql.c_str()), &PQclear);
  check(conn_, result);
}
