// CPU seconds every 10 s of the page in headless Chromium (its processes summed, read from
// /proc), for two builds of the page side by side: the sign-in sheet up at the first start, the
// menu after Escape cancels it, a first game's tutorial card over its resting board, that game
// playing (figures falling, untouched) and paused. A phone page (390 x 700 points at 2 device
// pixels a point), WebGL on SwiftShader.
//   NODE_PATH=/usr/share/nodejs node bench/idle_cpu_page.js BEFORE_WEB_DIR AFTER_WEB_DIR [SECONDS]
// Measuring starts IDLE_SETTLE seconds (default 4) after a state is reached: every entrance is
// over by then, but the last effect may have ended only just, and Chromium's own work when a
// page falls quiet (about 0.15 CPU seconds, once) can still come in the window.
// Each WEB_DIR is a page build (scripts/web.sh --build-only --out DIR); a picture of each state
// goes to IDLE_SHOTS (default /tmp/idle-cpu-shots). Beside each figure: the game's frames a
// second and where the CPU went (the browser process, the page's renderer, the GPU process,
// the audio service and the page's audio output thread, the browser's gamepad polling). Not a
// test: the figures depend on the machine.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, launchChromium, Session, openPage, sleep, evaluate } = require('../tests/web/cdp');

const [before, after, secondsText] = process.argv.slice(2);
if (!before || !after) {
  console.error('usage: node bench/idle_cpu_page.js BEFORE_WEB_DIR AFTER_WEB_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsText || 10);
const kTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const kShots = process.env.IDLE_SHOTS || '/tmp/idle-cpu-shots';
const kSettleSeconds = Number(process.env.IDLE_SETTLE || 4);
fs.mkdirSync(kShots, { recursive: true });

// Where CPU ticks go in Chromium: its process kinds, with the audio and gamepad threads apart.
function kindOf(commandLine, thread) {
  if (/^(AudioOutputDevi|AudioWorkerThre)/.test(thread)) return 'audio';
  if (thread === 'Gamepad polling') return 'gamepad';
  const type = /--type=([a-z-]+)/.exec(commandLine);
  if (!type) return 'browser';
  if (type[1] === 'utility') return /AudioService/.test(commandLine) ? 'audio' : 'browser';
  return type[1] === 'gpu-process' ? 'gpu' : type[1];
}
const kKinds = ['browser', 'renderer', 'gpu', 'audio', 'gamepad'];

function readOr(file, fallback) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch (e) {
    return fallback;  // gone meanwhile
  }
}

// The CPU ticks of every thread of a process and everything it started, by thread.
function treeTicks(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readOr(`/proc/${name}/stat`, null);
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const threads = new Map();
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    const commandLine = readOr(`/proc/${pid}/cmdline`, '');
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch (e) {}
    for (const task of tasks) {
      const stat = readOr(`/proc/${pid}/task/${task}/stat`, null);
      if (!stat) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const thread = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      threads.set(`${pid}/${task}`, { kind: kindOf(commandLine, thread),
                                      ticks: Number(fields[11]) + Number(fields[12]) });
    }
    todo.push(...(children.get(pid) || []));
  }
  return threads;
}

// CPU seconds per 10 s between two readings, in all and by kind.
function used(start, end, seconds) {
  const perTen = (ticks) => (ticks / kTicksPerSecond) * (10 / seconds);
  const kinds = Object.fromEntries(kKinds.map((kind) => [kind, 0]));
  let total = 0;
  for (const [id, now] of end) {
    const ticks = now.ticks - ((start.get(id) || {}).ticks || 0);
    total += ticks;
    kinds[now.kind] = (kinds[now.kind] || 0) + ticks;
  }
  return { total: perTen(total), kinds: Object.fromEntries(Object.entries(kinds).map(([k, t]) => [k, perTen(t)])) };
}

async function key(page, code, text) {
  const base = { key: text, code, windowsVirtualKeyCode: code === 'Escape' ? 27 : 80 };
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', ...base });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

// A touch at a share of the canvas's width and height.
async function touchAt(page, fx, fy) {
  const [x, y] = JSON.parse(await evaluate(page, `JSON.stringify((() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left + r.width * ${fx}, r.top + r.height * ${fy}]; })())`));
  const point = { x, y };
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(50);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const kStates = {
  sheet: async () => {},
  // The first Escape puts the name box's keyboard away, the second cancels the sheet.
  menu: async (page) => {
    await key(page, 'Escape', 'Escape');
    await sleep(300);
    await key(page, 'Escape', 'Escape');
  },
  // A first game opens on a tutorial card over a resting board (the game waits under it).
  tutorial: async (page) => {
    await kStates.menu(page);
    await sleep(2500);  // the menu's entrance
    await touchAt(page, 0.5, 0.54);  // Play
  },
  // The card tapped away, the game plays on: figures fall, untouched.
  playing: async (page) => {
    await kStates.tutorial(page);
    await sleep(4000);
    await touchAt(page, 40 / 320, 150 / 568);  // the card away
  },
  // The bar at the top pauses it.
  paused: async (page) => {
    await kStates.playing(page);
    await sleep(2000);
    await touchAt(page, 0.5, 14 / 568);
  },
};

async function measure(folder, state, label) {
  const server = await serve(path.resolve(folder));
  const chromium = await launchChromium(390, 700);
  const browser = await Session.open(chromium.wsUrl);
  try {
    const page = await openPage(browser);
    await page.send('Emulation.setDeviceMetricsOverride',
                    { width: 390, height: 700, deviceScaleFactor: 2, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Page.navigate', { url: `http://127.0.0.1:${server.port}/index.html?device=phone` });
    await sleep(4000);  // loaded, the sheet slid in
    await kStates[state](page);
    await sleep(kSettleSeconds * 1000);  // every entrance over
    const frames = () => evaluate(page, 'Module._tessilo_frames_run()');
    const framesBefore = await frames();
    const start = treeTicks(chromium.process.pid);
    await sleep(seconds * 1000);
    const cost = used(start, treeTicks(chromium.process.pid), seconds);
    cost.framesPerSecond = ((await frames()) - framesBefore) / seconds;
    // What the page showed, to check each state was the one meant.
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(kShots, `page-${state}-${label}.png`), Buffer.from(data, 'base64'));
    return cost;
  } finally {
    browser.close();
    const exited = new Promise((resolve) => chromium.process.once('exit', resolve));
    chromium.process.kill();
    await exited;
    server.close();
    try {  // Chromium's helpers may still be writing their cache after it exits
      fs.rmSync(chromium.profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (error) {
      console.error(`note: the temporary profile was left behind: ${error.message}`);
    }
  }
}

async function main() {
  console.log(`Page in headless Chromium: CPU seconds per 10 s over its processes, ${seconds} s ` +
              `measured from ${kSettleSeconds} s after each state is reached`);
  console.log(`${'state'.padEnd(9)} ${'before'.padStart(8)} ${'after'.padStart(8)}   ` +
              `frames/s and by kind (${kKinds.join(' ')}), before | after`);
  const where = (c) => `${c.framesPerSecond.toFixed(1)}: ${kKinds.map((k) => c.kinds[k].toFixed(2)).join(' ')}`;
  for (const state of Object.keys(kStates)) {
    const a = await measure(before, state, 'before');
    const b = await measure(after, state, 'after');
    console.log(`${state.padEnd(9)} ${a.total.toFixed(2).padStart(8)} ${b.total.toFixed(2).padStart(8)}   ` +
                `${where(a)} | ${where(b)}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
