#!/usr/bin/env python3
"""Runs clang-tidy over the production sources of a compile database, one file a core, and
remembers each file that passed: a file is checked again only when something it is checked with
changed (the file, the headers it includes, its command, .clang-tidy, clang-tidy itself or the
machine's packages). Findings are never remembered, so a file with findings fails every run.

Usage: tidy_files.py BUILD_DIR ROOT CACHE_DIR [NINJA_DIR]
NINJA_DIR, the build folder whose ninja log knows each object's headers (default BUILD_DIR);
where it knows none, every header of the repository counts for the file.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

TIDY = "clang-tidy-14"


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else part.encode())
        h.update(b"\0")
    return h.hexdigest()


def file_digest(path, memo={}):
    if path not in memo:
        try:
            with open(path, "rb") as f:
                memo[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            memo[path] = "missing"
    return memo[path]


def ninja_headers(ninja_dir):
    """Object file -> the headers its last compile read, from ninja's deps log."""
    if not ninja_dir or not os.path.exists(os.path.join(ninja_dir, ".ninja_deps")):
        return {}
    out = subprocess.run(["ninja", "-C", ninja_dir, "-t", "deps"], capture_output=True, text=True)
    deps, current = {}, None
    for line in out.stdout.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = os.path.normpath(os.path.join(ninja_dir, line.split(":")[0]))
            deps[current] = []
        elif current:
            deps[current].append(os.path.normpath(os.path.join(ninja_dir, line.strip())))
    return deps


def object_of(entry):
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    if "-o" in args:
        return os.path.normpath(os.path.join(entry["directory"], args[args.index("-o") + 1]))
    return None


def main():
    build, root, cache = sys.argv[1:4]
    ninja_dir = os.path.abspath(sys.argv[4] if len(sys.argv) > 4 else build)
    root = os.path.realpath(root)
    os.makedirs(cache, exist_ok=True)
    wanted = re.compile("^" + re.escape(root) + "/(?!tests/|bench/|build)")
    entries = [e for e in json.load(open(os.path.join(build, "compile_commands.json")))
               if wanted.match(os.path.realpath(e["file"]))]
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout
    common = digest(version, file_digest(os.path.join(root, ".clang-tidy")),
                    file_digest("/var/lib/dpkg/status"))
    repo_headers = None
    deps = ninja_headers(ninja_dir)

    def key_of(entry):
        nonlocal repo_headers
        headers = deps.get(object_of(entry) or "")
        if headers is None:
            if repo_headers is None:
                listed = subprocess.run(["git", "-C", root, "ls-files", "*.h"],
                                        capture_output=True, text=True).stdout.split()
                repo_headers = digest(*(n + file_digest(os.path.join(root, n)) for n in listed))
            headers_part = repo_headers
        else:
            headers_part = digest(*(os.path.relpath(h, root) + file_digest(h) for h in headers))
        command = entry.get("command") or " ".join(entry["arguments"])
        command = command.replace(root, "@ROOT@").replace(os.path.realpath(build), "@BUILD@")
        return digest(common, command, os.path.relpath(entry["file"], root),
                      file_digest(entry["file"]), headers_part)

    def check(entry):
        key = key_of(entry)
        mark = os.path.join(cache, key)
        if os.path.exists(mark):
            return True, True, ""
        run = subprocess.run([TIDY, "-quiet", "-p", build, "-header-filter", "^" + root + "/",
                              entry["file"]], capture_output=True, text=True)
        if run.returncode == 0:
            open(mark, "w").close()
        return False, run.returncode == 0, run.stdout + run.stderr

    failed = reused = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for was_known, ok, output in pool.map(check, entries):
            reused += was_known
            if not ok:
                failed += 1
                lines = [l for l in output.splitlines()
                         if not re.search(r"warnings? generated|^Suppressed|^Use -header-filter|NOLINT", l)]
                print("\n".join(lines), file=sys.stderr)
    print(f"clang-tidy: {len(entries)} files, {len(entries) - reused} checked, "
          f"{reused} unchanged since they last passed, {failed} with findings", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
