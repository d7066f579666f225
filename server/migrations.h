// The database's schema, in numbered steps; each step runs once, in order, in its own
// transaction, and the highest step applied is kept in the table schema_version.
#pragma once

#include "server/sql_connection.h"

/// Applies the steps the database has not seen yet; returns the version it is at now.
int TSMigrate(TSSqlConnection& connection);
/// The newest version this build knows.
int TSLatestSchemaVersion();
