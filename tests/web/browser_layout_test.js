// The page's layout on the screens players use, in headless Chromium (DevTools protocol): a
// 390 x 844 phone at 3 device pixels a point, a 360 x 640 one at 2, a 412 x 915 one at 2.625, an
// 820 x 1180 tablet and a phone on its side. On each the canvas lies on whole device pixels with
// as many pixels as it shows, the scene is drawn at no fewer pixels than that (no stretching),
// every edge row and column of it is drawn, and the page beside it has the game's own
// background. A phone on its side is asked to turn upright over the dimmed game; the page loads
// the face its name box asks for.
//   node tests/web/browser_layout_test.js BUILD_DIR [SCREENSHOT_DIR]
// BUILD_DIR is a test build (scripts/web.sh --test-hooks).
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launchChromium, Session, openPage, sleep, evaluate } = require('./cdp');
const { canvasReadBack, load, checker } = require('./play_page');

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node tests/web/browser_layout_test.js BUILD_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}

const checks = checker();
const { check } = checks;

// The canvas and the page around it, the canvas read back right after the game's frame: its
// corner's colour and the share of dark pixels along each edge.
const kLayout = canvasReadBack(`
  const dark = (x, y) => { const i = (y * c.width + x) * 4; return d[i] + d[i + 1] + d[i + 2] < 150; };
  const share = (n, at) => { let k = 0; for (let i = 0; i < n; i++) k += at(i) ? 1 : 0; return k / n; };
  const r = c.getBoundingClientRect();
  const upright = document.getElementById('upright');
  const middle = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  resolve(JSON.stringify({
    ratio: devicePixelRatio, rect: [r.left, r.top, r.width, r.height], backing: [c.width, c.height],
    corner: 'rgb(' + d[4 * (c.width + 1)] + ', ' + d[4 * (c.width + 1) + 1] + ', ' + d[4 * (c.width + 1) + 2] + ')',
    pageBackground: getComputedStyle(document.body).backgroundColor,
    darkEdges: [share(c.height, (y) => dark(0, y)), share(c.height, (y) => dark(c.width - 1, y)),
                share(c.width, (x) => dark(x, 0)), share(c.width, (x) => dark(x, c.height - 1))],
    upright: upright ? { text: upright.textContent, onTop: middle === upright,
                         background: getComputedStyle(upright).backgroundColor } : null,
    canvasOnTop: middle === c }));`);

// Within the layout's own step (1/64 of a CSS pixel) of a whole device pixel.
const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
const kDrawn = /^tessilo: drawing with .*, (\d+) x (\d+) pixels \(the scene's (\d+) x (\d+) scaled ([\d.e+-]+)\)/;

async function onScreen(browser, url, logs, [width, height, ratio]) {
  const name = `${width}x${height}x${ratio}`;
  const page = await openPage(browser);
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width, height, deviceScaleFactor: ratio, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const seen = logs.length;
  await load(page, url);
  await sleep(1500);  // the menu's entrance
  const l = JSON.parse(await evaluate(page, kLayout));
  const device = l.rect.map((v) => v * l.ratio);
  check(device.every(whole) && l.backing[0] === Math.round(device[2]) &&
        l.backing[1] === Math.round(device[3]),
        `${name}: the canvas lies on whole device pixels and has as many as it shows`,
        `at ${device.map((v) => v.toFixed(2))}, ${l.backing} pixels`);
  const drawn = logs.slice(seen).map((t) => kDrawn.exec(t)).find(Boolean);
  check(drawn && Number(drawn[5]) <= 1,
        `${name}: the scene is drawn at no fewer pixels than the canvas has (not stretched)`,
        drawn ? drawn[0] : 'no renderer line');
  check(l.darkEdges.every((share) => share < 0.2), `${name}: every edge column and row of the canvas is drawn`,
        `dark share of left, right, top, bottom: ${l.darkEdges}`);
  check(l.pageBackground === l.corner, `${name}: the page beside the canvas has the game's background`,
        `page ${l.pageBackground}, game ${l.corner}`);
  const sideways = width > height && width < 1000;
  if (sideways) {
    const alpha = l.upright && Number((/rgba\(.*,\s*([\d.]+)\)/.exec(l.upright.background) || [0, 1])[1]);
    check(l.upright && l.upright.onTop && l.upright.text === 'turn the phone upright' && alpha > 0 && alpha < 1,
          `${name}: a phone on its side is asked to turn upright, over the dimmed game`, JSON.stringify(l.upright));
  } else {
    check(l.canvasOnTop, `${name}: upright, nothing lies over the game`);
  }
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(shotDir, `${name}.png`), Buffer.from(data, 'base64'));
  }
  return page;
}

async function main() {
  const server = await serve(path.resolve(buildDir));
  const chromium = await launchChromium(400, 400);
  const browser = await Session.open(chromium.wsUrl);
  const logs = [];
  browser.on((m) => {
    if (m.method === 'Runtime.consoleAPICalled') logs.push(m.params.args.map((a) => a.value).join(' '));
  });
  try {
    const url = `http://127.0.0.1:${server.port}/index.html`;
    for (const screen of [[390, 844, 3], [360, 640, 2], [412, 915, 2.625], [820, 1180, 2], [844, 390, 3]]) {
      const page = await onScreen(browser, url, logs, screen);
      if (screen[0] === 390) {
        // The name box's face, loaded by the page itself (the game's fonts are in its data).
        const faces = JSON.parse(await evaluate(page, `document.fonts.ready.then(() => JSON.stringify(
            [...document.fonts].map((f) => [f.family.replace(/["']/g, ''), f.status])))`));
        check(faces.some(([family, status]) => family === 'Lato' && status === 'loaded'),
              'the page loads the Lato face its name box asks for', JSON.stringify(faces));
      }
      await browser.send('Target.closeTarget', { targetId: page.targetId });
    }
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

checks.run(main);
