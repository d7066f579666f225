// The page as a client of a real tessilo-server on 127.0.0.1. First the server allows another
// origin only: the browser refuses the page its answers, so the sign-in fails, the game plays
// on and the name waits. Restarted with the page's origin allowed, the name is signed in; a game
// played to its end sends its score (with the recording, replayed by the server) and the
// achievements, and the server's API shows them for that player.
//   node tests/web/browser_service_test.js BUILD_DIR SERVER [SCREENSHOT_DIR]
// BUILD_DIR is a test build (scripts/web.sh --test-hooks); SERVER the tessilo-server program;
// at the end the player comes back to a reloaded page; with SCREENSHOT_DIR its leaderboard is
// kept as a picture.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { sleep, evaluate, waitFor, state, withPhonePage, pagePoint } = require('./cdp');
const { tap, touch, startFromMenu, forceFigure, checker } = require('./play_page');

const [buildDir, serverProgram, shotDir] = process.argv.slice(2);
if (!buildDir || !serverProgram) {
  console.error('usage: node tests/web/browser_service_test.js BUILD_DIR SERVER [SCREENSHOT_DIR]');
  process.exit(2);
}

const checks = checker();
const { check } = checks;

// A tessilo-server on SQLite in `folder`, on `port` (0: a free one), allowing `origin`.
async function startServer(folder, port, origin) {
  const portFile = path.join(folder, 'port');
  fs.rmSync(portFile, { force: true });
  const log = fs.openSync(path.join(folder, 'server.log'), 'a');
  const server = spawn(serverProgram, ['--data-dir', folder, '--port', String(port),
                                       '--port-file', portFile, '--threads', '4',
                                       '--verify-workers', '1', '--allow-origin', origin],
                       { stdio: ['ignore', log, log] });
  fs.closeSync(log);
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const bound = await waitFor('the server to listen', () => {
    if (server.exitCode !== null) throw new Error('the server exited:\n' + serverLog(folder));
    return fs.existsSync(portFile) && Number(fs.readFileSync(portFile, 'utf8'));
  }, 20);
  return {
    port: bound,
    stop: async () => {
      server.kill('SIGTERM');
      await exited;
    },
  };
}

const serverLog = (folder) => fs.readFileSync(path.join(folder, 'server.log'), 'utf8');

// One request to the server's API from node (no origin: not a browser).
function api(port, method, route, token) {
  return new Promise((resolve, reject) => {
    const headers = token ? { Authorization: `Bearer ${token}` } : {};
    const req = http.request({ host: '127.0.0.1', port, method, path: route, headers }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => {
        let parsed = null;
        try { parsed = JSON.parse(body); } catch (e) { /* not JSON: null */ }
        resolve({ status: res.statusCode, body: parsed });
      });
    });
    req.on('error', reject);
    req.end();
  });
}

// The network client's file in the page's data folder, or null before it is written.
const kAccount = `(() => {
  try {
    return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/service-client.json')));
  } catch (e) {
    return null;
  }
})()`;

// Types into the focused text field of the game as a keyboard would (SDL's text input reads
// the canvas's key events), then Return.
async function type(page, text) {
  await evaluate(page, 'document.getElementById("canvas").focus()');
  for (const ch of text) {
    const code = `Key${ch.toUpperCase()}`;
    const keyCode = ch.toUpperCase().charCodeAt(0);
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, code, text: ch,
                                                 windowsVirtualKeyCode: keyCode });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch, code,
                                                 windowsVirtualKeyCode: keyCode });
    await sleep(30);
  }
  const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 };
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', ...enter });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
}

async function load(page, url) {
  await page.send('Page.navigate', { url });
  await waitFor('the first frame', () => evaluate(
      page, 'typeof Module == "object" && !!Module.tessiloFirstFrame'), 30);
}

// The player comes back: the page reloaded signs in by the account it keeps (no name asked,
// no new player on the server), shows its best score, and its leaderboard reads the server's
// ranks. Returns the server's log of those requests.
async function comeBack(page, url, folder, playerID, best) {
  const logBefore = serverLog(folder).length;
  await load(page, url);
  await waitFor('the menu', async () => (await state(page)).screen === 'menu', 20);
  await sleep(4500);  // past the moment a new player is asked for a name
  const menu = await state(page);
  check(!menu.sheetCancel, 'a returning player is not asked for a name again');
  check(menu.hiScore === best, 'the reloaded page shows the best score', `${menu.hiScore}`);
  const account = await evaluate(page, kAccount);
  check(account && account.playerID === playerID, 'the page keeps its player');
  await tap(page, menu.scene, menu.leaderboardButton, true);
  await sleep(2500);
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(shotDir, 'service-leaderboard.png'), Buffer.from(data, 'base64'));
  }
  return serverLog(folder).slice(logBefore);
}

// Drops extra figures (the double tap) until the stack reaches the top; while nothing has
// scored yet, a matching drag first.
async function playToGameOver(page) {
  const until = Date.now() + 180000;  // a two-core machine plays the page slowly
  while (Date.now() < until) {
    const s = await state(page);
    if (s.state === 7) return s;
    if (s.tutorial) {
      await tap(page, s.scene, [s.scene[0] / 2, s.scene[1] / 2], false);
    } else if (s.ready && s.dragFrom && s.score === 0) {
      const from = await pagePoint(page, s.scene, s.dragFrom, false);
      const to = await pagePoint(page, s.scene, s.dragTo, false);
      await touch(page, [0, 0.25, 0.5, 0.75, 1].map((f) => ({ x: from.x + (to.x - from.x) * f,
                                                              y: from.y })));
      await sleep(300);
    } else if (s.ready && s.forceAt) {
      await forceFigure(page, s);
    }
    await sleep(200);
  }
  throw new Error('the game did not end within 3 minutes');
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-page-service-'));
  let server = null;
  try {
    await withPhonePage(buildDir, async (page, url, browser) => {
      const errors = [];
      browser.on((m) => {
        if (m.method === 'Runtime.exceptionThrown') errors.push(m.params.exceptionDetails.text);
      });
      const started = Date.now();
      const origin = new URL(url).origin;
      server = await startServer(folder, 0, 'http://elsewhere.example');
      const port = server.port;
      const serviceURL = `${url}&service=${encodeURIComponent(`http://127.0.0.1:${port}`)}`;
      await load(page, serviceURL);
      await waitFor('the sign-in sheet', async () => !!(await state(page)).sheetCancel, 40);
      await sleep(800);  // the sheet's entrance
      await type(page, 'Pagina');
      await sleep(1500);
      const refusedLog = serverLog(folder);
      check(/OPTIONS \/v1\/players/.test(refusedLog) && !/POST \/v1\/players/.test(refusedLog) &&
            !(await evaluate(page, kAccount) || {}).token,
            'a server that does not allow the page\'s origin gets no sign-in from it');
      check((await state(page)).screen === 'menu', 'the page plays on without its server');

      await server.stop();
      server = await startServer(folder, port, origin);
      const account = await waitFor('the sign-in', async () => {
        const a = await evaluate(page, kAccount);
        return a && a.token ? a : null;
      }, 30);
      const bearer = `${account.playerID}:${account.token}`;
      const me = await api(port, 'GET', '/v1/me', bearer);
      check(me.status === 200 && me.body.alias === 'Pagina',
            'allowed, the name waiting in the page signs in to the server', JSON.stringify(me.body));

      console.log(`# signed in after ${((Date.now() - started) / 1000).toFixed(1)} s`);
      await startFromMenu(page);
      const over = await playToGameOver(page);
      console.log(`# game over after ${((Date.now() - started) / 1000).toFixed(1)} s`);
      await waitFor('the reports to be acknowledged', async () => {
        const a = await evaluate(page, kAccount);
        return a && Array.isArray(a.outbox) && a.outbox.length === 0;
      }, 30);
      const rank = await api(port, 'GET', '/v1/leaderboards/TS_HIGHSCORE/rank', bearer);
      check(rank.status === 200 && rank.body.value === over.score && over.score > 0,
            'the game\'s score is on the server, verified by replaying the page\'s recording',
            `page ${over.score}, server ${JSON.stringify(rank.body)}; refusals: ${
              (serverLog(folder).match(/ 422 .*/g) || []).join(', ')}`);
      const achievements = await api(port, 'GET', '/v1/achievements', bearer);
      const reached = (achievements.body && achievements.body.achievements || [])
                          .filter((a) => a.percent > 0);
      check(reached.length > 0, 'the game\'s achievements are on the server',
            reached.map((a) => `${a.identifier} ${a.percent}%`).join(', '));
      const comingBack = await comeBack(page, serviceURL, folder, account.playerID, over.score);
      check(!/POST \/v1\/players/.test(comingBack) &&
            /GET \/v1\/leaderboards\/TS_HIGHSCORE\S* 200 /.test(comingBack),
            'its leaderboard is read from the server under the same player', comingBack.trim());
      check(!/POST \/v1\/leaderboards\/TS_HIGHSCORE\/scores/.test(comingBack),
            'the best the server holds is not sent (and replayed) again');
      check(errors.length === 0, 'no script errors', errors.join('; '));
    });
  } finally {
    if (server) await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (checks.failures) {
    console.error(`${checks.failures} check(s) of the page's service failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`FAILED - ${error.stack || error}`);
  process.exit(1);
});
