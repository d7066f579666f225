#!/usr/bin/env bash
# The browser build's figures, beside the desktop build's in the same run (docs/performance.md):
# compressed download size, page load to the first drawn frame in headless Chromium, and the
# working time of a busy phone frame (a full saved board, a forced figure falling, a finger down)
# in the page and in the desktop game under Xvfb. With --callgrind, also the instructions of the
# desktop's busy frames (callgrind, about ten minutes): the same moves and figures every run.
#   scripts/web_figures.sh [--callgrind]
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=0
[ "${1:-}" = "--callgrind" ] && callgrind=1
scripts/web.sh --build-only --test-hooks --out build/web-figures >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo tessilo-sim >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "Download, as served (gzip -9, bytes):"
total=0
for f in index.html page.js tessilo.js tessilo.wasm tessilo.data; do
  size=$(stat -c %s "build/web-figures/$f.gz")
  total=$((total + size))
  printf '  %-13s %9d  (%d uncompressed)\n' "$f" "$size" "$(stat -c %s "build/web-figures/$f")"
done
printf '  %-13s %9d\n' total "$total"

# The busy game: a board filled to row 6 (the render benchmark's, two rows lower, so that the
# figures the moves bring do not end the game), saved by the
# simulator into a data folder both builds start from.
board=$(python3 -c "
letters = 'GYZOR'
print(';'.join('(N:%s:?:%d:%d)' % ('B' if r == 0 and c < 3 else letters[(c + 2 * r) % 5], c, r)
               for r in range(7) for c in range(6)))")
mkdir -p "$work/busy"
printf 'until Matching\nsave\n' |
  build/release/app/tessilo-sim --data-dir "$work/busy" --tutorial off \
    --saved-game "12340.20.80.3.$board" >/dev/null

# Neither build asks the player to sign in: the busy folder remembers "Not now".
printf '{"localPlayer": "", "signInDeclined": true}\n' >"$work/busy/gameservice.json"
shots=build/web-figures-shots
mkdir -p "$shots"

page=$(NODE_PATH=/usr/share/nodejs node tests/web/measure_page.js build/web-figures "$work/busy" \
       "$shots")
echo "Browser (headless Chromium, WebGL on its software renderer): $page"

# The desktop game plays the same moves at fixed 1/60 s steps, as fast as it can draw them
# (SDL_RENDER_VSYNC=0), in a 640 x 1136 window: the pixels of the page's desktopPixels canvas.
# A shim notes the clock around each present (bench/present_times.c); a busy frame is the time
# between two presents from the touch on (frame 306, 5.1 s), and the figure is their median,
# the page's statistic.
play=$(python3 -c "import json,sys; print(json.dumps(json.loads(sys.argv[1])['phone']['points']))" "$page")
python3 - "$play" >"$work/input.txt" <<'EOF'
import json, sys
p = json.loads(sys.argv[1])
lines = []
if p.get('sheetCancel'):
    lines += ['1.5 down %g %g' % tuple(p['sheetCancel']), '1.55 up %g %g' % tuple(p['sheetCancel'])]
lines += ['2.3 down %g %g' % tuple(p['playButton']), '2.35 up %g %g' % tuple(p['playButton'])]
for t in (4.5, 4.65):
    lines += ['%g down %g %g' % ((t,) + tuple(p['forceAt'])), '%g up %g %g' % ((t + 0.04,) + tuple(p['forceAt']))]
lines.append('4.9 down 26.5 238.5')
for i in range(1, 9):
    lines.append('%g move %g 238.5' % (4.9 + i / 60, 26.5 + 5 * i))
print('\n'.join(lines))
EOF
cc -O2 -shared -fPIC -o "$work/present_times.so" bench/present_times.c -ldl
first_busy=306
frames=546
# As on the page, a run whose game ended (game over drops the saved game) goes again.
ended=1
for attempt in 1 2 3 4 5; do
  rm -rf "$work/data" && cp -r "$work/busy" "$work/data"
  # The shim goes to the game alone: Xvfb, exiting after it, would write its own empty list.
  xvfb-run -a -s "-screen 0 720x1280x24" env TESSILO_DATA_DIR="$work/data" \
    TESSILO_PRESENT_TIMES="$work/presents.txt" LD_PRELOAD="$work/present_times.so" \
    SDL_RENDER_VSYNC=0 vblank_mode=0 build/release/app/tessilo --scale 2 \
    --input "$work/input.txt" --frames "$frames" --screenshot "$shots/desktop.png" >/dev/null 2>&1
  grep -q '"SavedGame"' "$work/data/settings.json" && ended=0 && break
  echo "desktop run $attempt: the game ended, again"
done
[ "$ended" = 0 ] || { echo "desktop: the game ended in all five runs" >&2; exit 1; }
python3 - "$work/presents.txt" "$first_busy" "$frames" <<'EOF'
import statistics, sys
presents = [[float(v) for v in line.split()] for line in open(sys.argv[1])]
first, frames = int(sys.argv[2]), int(sys.argv[3])
if len(presents) != frames:
    sys.exit('desktop run: %d presents for %d frames' % (len(presents), frames))
# The last frame also reads its pixels back for the screenshot: left out. A frame's own work is
# the time from the end of the present before it to the start of its own.
busy = range(first, frames - 1)
spacing = [presents[i][1] - presents[i - 1][1] for i in busy]
work = [presents[i][0] - presents[i - 1][1] for i in busy]
print('Desktop (Xvfb, SDL renderer on OpenGL, 640 x 1136): busy frame %.2f ms, median of %d '
      'frames (mean %.2f ms); before its present %.2f ms (median)'
      % (statistics.median(spacing), len(spacing), statistics.mean(spacing),
         statistics.median(work)))
EOF

[ "$callgrind" = 1 ] || exit 0
# The busy frames' instructions (presents 307 to 545), with std::random_device fixed so that
# every run plays the same figures: SDL's software renderer, and its OpenGL one with llvmpipe
# drawing on the game's own thread (LP_NUM_THREADS=0), so that callgrind sees the drawing too.
count_busy() {
  rm -rf "$work/data" && cp -r "$work/busy" "$work/data"
  local log
  log=$(xvfb-run -a -s "-screen 0 720x1280x24" env TESSILO_DATA_DIR="$work/data" \
    TESSILO_FIXED_ENTROPY=1 TESSILO_COUNT_PRESENTS="$first_busy $((frames - 1))" \
    LD_PRELOAD="$work/present_times.so" LP_NUM_THREADS=0 SDL_RENDER_VSYNC=0 vblank_mode=0 \
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
    build/release/app/tessilo --scale 2 --input "$work/input.txt" --frames "$frames" "$@" 2>&1)
  # The main process's count (a child it starts collects nothing).
  awk '/Collected/ {print $NF}' <<<"$log" | sort -n | tail -n 1
}
software=$(count_busy --software)
opengl=$(count_busy)
awk -v s="$software" -v g="$opengl" -v n="$((frames - 1 - first_busy))" 'BEGIN {
  printf "Desktop busy frame, instructions (callgrind, %d frames): %.1f M software renderer, " \
         "%.1f M OpenGL on llvmpipe\n", n, s / n / 1e6, g / n / 1e6 }'
