// Receipts older than a day are deleted a batch at a time; younger ones stay. On both databases,
// as the two spell the batch differently.
#include "server/migrations.h"
#include "server/postgres_connection.h"
#include "server/receipt_sweeper.h"
#include "server/service_store.h"
#include "server/sqlite_connection.h"
#include "tests/server/backend_fixture.h"

namespace {

class Receipts : public BackendTest {
 protected:
  std::unique_ptr<TSConnectionPool> pool() {
    std::string db = database();
    if (db == "unavailable") return nullptr;
    TSConnectionPool::Factory factory;
    if (db.empty()) {
      std::string file = (folder_.path() / "receipts.sqlite3").string();
      auto lock = std::make_shared<std::mutex>();
      factory = [file, lock] { return std::make_unique<TSSqliteConnection>(file, lock); };
    } else {
      factory = [db] { return std::make_unique<TSPostgresConnection>(db); };
    }
    auto made = std::make_unique<TSConnectionPool>(factory, 1);
    TSMigrate(*made->borrow());
    return made;
  }
};

TEST_P(Receipts, OnlyThoseOlderThanADayAreDeletedInBatches) {
  auto receipts = pool();
  if (!receipts) GTEST_SKIP() << "PostgreSQL is not installed";
  const int64_t now = TSNowSeconds();
  const int64_t cutoff = now - TSReceiptSweeper::kKeepSeconds;
  {
    auto c = receipts->borrow();
    c->begin();
    // More old ones than two batches hold, one a second too young to go, and some fresh.
    for (int i = 0; i < 1205; ++i)
      c->run(
          "INSERT INTO receipts (player_id, key, response, created_at) VALUES ('p1', $1, '{}', $2)",
          {"old" + std::to_string(i), cutoff - 1 - i});
    c->run(
        "INSERT INTO receipts (player_id, key, response, created_at) VALUES ('p1', 'edge', '{}', "
        "$1)",
        {cutoff});
    for (int i = 0; i < 5; ++i)
      c->run(
          "INSERT INTO receipts (player_id, key, response, created_at) VALUES ('p1', $1, '{}', $2)",
          {"new" + std::to_string(i), now});
    c->commit();
  }
  EXPECT_EQ(TSDeleteReceiptsBefore(*receipts, cutoff, 500), 1205u);
  auto c = receipts->borrow();
  EXPECT_EQ(c->run("SELECT COUNT(*) FROM receipts", {})[0].integer(0), 6);
  EXPECT_TRUE(c->run("SELECT 1 FROM receipts WHERE key LIKE 'old%'", {}).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Receipts,
                         testing::Values(TSBackend::SQLite, TSBackend::PostgreSQL), backendName);

}  // namespace
