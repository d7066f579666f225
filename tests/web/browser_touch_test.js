// The page on a touch phone, in headless Chromium through its DevTools protocol: a name typed
// by touch into the page's own text box signs in; Escape and P work in the page; the resting
// menu, a first game's tutorial card and the pause menu take few frames and let the sound
// device rest, and an effect wakes it; a second finger is ignored while the first drags;
// closing the tab with a game on and opening the page again in the same browser continues the
// game; `?device=tablet` plays the 7-column board.
//   node tests/web/browser_touch_test.js BUILD_DIR [SCREENSHOT_DIR]
// BUILD_DIR is a test build (scripts/web.sh --test-hooks); it exposes the page's debug call.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep, evaluate, waitFor, state, pagePoint, openPhonePage, withPhonePage } = require('./cdp');
const { tap, load, screenshot, startFromMenu, scoreByDragging, checker } = require('./play_page');

const [buildDir, shotDir] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node tests/web/browser_touch_test.js BUILD_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}

const checks = checker();
const { check } = checks;

const kKeys = {
  Escape: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  Enter: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Backspace: { key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  p: { key: 'p', code: 'KeyP', windowsVirtualKeyCode: 80, text: 'p' },
};

// A key pressed and let go, to whatever has the page's focus.
async function press(page, name) {
  const key = kKeys[name];
  await page.send('Input.dispatchKeyEvent', { type: key.text ? 'keyDown' : 'rawKeyDown', ...key });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key, text: undefined });
  await sleep(100);
}

// The page's text box: whether it is there, has the focus, its text and its centre.
const kBox = `JSON.stringify((() => {
  const b = document.getElementById('tessilo-text');
  if (!b) return { shown: false, canvasFocused: document.activeElement.id === 'canvas' };
  const r = b.getBoundingClientRect();
  return { shown: true, focused: document.activeElement === b, value: b.value,
           x: r.left + r.width / 2, y: r.top + r.height / 2 };
})())`;
const box = async (page) => JSON.parse(await evaluate(page, kBox));

const framesRun = (page) => evaluate(page, 'Module._tessilo_frames_run()');

// The sign-in sheet of a first start: the page's box lies over the game's field, takes the
// typing (the game's length rule holding), Escape puts it away, a tap on the field brings it
// back with the focus, and Return signs in.
async function signInByTouch(page) {
  await waitFor('the sign-in sheet', async () => (await state(page)).textField, 30);
  await sleep(1000);  // the sheet slides in
  const sheet = await state(page);
  const shown = await box(page);
  const over = await pagePoint(page, sheet.scene, sheet.textField, true);
  check(shown.shown && Math.abs(shown.x - over.x) < 2 && Math.abs(shown.y - over.y) < 2,
        'the page puts its text box over the game\'s name field',
        `box at ${shown.x},${shown.y}, field at ${over.x},${over.y}`);

  await press(page, 'Escape');
  const away = await waitFor('the box to go', async () => {
    const b = await box(page);
    return b.shown ? null : b;
  }, 5).catch(() => ({ shown: true }));
  const afterEscape = await state(page);
  check(!away.shown && away.canvasFocused && !afterEscape.textField && afterEscape.sheetCancel,
        'Escape puts the keyboard away: the box goes, the canvas has the focus, the sheet stays');

  // A tap on the game's field: the game gives it the keyboard in its next frame, the box comes
  // back over it and the touch's end (the gesture a phone's keyboard needs) focuses it.
  await tap(page, sheet.scene, sheet.textField, true, 200);
  const back = await waitFor('the box to come back', async () => {
    const b = await box(page);
    return b.shown ? b : null;
  }, 5).catch(() => ({ shown: false }));
  check(back.shown && back.focused, 'a tap on the field brings the box back, focused');

  await page.send('Input.insertText', { text: 'Ada Lovelacey' });
  await press(page, 'Backspace');
  const typed = await waitFor('the game to hold the name', async () => {
    const s = await state(page);
    return s.typed === 'Ada Lovelace' ? s : null;
  }, 5).catch(() => state(page));
  check(typed.typed === 'Ada Lovelace', 'typing and Backspace in the box reach the game\'s field',
        JSON.stringify(typed.typed));
  await screenshot(page, shotDir, 'sign-in-typed.png');

  // The field takes at most 24 bytes: the game's rule, written back into the box.
  await page.send('Input.insertText', { text: ' of Byron and more' });
  const kept = 'Ada Lovelace of Byron an';
  const full = await waitFor('the box to hold the game\'s text', async () => {
    const b = await box(page);
    return b.value === kept ? b : null;
  }, 5).catch(() => box(page));
  check(full.value === kept && (await state(page)).typed === kept,
        'the game\'s length rule holds and its text is written back into the box',
        JSON.stringify(full.value));

  await press(page, 'Enter');
  const signedIn = await waitFor('the sheet to go', async () => {
    const s = await state(page);
    return !s.sheetCancel && !s.textField ? s : null;
  }, 10).catch(() => null);
  const closed = await box(page);
  check(signedIn && !closed.shown && closed.canvasFocused,
        'Return in the box signs in: the sheet and the box go, the canvas has the focus');
  await waitFor('the service to be stored', () => evaluate(page, 'Module.tessiloStored()'), 10);
  const record = JSON.parse(await evaluate(
      page, 'FS.readFile("/data/gameservice.json", { encoding: "utf8" })'));
  const me = record.players && record.players[record.localPlayer];
  check(me && me.alias === kept, 'the embedded service signed in with the typed name',
        JSON.stringify(me));
}

// The game's state once it plays with no menu over it, else null; a tutorial card that came
// up is tapped away, as a player would.
async function playing(page) {
  const s = await state(page);
  if (s.tutorial) await tap(page, s.scene, [s.scene[0] / 2, s.scene[1] / 2], false);
  return s.paused === 0 && s.menu === 2 ? s : null;
}

// The game's state after `key` is pressed while it plays. A tutorial card that comes up as the
// key is pressed has paused the game first (a key is then not a pause): the card is tapped
// away and the key pressed again, as a player would.
async function pauseBy(page, key) {
  for (let attempt = 0; ; attempt++) {
    await waitFor('the game to play', () => playing(page), 15);
    await press(page, key);
    const s = await waitFor('the pause menu', async () => {
      const now = await state(page);
      return now.menu === 1 || now.tutorial ? now : null;
    }, 5).catch(() => state(page));
    if (s.menu === 1 || !s.tutorial || attempt === 2) return s;
    console.log(`# a tutorial card came up as ${key} was pressed: again`);
  }
}

// The game's frames over the browser's next `count` animation frames.
const framesOver = (count) => `new Promise((resolve) => {
  const before = Module._tessilo_frames_run();
  let left = ${count};
  const step = () => (--left > 0 ? requestAnimationFrame(step)
                                 : resolve(Module._tessilo_frames_run() - before));
  requestAnimationFrame(step); })`;

// How many animation frames after the next key the game's frame comes: set before the key.
const kAnimationFramesToAnswerAKey = `window.tessiloAnswered = new Promise((resolve) => {
  document.addEventListener('keydown', () => {
    const before = Module._tessilo_frames_run();
    let frames = 0;
    const step = () => (Module._tessilo_frames_run() > before || frames > 60
                        ? resolve(frames) : (++frames, requestAnimationFrame(step)));
    requestAnimationFrame(step);
  }, { once: true, capture: true }); }), 0`;

// The states of the page's audio contexts, which a script laid over the page before it runs
// keeps a list of.
const kWatchAudio = `(() => {
  const Original = window.AudioContext;
  window.tessiloAudioContexts = [];
  window.AudioContext = function (...args) {
    const context = new Original(...args);
    window.tessiloAudioContexts.push(context);
    return context;
  };
  window.AudioContext.prototype = Original.prototype;
})()`;
const audioStates = (page) => evaluate(page, 'window.tessiloAudioContexts.map((c) => c.state).join()');

// A still screen leaves most animation frames to the browser, and its sound device rests once
// the last effect has ended: no audio context runs.
async function restsWhileStill(page, screen) {
  let ran = 0;
  await waitFor(`${screen} to rest`, async () => (ran = await evaluate(page, framesOver(30))) <= 5, 10)
      .catch(() => {});
  check(ran <= 5, `${screen} at rest skips most animation frames`, `${ran} frames in 30`);
  const audio = await waitFor(`the sound to rest on ${screen}`, async () => {
    const states = await audioStates(page);
    return states && !states.includes('running') ? states : null;
  }, 8).catch(() => audioStates(page));
  check(audio && !audio.includes('running'), `${screen}: the sound device rests`, audio);
}

// A key at the resting menu brings the game's frame back for the very next animation frame
// (the loop's wait is long enough that a late answer shows).
async function restingMenuAnswersAtOnce(page) {
  await restsWhileStill(page, 'the menu');
  for (let i = 0; i < 3; i++) {
    await evaluate(page, kAnimationFramesToAnswerAKey);
    await press(page, 'Escape');
    const frames = await evaluate(page, 'window.tessiloAnswered');
    check(frames <= 2, 'a key at the resting menu is answered on the next animation frame',
          `after ${frames} animation frames`);
    await sleep(600);
  }
}

// Escape at the menu leaves the page running; in a game P and Escape pause, and either
// resumes from the pause menu (after the game's own wait before play goes on).
async function keysInThePage(page) {
  await press(page, 'Escape');
  const before = await framesRun(page);
  await sleep(500);
  check((await framesRun(page)) > before && (await state(page)).screen === 'menu',
        'Escape at the menu leaves the page running on the menu');
  await restingMenuAnswersAtOnce(page);

  // A first game opens on a tutorial card over its board.
  await startFromMenu(page);
  const card = await waitFor('the first tutorial card', async () => (await state(page)).tutorial, 10)
                   .catch(() => false);
  check(card, 'a first game opens on a tutorial card');
  if (card) await restsWhileStill(page, 'the tutorial card');
  for (const [pause, resume] of [['p', 'Escape'], ['Escape', 'p']]) {
    const paused = await pauseBy(page, pause);
    check(paused.menu === 1 && paused.paused === 1, `${pause} pauses the game`, JSON.stringify(paused));
    if (pause === 'p') {
      // Pausing plays its button's effect: the resting device is woken for it.
      const woken = await waitFor('the sound to wake', async () => {
        const states = await audioStates(page);
        return states.includes('running') ? states : null;
      }, 2).catch(() => audioStates(page));
      check(woken.includes('running'), 'an effect wakes the resting sound device', woken);
      await restsWhileStill(page, 'the pause menu');
    }
    await sleep(800);  // the pause menu's entrance
    await press(page, resume);
    const resumed = await waitFor('the game to go on', () => playing(page), 15)
                        .catch(() => state(page));
    check(resumed.menu === 2 && resumed.paused === 0, `${resume} over the pause menu resumes it`,
          JSON.stringify(resumed));
  }
}

// The first finger drags the matching shift while a second one lands on the same row, sweeps
// it the other way and back to where it landed, each of its moves after the first finger's:
// were the second finger taken, the row would end where it began and nothing would score.
async function dragWithASecondFinger(page, points) {
  const last = points.length - 1;
  const sweep = points[0].x - points[last].x;
  const one = (i) => ({ x: points[i].x, y: points[i].y, id: 1 });
  const two = (i) => ({ x: Math.min(385, Math.max(5, points[0].x + sweep * Math.sin((Math.PI * i) / last))),
                        y: points[0].y, id: 2 });
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [one(0)] });
  await sleep(40);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [one(0), two(0)] });
  for (let i = 1; i <= last; i++) {
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [one(i), two(i - 1)] });
    await sleep(15);
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [one(i), two(i)] });
    await sleep(15);
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(60);
}

// The page's newest recording, as base64.
const newestRecording = (page) => evaluate(page, `(() => {
  const folder = '/data/recordings';
  const names = FS.readdir(folder).filter((n) => n.endsWith('.tsr'));
  names.sort((a, b) => FS.stat(folder + '/' + b).mtime - FS.stat(folder + '/' + a).mtime);
  if (!names.length) return '';
  const bytes = FS.readFile(folder + '/' + names[0]);
  let text = '';
  for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
  return btoa(text);
})()`);

// A recording replayed by the page build's simulator (under node): whether it played to its
// end, the turn of its first rest, and the turn and score it ends on.
function replayNewestRecording(base64) {
  if (!base64) return { ok: false, why: 'no recording' };
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-replay-'));
  try {
    fs.writeFileSync(path.join(folder, 'game.tsr'), Buffer.from(base64, 'base64'));
    const run = spawnSync('node', ['--no-experimental-fetch', path.join(buildDir, 'sim', 'tessilo-sim.js'),
                                   '--replay', '/files/game.tsr'],
                          { encoding: 'utf8', env: { ...process.env, TESSILO_SIM_FILES: folder,
                                                     TESSILO_SIM_ASSETS: path.join(buildDir, 'sim', 'assets') } });
    const events = run.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
    const rests = events.filter((e) => e.event === 'state' && e.to === 'Matching');
    const end = events.find((e) => e.event === 'end') || {};
    return { ok: run.status === 0, status: run.status, firstTurn: (rests[0] || {}).turn,
             lastTurn: end.turn, lastScore: end.score, stderr: run.stderr.slice(0, 300) };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  await withPhonePage(buildDir, async (page, url, browser) => {
    const errors = [];
    browser.on((m) => {
      if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.text);
    });

    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: kWatchAudio });
    await load(page, url);
    check((await state(page)).columns === 6, 'the phone board has 6 columns');
    await signInByTouch(page);
    await keysInThePage(page);

    const before = (await state(page)).score;
    const { after } = await scoreByDragging(page, before, dragWithASecondFinger);
    check(after.score > before, 'a second finger is ignored while the first drags a match',
          `score ${before} to ${after.score}`);

    // A real tab close, with the game on: the page goes without being hidden or reloaded.
    await browser.send('Target.closeTarget', { targetId: page.targetId });
    const again = await openPhonePage(browser);
    await load(again, url);
    await startFromMenu(again);
    await sleep(500);
    const restored = await state(again);
    check(restored.score === after.score && restored.turn === after.turn,
          'after the tab is closed a new page continues the game',
          `score ${restored.score} turn ${restored.turn}, played to ${after.score} / ${after.turn}`);
    const replay = replayNewestRecording(await newestRecording(again));
    check(replay.ok && replay.firstTurn === 1 && replay.lastTurn === restored.turn &&
          replay.lastScore === restored.score,
          'the recording of the game continued after the tab close replays it whole, from its first turn',
          JSON.stringify(replay));

    await load(again, url.replace('device=phone', 'device=tablet'));
    const tablet = await state(again);
    check(tablet.columns === 7 && tablet.scene[0] === 768 && tablet.scene[1] === 1024,
          '?device=tablet plays the 7-column tablet board', JSON.stringify(tablet.scene));
    check(errors.length === 0, 'no script errors', errors.join('; '));
  });
}

checks.run(main);
