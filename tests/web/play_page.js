// Playing the page the way a player does, for the browser tests: touches through the DevTools
// protocol, the menu's Play, and a row drag that scores (named by the page's debug call).
'use strict';
const fs = require('fs');
const path = require('path');
const { sleep, evaluate, waitFor, state, pagePoint } = require('./cdp');

// One finger: down at the first point, through the others, up. A page without the DevTools
// protocol's touch (Firefox's, bidi.js) presses its mouse pointer the same way.
async function touch(page, points, hold = 40) {
  if (page.pointer) return page.pointer(points, hold);
  const [first, ...rest] = points;
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  await sleep(hold);
  for (const p of rest) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await sleep(30);
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(60);
}

async function tap(page, scene, point, ui, hold) {
  await touch(page, [await pagePoint(page, scene, point, ui)], hold);
}

async function load(page, url) {
  if (page.navigate) await page.navigate(url);
  else await page.send('Page.navigate', { url });
  await waitFor('the first frame', () => evaluate(page, 'typeof Module == "object" && !!Module.tessiloFirstFrame'), 30);
}

async function screenshot(page, dir, name) {
  if (!dir) return;
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, name), Buffer.from(data, 'base64'));
}

// The double tap that drops an extra figure, where the page's debug call `s` says it lands.
async function forceFigure(page, s) {
  const at = await pagePoint(page, s.scene, s.forceAt, false);
  await touch(page, [at]);
  await sleep(120);
  await touch(page, [at]);
}

// Waits for the menu, puts away a sign-in sheet over it, and taps Play (again while the menu
// is still there: on a loaded machine its entrance may outlast the first tap).
async function startFromMenu(page) {
  await waitFor('the menu', async () => (await state(page)).screen === 'menu', 20);
  await sleep(1200);  // the menu's entrance animation
  const until = Date.now() + 40000;
  while (Date.now() < until) {
    const s = await state(page);
    if (s.screen === 'game') return s;
    // What lies on top takes the tap: an alert, then a sheet, then the menu. A sheet still
    // sliding in has its button below the scene, out of the page's reach: wait for it.
    const target = s.alertButton || s.sheetCancel || s.playButton;
    const onScene = target && target[0] >= 0 && target[1] >= 0 && target[0] < s.scene[0] &&
                    target[1] < s.scene[1];
    if (onScene) await tap(page, s.scene, target, true);
    await sleep(1500);
  }
  throw new Error('Play did not lead to the game screen');
}

// Plays until a drag has scored: taps away tutorial notes, forces a figure when no shift
// matches, drags the matching shift the debug call names with `drag(page, points)` (one
// finger by default).
async function scoreByDragging(page, before, drag = touch) {
  const until = Date.now() + 60000;
  while (Date.now() < until) {
    const s = await state(page);
    if (s.tutorial) {
      await tap(page, s.scene, [s.scene[0] / 2, s.scene[1] / 2], false);
    } else if (s.ready && s.dragFrom) {
      const from = await pagePoint(page, s.scene, s.dragFrom, false);
      const to = await pagePoint(page, s.scene, s.dragTo, false);
      const steps = 8;
      const points = [];
      for (let i = 0; i <= steps; i++) {
        points.push({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y });
      }
      await drag(page, points);
      const scored = await waitFor('the match to score', async () => {
        const v = await state(page);
        if (v.tutorial) await tap(page, v.scene, [v.scene[0] / 2, v.scene[1] / 2], false);
        return v.score > before && v.ready ? v : null;
      }, 20).catch(() => null);
      if (scored) return { drag: s, after: scored };
      console.log(`# the drag of row at ${s.dragFrom} by ${s.dragTo[0] - s.dragFrom[0]} did not score: ${JSON.stringify(await state(page))}`);
    } else if (s.ready && s.forceAt) {
      await forceFigure(page, s);
    }
    await sleep(250);
  }
  throw new Error(`no drag scored within a minute: ${JSON.stringify(await state(page))}`);
}

// Counts the checks that failed; `check` prints one line a check, `run` ends the process.
function checker() {
  const result = { failures: 0 };
  result.check = (ok, what, detail = '') => {
    console.log(`${ok ? 'ok' : 'FAILED'} - ${what}${detail ? ` (${detail})` : ''}`);
    if (!ok) result.failures++;
    return ok;
  };
  // Runs the test's body; the process fails when it throws or a check failed.
  result.run = (body) => body().then(() => {
    if (!result.failures) return;
    console.error(`${result.failures} browser check(s) failed`);
    process.exit(1);
  }, (error) => {
    console.error(`FAILED - ${error.stack || error}`);
    process.exit(1);
  });
  return result;
}

// A page expression that reads the canvas back right after the game's own frame (a later
// animation frame callback of the same frame) and resolves with what `body` makes of it: `body`
// sees the canvas `c` and its pixels `d` (RGBA), and calls `resolve`.
function canvasReadBack(body) {
  return `new Promise((resolve) => requestAnimationFrame(() => {
  const c = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  const d = g.getImageData(0, 0, c.width, c.height).data;
${body}
}))`;
}

module.exports = { canvasReadBack, touch, tap, load, screenshot, startFromMenu, scoreByDragging, forceFigure,
                   checker };
