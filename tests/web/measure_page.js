// Figures of the browser build in headless Chromium (not a test: numbers for docs/performance.md).
//   node tests/web/measure_page.js BUILD_DIR DATA_DIR [SCREENSHOT_DIR]
// Prints one JSON object: page load to the first drawn frame over five fresh loads, and the
// working time of the game's frames (the frame loop's runFrame: input, scene, drawing) while a
// busy saved game (DATA_DIR's files, laid into the page's data folder) plays a forced figure
// falling and a finger down, as scripts/web_figures.sh plays it on the desktop build. The busy
// frames are measured twice: on the phone page (390 x 700 points, two pixels a point: a canvas of
// 780 x 1384) and on a page whose canvas has the desktop window's 640 x 1136 pixels, the same
// work as the desktop's frame; and on a 390 x 844 phone at three pixels a point (1170 x 2076).
// Beside them, the CPU time Chromium's processes spent a frame (the GPU process
// runs WebGL and the compositor; the renderer runs the page and the game). With SCREENSHOT_DIR,
// the last busy frame of each canvas is kept there as phone.png and desktopPixels.png.
'use strict';
const fs = require('fs');
const { sleep, evaluate, waitFor, state, pagePoint, withPhonePage } = require('./cdp');

const [buildDir, dataDir, screenshotDir] = process.argv.slice(2);

// Frames as fast as they can be made, not at the display's rate, so their spacing is their cost.
const kUnthrottled = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];

const kGameOver = 7;  // TSGameStateGameOver
const kAttempts = 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function touchAt(page, type, p) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [p] });
}

async function tap(page, scene, point, ui) {
  const p = await pagePoint(page, scene, point, ui);
  await touchAt(page, 'touchStart', p);
  await sleep(40);
  await touchAt(page, 'touchEnd', p);
}

async function load(page, url) {
  await page.send('Page.navigate', { url });
  return waitFor('the first frame',
                 () => evaluate(page, 'typeof Module == "object" && Module.tessiloFirstFrame'), 30);
}

// CPU milliseconds of each kind of Chromium process started with this profile, from /proc.
function chromiumCpuMs(profile) {
  const byType = {};
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes(profile)) continue;
      const type = (/--type=([a-z-]+)/.exec(command) || [null, 'browser'])[1];
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      const ticks = Number(fields[11]) + Number(fields[12]);  // utime + stime
      byType[type] = (byType[type] || 0) + ticks * 10;       // 100 ticks a second
    } catch (error) {
      // a process that ended meanwhile
    }
  }
  return byType;
}

async function main() {
  const figures = {};
  await withPhonePage(buildDir, async (page, url, browser, profile) => {
    for (const [name, size, ratio] of [['phone', [390, 700], 2], ['desktopPixels', [320, 568], 2],
                                       ['phoneAt3', [390, 844], 3]]) {
      await page.send('Emulation.setDeviceMetricsOverride',
                      { width: size[0], height: size[1], deviceScaleFactor: ratio, mobile: true });
      // The figures fall where they will: a run whose game ended is no busy board, and goes again.
      for (let attempt = 1; !(figures[name] && figures[name].busyFrames.boardShown); attempt++) {
        if (attempt > kAttempts) throw new Error(`${name}: the game ended in all ${kAttempts} runs`);
        figures[name] = await busyFrames(page, url, profile, screenshotDir && `${screenshotDir}/${name}.png`);
        figures[name].attempts = attempt;
      }
    }
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    const loads = [];
    for (let i = 0; i < 5; i++) loads.push(await load(page, url));
    figures.firstFrameMs = { median: median(loads), all: loads.map((v) => Math.round(v)) };
  }, kUnthrottled);
  console.log(JSON.stringify(figures));
}

// The busy game played on the page as it is now; its frames' figures.
async function busyFrames(page, url, profile, screenshotFile, folder = dataDir) {
    const figures = {};

    // The busy game: its data folder handed to the next start the way a closing page hands
    // it over (from a page of the same origin that is not the game, so no game writes its own
    // over it).
    const files = {};
    for (const name of ['settings.json', 'gameservice.json']) {
      if (fs.existsSync(`${folder}/${name}`)) files[name] = fs.readFileSync(`${folder}/${name}`, 'latin1');
    }
    await page.send('Page.navigate', { url: url.replace(/index\.html.*/, 'fonts-licences/LICENSE-Lato.txt') });
    await sleep(500);
    await evaluate(page, `localStorage.setItem('tessilo-data-at-close', ${JSON.stringify(JSON.stringify(files))})`);
    await load(page, url);
    await sleep(1500);
    let s = await state(page);
    // Where the desktop run taps, in scene points (origin bottom-left).
    const toScene = (ui) => ui && [ui[0], s.scene[1] - ui[1]];
    figures.points = { sheetCancel: toScene(s.sheetCancel), playButton: toScene(s.playButton) };
    if (s.sheetCancel) {
      await tap(page, s.scene, s.sheetCancel, true);
      await sleep(800);
      s = await state(page);
    }
    await tap(page, s.scene, s.playButton, true);
    await waitFor('a resting board', async () => (await state(page)).ready, 40).catch(async (e) => { console.error(JSON.stringify(await state(page))); throw e; });
    s = await state(page);
    figures.points.forceAt = s.forceAt;
    // A figure forced in (a double tap), then a finger down on row 4 moving 40 points right: the
    // same touches as the desktop run's (they hold no row while the figure falls).
    await tap(page, s.scene, s.forceAt, false);
    await sleep(100);
    await tap(page, s.scene, s.forceAt, false);
    await sleep(300);
    const start = await pagePoint(page, s.scene, [26.5, 238.5], false);
    const step = (await pagePoint(page, s.scene, [31.5, 238.5], false)).x - start.x;  // 5 points
    await touchAt(page, 'touchStart', start);
    for (let i = 1; i <= 8; i++) {
      await sleep(17);
      await touchAt(page, 'touchMove', { x: start.x + i * step, y: start.y });
    }
    const before = await evaluate(page, 'Module._tessilo_frames_run()');
    await evaluate(page, 'window.tessiloGlCalls && window.tessiloGlCalls.reset()');
    const cpuBefore = chromiumCpuMs(profile);
    await sleep(2000);
    const after = await evaluate(page, 'Module._tessilo_frames_run()');
    const cpuAfter = chromiumCpuMs(profile);
    // Set on a page whose WebGL calls are counted (measure_draws.js): the calls since the reset.
    const gl = JSON.parse(await evaluate(page,
        'JSON.stringify(window.tessiloGlCalls ? window.tessiloGlCalls.read() : null)'));
    const count = Math.min(after - before, 598);
    const read = async (call) => JSON.parse(await evaluate(page,
        `JSON.stringify(Array.from({ length: ${count} }, (_, i) => Module.${call}(i)))`));
    const times = await read('_tessilo_frame_milliseconds');
    const intervals = await read('_tessilo_frame_interval_milliseconds');
    const end = await state(page);
    if (screenshotFile) {  // the finger still down
      const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(screenshotFile, Buffer.from(data, 'base64'));
    }
    await touchAt(page, 'touchEnd', start);
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    const cpuMsAFrame = {};
    for (const type of Object.keys(cpuAfter)) {
      cpuMsAFrame[type] = (cpuAfter[type] - (cpuBefore[type] || 0)) / (after - before);
    }
    const canvas = JSON.parse(await evaluate(page, 'JSON.stringify([document.getElementById("canvas").width, document.getElementById("canvas").height])'));
    figures.busyFrames = { canvas, frames: times.length, orbs: end.orbs,
                           boardShown: end.screen === 'game' && end.state !== kGameOver,
                           workMedianMs: median(times), workMeanMs: mean(times),
                           intervalMedianMs: median(intervals), intervalMeanMs: mean(intervals),
                           cpuMsAFrame, glCalls: gl };
    return figures;
}

module.exports = { busyFrames };

if (require.main === module) {
  main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(1);
  });
}
