// A small client of Chromium's DevTools protocol over Debian's node-ws, and the pieces the
// browser tests share: the page's own server on 127.0.0.1 and a headless Chromium of its own.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const kServer = path.join(__dirname, '..', '..', 'scripts', 'serve_web.py');

// Serves the files of `folder` the way scripts/web.sh does (compressed), on 127.0.0.1 at a free
// port; resolves to { port, close }. The server stops when its input closes, so it ends with
// this process however that ends.
function serve(folder) {
  const server = spawn('python3', [kServer, folder, '--bind', '127.0.0.1', '--port', '0',
                                   '--until-stdin-closes'], { stdio: ['pipe', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /Serving .* on 127\.0\.0\.1:(\d+)/.exec(text);
      if (m) resolve({ port: Number(m[1]), close: () => server.stdin.end() });
    });
    server.on('exit', (code) => reject(new Error(`the page's server exited (${code}): ${text}`)));
  });
}

// Starts headless Chromium with a fresh profile (and `extra` switches); resolves to
// { process, wsUrl, port, profile }.
function launchChromium(width, height, extra = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--remote-debugging-address=127.0.0.1',
                '--remote-debugging-port=0', `--user-data-dir=${profile}`,
                `--window-size=${width},${height}`, '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-extensions', ...extra,
                'about:blank'];
  // Chromium's sandbox cannot start as root; only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const chromium = spawn('/usr/bin/chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + text)), 30000);
    chromium.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/127\.0\.0\.1:(\d+)\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve({ process: chromium, wsUrl: m[1], port: Number(m[2]), profile });
      }
    });
    chromium.on('exit', (code) => reject(new Error(`chromium exited (${code}):\n${text}`)));
  });
}

// One DevTools connection; `send` resolves to the command's result.
class Session {
  static open(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url, { perMessageDeflate: false });
      ws.on('open', () => resolve(new Session(ws)));
      ws.on('error', reject);
    });
  }

  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on('message', (data) => {
      const message = JSON.parse(data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.ws.send(JSON.stringify(message));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  on(listener) { this.listeners.push(listener); }
  close() { this.ws.close(); }
}

// A page target of the browser, its commands bound to its session.
async function openPage(browser) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  return {
    targetId,
    send: (method, params) => browser.send(method, params, sessionId),
    sessionId,
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function evaluate(page, expression) {
  if (page.evaluate) return page.evaluate(expression);  // a page of bidi.js
  const r = await page.send('Runtime.evaluate',
                            { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
  return r.result.value;
}

async function waitFor(what, probe, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// The test build's debug call: screen, score, state, a matching drag (app/web/debug_hook.cpp).
const state = async (page) => JSON.parse(await evaluate(
    page, 'Module._tessilo_debug_state ? Module.UTF8ToString(Module._tessilo_debug_state()) : "{}"'));

// Where a point of the game lands on the page: `ui` points have their origin at the top left
// (screens), scene points at the bottom left (the game scene).
async function pagePoint(page, scene, point, ui) {
  const r = JSON.parse(await evaluate(
      page, 'JSON.stringify(document.getElementById("canvas").getBoundingClientRect())'));
  const y = ui ? point[1] : scene[1] - point[1];
  return { x: r.left + (point[0] / scene[0]) * r.width, y: r.top + (y / scene[1]) * r.height };
}

// A new page target of 390 x 700 points at two pixels a point, touch enabled.
async function openPhonePage(browser) {
  const page = await openPage(browser);
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride',
                  { width: 390, height: 700, deviceScaleFactor: 2, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

// Serves `buildDir`, starts Chromium with a phone-sized touch page of 390 x 700 points at two
// pixels a point, and runs `use(page, url, browser, profile)`; everything stops afterwards.
async function withPhonePage(buildDir, use, switches = []) {
  const server = await serve(path.resolve(buildDir));
  const url = `http://127.0.0.1:${server.port}/index.html?device=phone`;
  const chromium = await launchChromium(390, 700, switches);
  const browser = await Session.open(chromium.wsUrl);
  try {
    return await use(await openPhonePage(browser), url, browser, chromium.profile);
  } finally {
    browser.close();
    const exited = new Promise((resolve) => chromium.process.once('exit', resolve));
    chromium.process.kill();
    await exited;
    server.close();
    // Chromium's helper processes may still be writing its cache after the main one exits:
    // leaving a temporary profile behind is no failure of the page.
    try {
      fs.rmSync(chromium.profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (error) {
      console.error(`note: the temporary profile was left behind: ${error.message}`);
    }
  }
}

module.exports = { serve, launchChromium, Session, openPage, openPhonePage, sleep, evaluate, waitFor, state,
                   pagePoint, withPhonePage };
