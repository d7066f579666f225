// A shared link plays a kept game in the page: the desktop simulator plays a day's game against
// a real tessilo-server on loopback, which keeps it; the page opened on
// index.html?watch=BOARD/PLAYERID downloads it without signing in and its replay view plays it to
// the score on the board.
//   node tests/web/browser_watch_test.js BUILD_DIR SERVER SIM
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep, evaluate, waitFor, state, withPhonePage } = require('./cdp');
const { tap, load, checker } = require('./play_page');

const [buildDir, serverProgram, simProgram] = process.argv.slice(2);
if (!buildDir || !serverProgram || !simProgram) {
  console.error('usage: node tests/web/browser_watch_test.js BUILD_DIR SERVER SIM');
  process.exit(2);
}
const checks = checker();
const { check } = checks;

async function startServer(folder, origin) {
  const portFile = path.join(folder, 'port');
  const secret = path.join(folder, 'daily.secret');
  fs.writeFileSync(secret, 'a secret of this test server, not built in\n');
  const log = fs.openSync(path.join(folder, 'server.log'), 'a');
  const server = spawn(serverProgram, ['--data-dir', folder, '--port', '0', '--port-file', portFile,
                                       '--daily-secret-file', secret, '--day', '2026-12-31',
                                       '--allow-origin', origin],
                       { stdio: ['ignore', log, log] });
  fs.closeSync(log);
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const port = await waitFor('the server to listen', () => {
    if (server.exitCode !== null) throw new Error('the server exited');
    return fs.existsSync(portFile) && Number(fs.readFileSync(portFile, 'utf8'));
  }, 20);
  return { port, stop: async () => { server.kill('SIGTERM'); await exited; } };
}

// The day's game of a simulated player: its player and score as the service line gives them.
function playDaily(port, folder) {
  const out = execFileSync(simProgram, ['--service', `http://127.0.0.1:${port}`, '--data-dir',
                                        path.join(folder, 'player'), '--sign-in', 'Ana', '--daily',
                                        '--autoplay', '1', '--seed', '3', '--record',
                                        path.join(folder, 'game.rec')], { encoding: 'utf8' });
  const line = out.split('\n').map((l) => { try { return JSON.parse(l); } catch (e) { return {}; } })
                   .find((j) => j.event === 'service');
  return line;
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-page-watch-'));
  let server = null;
  try {
    await withPhonePage(buildDir, async (page, url) => {
      server = await startServer(folder, new URL(url).origin);
      const played = playDaily(server.port, folder);
      check(played && played.best > 0 && played.leaderboard === 'TS_DAILY_20261231',
            'the simulator\'s day game is on the server', JSON.stringify(played));
      const service = encodeURIComponent(`http://127.0.0.1:${server.port}`);
      await load(page, `${url}&service=${service}&watch=${played.leaderboard}/${played.player}`);
      const replay = await waitFor('the replay view', async () => {
        const s = await state(page);
        return s.screen === 'replay' ? s : null;
      }, 30);
      // A first start asks for a name: "Not now", then 4x.
      await sleep(4500);
      const asked = await state(page);
      if (asked.sheetCancel) await tap(page, asked.scene, asked.sheetCancel, true);
      await sleep(800);
      for (let i = 0; i < 2; ++i) await tap(page, replay.scene, replay.speedButton, true);
      const end = await waitFor('the end of the game', async () => {
        const s = await state(page);
        return s.replayStatus && s.replayStatus !== 'Paused.' ? s : null;
      }, 240);
      check(end.replayStatus === 'The end of the game.', 'the page plays the kept game to its end',
            end.replayStatus);
      check(end.replayScore === played.best, 'to the score on the board',
            `${end.replayScore} vs ${played.best}`);
      const account = await evaluate(page, `(() => { try {
          return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/service-client.json')));
        } catch (e) { return null; } })()`);
      check(!account || !account.token, 'the page watched without signing in');
    });
  } finally {
    if (server) await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (checks.failures) {
    console.error(`${checks.failures} check(s) of watching in the page failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`FAILED - ${error.stack || error}`);
  process.exit(1);
});
