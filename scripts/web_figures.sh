#!/usr/bin/env bash
# The browser build's figures, beside the desktop build's in the same run (README):
# compressed download size, page load to the first drawn frame in headless Chromium, and the
# working time of a busy phone frame (a full saved board, a figure falling, a row held mid-drag)
# in the page and in the desktop game under Xvfb.
#   scripts/web_figures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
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

page=$(NODE_PATH=/usr/share/nodejs node tests/web/measure_page.js build/web-figures \
       "$work/busy/settings.json")
echo "Browser (headless Chromium, WebGL on its software renderer): $page"

# The desktop game plays the same moves at fixed 1/60 s steps, without waiting for the display
# (SDL_RENDER_VSYNC=0); a busy frame is the time of 120 more frames from the held drag on, over 120
# (median of five runs of each length).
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
run_native() {
  rm -rf "$work/data" && cp -r "$work/busy" "$work/data"
  local start end
  start=$(date +%s.%N)
  TESSILO_DATA_DIR="$work/data" SDL_RENDER_VSYNC=0 vblank_mode=0 xvfb-run -a -s "-screen 0 720x1280x24" \
    build/release/app/tessilo --scale 2 --input "$work/input.txt" --frames "$1" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
short=() long=()
for i in 1 2 3 4 5; do
  short+=("$(run_native 306)")
  long+=("$(run_native 426)")
done
python3 - "${short[*]}" "${long[*]}" <<'EOF'
import statistics, sys
short = [float(v) for v in sys.argv[1].split()]
long = [float(v) for v in sys.argv[2].split()]
frame = (statistics.median(long) - statistics.median(short)) / 120 * 1000
print('Desktop (Xvfb, SDL renderer): busy frame %.2f ms (mean of 120 frames; runs of 306 frames '
      '%.2f s, of 426 frames %.2f s, medians of five)' % (frame, statistics.median(short),
                                                        statistics.median(long)))
EOF
