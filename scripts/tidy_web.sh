#!/usr/bin/env bash
# Runs scripts/tidy.sh over the sources only the browser build compiles (app/web/, platform/web/,
# platform/**/*_web.cpp) and the repository's headers they include. The desktop build's compile
# database never holds them, so this reads the browser build's, with each em++ command rewritten
# for clang-tidy: clang 14 with the flags em++ adds (the wasm target, emscripten's sysroot).
# Usage: scripts/tidy_web.sh [WEB_BUILD_DIR]   (default build/web-obj, configured by scripts/web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/web-obj}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 1; }
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
em_flags=$(NODE_PATH=/usr/share/nodejs PATH=/usr/bin:$PATH em++ --cflags)
python3 - "$build/compile_commands.json" "$db/compile_commands.json" "$em_flags" "$PWD" <<'EOF'
import glob, json, os, re, sys

source, target, em_flags, root = sys.argv[1:]
browser_only = re.compile(r"/(app/web|platform/web)/[^/]+\.cpp$|_web\.cpp$")
entries = [e for e in json.load(open(source)) if browser_only.search(e["file"])]
for entry in entries:
    compiler, rest = entry.pop("command").split(" ", 1)
    if not compiler.endswith("em++"):
        sys.exit(f"{entry['file']} is not compiled by em++ ({compiler})")
    entry["command"] = f"clang++-14 {em_flags} {rest}"
# A build compiles one of the debug hook's two forms; the other borrows its sibling's command.
listed = {e["file"] for e in entries}
for path in glob.glob(os.path.join(root, "app/web/*.cpp")):
    sibling = next((e for e in entries if os.path.dirname(e["file"]) == os.path.dirname(path)), None)
    if path not in listed and sibling:
        entries.append(dict(sibling, file=path, command=sibling["command"].replace(sibling["file"], path)))
if not entries:
    sys.exit(f"{source} holds no browser-only sources")
json.dump(entries, open(target, "w"), indent=1)
EOF
TIDY_NINJA_DIR=$build scripts/tidy.sh "$db"
