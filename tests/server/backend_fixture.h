// A server on each storage backend: SQLite in a temporary folder, or PostgreSQL on a cluster
// made for the test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/server/test_processes.h"

/// The two backends, for parameterised tests.
enum class TSBackend { SQLite, PostgreSQL };

inline std::string backendName(const testing::TestParamInfo<TSBackend>& info) {
  return info.param == TSBackend::SQLite ? "SQLite" : "PostgreSQL";
}

/// One cluster for the whole test program, stopped when the program ends.
inline TSTestPostgres* sharedPostgres() {
  static std::unique_ptr<TSTestPostgres> cluster = TSTestPostgres::start();
  return cluster.get();
}

class BackendTest : public testing::TestWithParam<TSBackend> {
 protected:
  /// The connection string for PostgreSQL, empty for SQLite; skips when PostgreSQL is missing.
  std::string database() {
    if (GetParam() == TSBackend::SQLite) return "";
    TSTestPostgres* pg = sharedPostgres();
    if (!pg) return "unavailable";
    // A database of its own, so tests in one program never see each other's players.
    static int made = 0;
    return pg->freshDatabase("test" + std::to_string(++made));
  }
  /// Starts the server on this test's backend.
  std::unique_ptr<TSTestServer> startServer(std::vector<std::string> extra = {
                                                "--accept-unverified"}) {
    std::string db = database();
    if (db == "unavailable") return nullptr;
    return std::make_unique<TSTestServer>(folder_.path() / "server", db, 0, std::move(extra));
  }
  TSTestFolder folder_;
};
