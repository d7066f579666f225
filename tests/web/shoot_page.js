// Pictures of the page as players see it (not a test: for looking at), in headless Chromium on
// the phones and tablet players use: the menu and a game on each.
//   node tests/web/shoot_page.js BUILD_DIR OUT_DIR [--no-webgl]
// Writes OUT_DIR/WxHxR-menu.png and -game.png for 390x844 x3, 360x640 x2, 412x915 x2.625,
// 820x1180 x2 and a phone on its side (844x390 x3); --no-webgl starts Chromium without WebGL (the software path).
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launchChromium, Session, openPage, sleep, evaluate, waitFor, state } = require('./cdp');
const { load, tap, scoreByDragging, startFromMenu } = require('./play_page');

const [buildDir, outDir, option] = process.argv.slice(2);
const kSizes = [[390, 844, 3], [360, 640, 2], [412, 915, 2.625], [820, 1180, 2], [844, 390, 3]];
const kNoWebGL = ['--disable-webgl', '--disable-3d-apis'];

async function shoot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data, 'base64'));
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(path.resolve(buildDir));
  const chromium = await launchChromium(400, 400, option === '--no-webgl' ? kNoWebGL : []);
  const browser = await Session.open(chromium.wsUrl);
  try {
    for (const [width, height, ratio] of kSizes) {
      const page = await openPage(browser);
      await page.send('Runtime.enable');
      await page.send('Emulation.setDeviceMetricsOverride',
                      { width, height, deviceScaleFactor: ratio, mobile: true });
      await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await load(page, `http://127.0.0.1:${server.port}/index.html`);
      await sleep(2500);
      const name = `${width}x${height}x${ratio}`;
      await shoot(page, `${name}-menu.png`);
      if (width < height) {
        await startFromMenu(page).catch((e) => console.error(`${name}: ${e.message}`));
        await scoreByDragging(page, 0).catch((e) => console.error(`${name}: ${e.message}`));
        await sleep(500);
        await shoot(page, `${name}-game.png`);
      }
      console.log(name, await evaluate(page, `JSON.stringify({ canvas: [canvas.width, canvas.height],
        box: canvas.getBoundingClientRect() })`));
      await browser.send('Target.closeTarget', { targetId: page.targetId });
    }
  } finally {
    browser.close();
    chromium.process.kill();
    server.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
