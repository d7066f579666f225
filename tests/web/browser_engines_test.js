// The page in other browsers than the WebGL Chromium of the other browser tests: headless
// Firefox (Debian's firefox-esr, which has no WebGL here, driven by WebDriver BiDi with its mouse
// pointer) at 1 and 2 device pixels a point, and Chromium with WebGL turned off at 2 and 3 (by
// touch). In each: the page says which renderer it draws with, the menu fills the whole canvas
// (read back), Play starts a game, a drag makes a match that scores, and a page hidden and
// reloaded continues the game from IndexedDB.
//   node tests/web/browser_engines_test.js BUILD_DIR [SCREENSHOT_DIR]
// BUILD_DIR is a test build (scripts/web.sh --test-hooks); it exposes the page's debug call.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launchChromium, Session, openPage, sleep, evaluate, waitFor, state } = require('./cdp');
const { withFirefoxPage } = require('./bidi');
const { canvasReadBack, load, startFromMenu, scoreByDragging, checker } = require('./play_page');

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node tests/web/browser_engines_test.js BUILD_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}

const checks = checker();
const { check } = checks;

// The canvas read back right after the game's frame: its backing size, its distinct colours,
// and the share of black pixels in it and in each quarter (a game drawn into a corner leaves
// the other quarters black).
const kReadBack = canvasReadBack(`
  const colours = new Set();
  const black = [0, 0, 0, 0];
  for (let y = 0; y < c.height; y++) {
    for (let x = 0; x < c.width; x++) {
      const i = (y * c.width + x) * 4;
      colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
      if (d[i] + d[i + 1] + d[i + 2] < 24) black[(y * 2 >= c.height ? 2 : 0) + (x * 2 >= c.width ? 1 : 0)]++;
    }
  }
  const quarter = c.width * c.height / 4;
  resolve(JSON.stringify({ width: c.width, height: c.height, colours: colours.size,
                           blackInQuarters: black.map((n) => Math.round(100 * n / quarter) / 100) }));`);

const visibility = (hidden) => `(() => {
  Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
  Object.defineProperty(document, 'visibilityState',
                        { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
})()`;

const kRendererLine = /^tessilo: drawing with (.*), (\d+) x (\d+) pixels/;

// One browser at one pixel ratio: `page` is the browser's page, `logs` the console lines so far.
async function playAt(name, page, url, logs, ratio, renderer) {
  const seen = logs.length;
  await load(page, url);
  await sleep(1500);  // the menu's entrance
  const backing = JSON.parse(await evaluate(page, `JSON.stringify([canvas.width, canvas.height,
      canvas.getBoundingClientRect().width, devicePixelRatio])`));
  const lines = logs.slice(seen).map((l) => kRendererLine.exec(l)).filter(Boolean);
  check(lines.length === 1 && lines[0][1].includes(renderer) &&
        Number(lines[0][2]) === backing[0] && Number(lines[0][3]) === backing[1],
        `${name}: one console line names the renderer and its canvas pixels`,
        `${lines.map((l) => l[0]).join(' | ') || 'none'}; canvas ${backing}`);
  const menu = JSON.parse(await evaluate(page, kReadBack));
  check(backing[3] === ratio && menu.width >= backing[2] * ratio - 1 && menu.colours >= 20 &&
        menu.blackInQuarters.every((share) => share < 0.02),
        `${name}: the menu fills the whole canvas at the device's pixels`, JSON.stringify(menu));
  await shoot(page, `${name}-menu.png`);

  const game = await startFromMenu(page);
  check(game.screen === 'game', `${name}: Play starts a game`);
  const { after } = await scoreByDragging(page, game.score);
  check(after.score > game.score, `${name}: a drag makes a match that scores`,
        `score ${game.score} to ${after.score}, turn ${after.turn}`);
  await shoot(page, `${name}-game.png`);

  await evaluate(page, visibility(true));
  check((await state(page)).viewPaused === 1, `${name}: hiding the page pauses the game`);
  await waitFor('IndexedDB to be written',
                () => evaluate(page, 'Module.tessiloStored() && Module.tessiloWrites > 0'), 10);
  await load(page, url);
  await startFromMenu(page);
  await sleep(500);
  const back = await state(page);
  check(back.score === after.score && back.turn === after.turn,
        `${name}: reloaded, Play continues the game from IndexedDB`,
        `score ${back.score} turn ${back.turn}, saved ${after.score} / ${after.turn}`);
}

async function shoot(page, name) {
  if (!shotDir) return;
  fs.mkdirSync(shotDir, { recursive: true });
  const picture = page.screenshot ? await page.screenshot()
                                  : Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  fs.writeFileSync(path.join(shotDir, name), picture);
}

async function inFirefox(url) {
  await withFirefoxPage(async (page, session) => {
    const logs = [];
    const errors = [];
    await session.send('session.subscribe', { events: ['log.entryAdded'] });
    session.on((m) => {
      if (m.method !== 'log.entryAdded') return;
      if (m.params.type === 'javascript') errors.push(m.params.text);
      else logs.push(m.params.text);
    });
    for (const ratio of [1, 2]) {
      await page.setViewport(390, 700, ratio);
      await playAt(`firefox-x${ratio}`, page, url, logs, ratio, 'software');
    }
    check(errors.length === 0, 'firefox: no script errors', errors.join('; '));
  });
}

async function inChromiumWithoutWebGL(url) {
  const chromium = await launchChromium(390, 700, ['--disable-webgl', '--disable-3d-apis']);
  const browser = await Session.open(chromium.wsUrl);
  try {
    const page = await openPage(browser);
    await page.send('Runtime.enable');
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const logs = [];
    const errors = [];
    browser.on((m) => {
      if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled') logs.push(m.params.args.map((a) => a.value).join(' '));
    });
    for (const ratio of [2, 3]) {
      await page.send('Emulation.setDeviceMetricsOverride',
                      { width: 390, height: 700, deviceScaleFactor: ratio, mobile: true });
      await playAt(`chromium-no-webgl-x${ratio}`, page, url, logs, ratio, 'software');
    }
    check(errors.length === 0, 'chromium without WebGL: no script errors', errors.join('; '));
  } finally {
    browser.close();
    const exited = new Promise((resolve) => chromium.process.once('exit', resolve));
    chromium.process.kill();
    await exited;
    try {  // Chromium's helpers may still be writing their cache after it exits
      fs.rmSync(chromium.profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (error) {
      console.error(`note: the temporary profile was left behind: ${error.message}`);
    }
  }
}

async function main() {
  const server = await serve(path.resolve(buildDir));
  try {
    const url = `http://127.0.0.1:${server.port}/index.html?device=phone`;
    await inFirefox(url);
    await inChromiumWithoutWebGL(url);
  } finally {
    server.close();
  }
}

checks.run(main);
