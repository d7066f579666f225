// The browser build in a real browser: Debian's Chromium, headless, driven through its DevTools
// protocol, on a page served from 127.0.0.1. The page draws the menu; a touch on Play starts a
// game; a touch drag makes a match that scores; hiding the page saves the game to IndexedDB,
// and after a reload Play continues it; closing the page (a reload without hiding it first)
// saves too.
//   node tests/web/browser_test.js BUILD_DIR [SCREENSHOT_DIR]
// BUILD_DIR is a test build (scripts/web.sh --test-hooks); it exposes the page's debug call.
'use strict';
const { sleep, evaluate, waitFor, state, withPhonePage } = require('./cdp');
const { canvasReadBack, load, screenshot: shoot, startFromMenu, scoreByDragging, checker } =
  require('./play_page');

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node tests/web/browser_test.js BUILD_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}

const checks = checker();
const { check } = checks;

// The drawn canvas, read back right after the game's own frame (a later animation frame
// callback of the same frame): distinct colours and the share of pixels unlike the corner's.
const kReadBack = canvasReadBack(`
  const colours = new Set();
  let unlike = 0;
  for (let i = 0; i < d.length; i += 4) {
    colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) unlike++;
  }
  resolve(JSON.stringify({ width: c.width, height: c.height, colours: colours.size,
                           unlike: unlike / (d.length / 4) }));`);

// What a phone does when the player switches away and back: the page becomes hidden, then
// visible again.
const visibility = (hidden) => `(() => {
  Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
  Object.defineProperty(document, 'visibilityState',
                        { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
})()`;
const kHide = visibility(true);
const kShow = visibility(false);

async function main() {
  await withPhonePage(buildDir, async (page, url, browser) => {
    const errors = [];
    browser.on((m) => {
      if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type !== 'log') {
        console.log(`# page ${m.params.type}: ${m.params.args.map((a) => a.value).join(' ')}`);
      }
    });

    await load(page, url);
    await sleep(1500);
    const menu = JSON.parse(await evaluate(page, kReadBack));
    check(menu.width >= 390 && menu.colours >= 20 && menu.unlike > 0.03,
          'the menu is drawn at the device pixel ratio', JSON.stringify(menu));
    await shoot(page, shotDir, 'menu.png');

    const game = await startFromMenu(page);
    check(game.screen === 'game', 'a touch on Play starts a game');
    const { drag, after } = await scoreByDragging(page, 0);
    check(after.score > 0 && after.turn > 0, 'a touch drag moves a row and its match scores',
          `dragged ${drag.matched} orbs into matches; score ${after.score}, turn ${after.turn}`);
    await shoot(page, shotDir, 'game.png');
    // Web Audio runs once a touch has ended (the browser's rule), and the effects played.
    const sound = JSON.parse(await evaluate(page, `JSON.stringify({
      state: AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none',
      buffers: Object.values(AL.buffers).filter((b) => b && b.length > 0).length })`));
    check(sound.state === 'running' && sound.buffers > 0, 'effects play through Web Audio',
          JSON.stringify(sound));

    await evaluate(page, kHide);
    const paused = await state(page);
    const records = JSON.stringify({ hiScore: paused.hiScore, stats: paused.stats });
    check(paused.viewPaused === 1, 'hiding the page pauses the game');
    await waitFor('IndexedDB to be written', () => evaluate(page, 'Module.tessiloStored() && Module.tessiloWrites > 0'), 10);
    await evaluate(page, kShow);
    await sleep(300);
    check((await state(page)).viewPaused === 0, 'shown again, the game goes on');
    await load(page, url);
    const reloaded = await state(page);
    await sleep(1500);
    await shoot(page, shotDir, 'menu-returning.png');
    check(JSON.stringify({ hiScore: reloaded.hiScore, stats: reloaded.stats }) === records &&
          reloaded.stats[0] > 0, 'after a reload the statistics and the high score are back',
          `${records} before, turns, points and orbs`);
    await startFromMenu(page);
    await sleep(500);
    const back = await state(page);
    check(back.score === after.score && back.turn === after.turn,
          'after a reload Play continues the game saved in IndexedDB',
          `score ${back.score} turn ${back.turn}, saved ${after.score} / ${after.turn}`);

    // Closing: the page is left without being hidden first; its unload saves the game.
    const second = await scoreByDragging(page, back.score);
    await load(page, url);
    await startFromMenu(page);
    await sleep(500);
    const closed = await state(page);
    check(closed.score === second.after.score,
          'leaving the page saves the game as well', `score ${closed.score}, played to ${second.after.score}`);
    check(errors.length === 0, 'no script errors', errors.join('; '));
  });
}

checks.run(main);
