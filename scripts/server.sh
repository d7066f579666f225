#!/usr/bin/env bash
# Builds tessilo-server (release) and starts it on SQLite, one file in its data folder.
#   scripts/server.sh [--data-dir DIR] [--port N] [--host ADDRESS] [other server options]
#   scripts/server.sh --postgres "host=... dbname=..."   # on a PostgreSQL database instead
#   scripts/server.sh --postgres "..." --redis redis://HOST:6379   # several servers, one database
# It listens on 127.0.0.1:8717 unless told otherwise and speaks plain HTTP: put a TLS reverse
# proxy in front of it before it faces the internet. Ctrl-C (SIGINT) or SIGTERM stop it
# gracefully.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-server
data="${TESSILO_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/tessilo-server}"
exec build/release/server/tessilo-server --data-dir "$data" "$@"
