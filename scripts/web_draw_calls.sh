#!/usr/bin/env bash
# Where a busy page frame goes, in one run (docs/performance.md): the WebGL calls a frame (draw
# calls, texture binds, uploads, quads drawn), counted by a wrapper over the page's WebGL
# context, and the CPU time a frame of headless Chromium's GPU process (SwiftShader runs WebGL
# there) and of its renderer, on the desktop window's 640 x 1136 pixels and the phone's
# 780 x 1384. This tree's page is played with SDL's batching off (SDL_RENDER_BATCHING=0: one
# draw call a quad) and as it ships; with --before, COMMIT's page too (its files exported with
# git archive into build/draws-before-src). The pages take turns, ROUNDS times (medians given).
#   scripts/web_draw_calls.sh [--before COMMIT] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
before='' rounds=3
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    *) echo "usage: scripts/web_draw_calls.sh [--before COMMIT] [--rounds N]" >&2; exit 2 ;;
  esac
  shift
done
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
commit=$(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo "+changes")
pages=("unbatched=build/web-draws+SDL_RENDER_BATCHING=0" "batched=build/web-draws")
if [ -n "$before" ]; then
  before_commit=$(git rev-parse --short "$before")
  src=build/draws-before-src
  rm -rf "$src" && mkdir -p "$src"
  git archive "$before_commit" | tar -x -C "$src"
  (cd "$src" && scripts/web.sh --build-only --test-hooks --out build/web) >/dev/null
  pages+=("$before_commit=$src/build/web")
fi
scripts/web.sh --build-only --test-hooks --out build/web-draws >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-sim >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The busy game of scripts/web_figures.sh: a board filled to row 6, saved by the simulator, the
# sign-in declined so that no sheet covers it.
board=$(python3 -c "
letters = 'GYZOR'
print(';'.join('(N:%s:?:%d:%d)' % ('B' if r == 0 and c < 3 else letters[(c + 2 * r) % 5], c, r)
               for r in range(7) for c in range(6)))")
printf 'until Matching\nsave\n' |
  build/release/app/tessilo-sim --data-dir "$work" --tutorial off \
    --saved-game "12340.20.80.3.$board" >/dev/null
printf '{"localPlayer": "", "signInDeclined": true}\n' >"$work/gameservice.json"

echo "commit $commit${before:+ beside $before_commit}, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
NODE_PATH=/usr/share/nodejs node tests/web/measure_draws.js "$work" --rounds "$rounds" \
  "${pages[@]}" | python3 -c '
import json, sys
result = json.load(sys.stdin)
print("busy page frame, medians of %d rounds:" % result["rounds"])
for build, canvases in result["figures"].items():
    for canvas, f in canvases.items():
        print("  %-9s %-13s %4dx%-4d draws %5.1f  quads %5.1f  binds %5.1f  uploads %5.1f  "
              "WebGL calls %6.1f | GPU process %5.1f ms (%s), renderer %5.1f ms, frame %5.1f ms"
              % (build, canvas, f["canvas"][0], f["canvas"][1], f["draws"], f["quads"],
                 f["textureBinds"], f["uploads"], f["glCalls"], f["gpuProcessCpuMs"],
                 " ".join(str(v) for v in f["gpuProcessCpuMsAll"]), f["rendererCpuMs"],
                 f["intervalMedianMs"]))'
