// A small client of WebDriver BiDi over Debian's node-ws, for headless Firefox (Debian's
// firefox-esr has BiDi built in: no driver program). The page object it hands out has the
// calls the browser tests make of a page: evaluate, pointer input, screenshots, the viewport.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

// Starts headless Firefox with a fresh profile; resolves to { process, wsUrl, profile }.
function launchFirefox() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-firefox-'));
  // No first-run pages, updates or network chatter: the page's own server is all it talks to.
  fs.writeFileSync(path.join(profile, 'user.js'), [
    'user_pref("browser.shell.checkDefaultBrowser", false);',
    'user_pref("browser.startup.homepage_override.mstone", "ignore");',
    'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
    'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);',
    'user_pref("app.update.disabledForTesting", true);',
    'user_pref("network.captive-portal-service.enabled", false);',
    'user_pref("network.connectivity-service.enabled", false);',
    'user_pref("browser.safebrowsing.update.enabled", false);',
    'user_pref("extensions.update.enabled", false);',
    'user_pref("media.autoplay.default", 0);',
    'user_pref("media.autoplay.blocking_policy", 0);',
    '',
  ].join('\n'));
  const firefox = spawn('firefox-esr', ['--headless', '--no-remote', '--profile', profile,
                                         '--remote-debugging-port', '0', 'about:blank'],
                        { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, MOZ_HEADLESS: '1' } });
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('firefox did not start:\n' + text)), 60000);
    const read = (chunk) => {
      text += chunk;
      const m = /WebDriver BiDi listening on (ws:\/\/127\.0\.0\.1:\d+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve({ process: firefox, wsUrl: `${m[1]}/session`, profile });
      }
    };
    firefox.stdout.on('data', read);
    firefox.stderr.on('data', read);
    firefox.on('exit', (code) => reject(new Error(`firefox exited (${code}):\n${text}`)));
  });
}

// One BiDi session; `send` resolves to the command's result, `on` hears the events.
class BidiSession {
  static open(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url, { perMessageDeflate: false });
      ws.on('open', () => resolve(new BidiSession(ws)));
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
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.type === 'error') reject(new Error(`${method}: ${message.error}: ${message.message}`));
        else resolve(message.result);
      } else if (message.type === 'event') {
        for (const listener of this.listeners) listener(message);
      }
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(listener) { this.listeners.push(listener); }
  close() { this.ws.close(); }
}

// The page calls the tests make, on one browsing context.
function bidiPage(session, context) {
  return {
    context,
    session,
    async evaluate(expression) {
      const r = await session.send('script.evaluate', {
        expression, target: { context }, awaitPromise: true, resultOwnership: 'none' });
      if (r.type === 'exception') {
        throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails.text)}`);
      }
      return r.result.value;
    },
    navigate: (url) => session.send('browsingContext.navigate', { context, url, wait: 'complete' }),
    setViewport: (width, height, devicePixelRatio) => session.send(
        'browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio }),
    async screenshot() {
      return Buffer.from((await session.send('browsingContext.captureScreenshot', { context })).data,
                         'base64');
    },
    // One mouse pointer: pressed at the first point, moved through the others, let go.
    async pointer(points, hold = 40) {
      const at = (p) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), duration: 0 });
      const actions = [at(points[0]), { type: 'pointerDown', button: 0 }, { type: 'pause', duration: hold }];
      for (const p of points.slice(1)) actions.push({ ...at(p), duration: 30 });
      actions.push({ type: 'pointerUp', button: 0 }, { type: 'pause', duration: 60 });
      await session.send('input.performActions', {
        context, actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] });
    },
  };
}

// Starts Firefox, opens a session, and runs `use(page, session)` on its first tab; everything
// stops afterwards.
async function withFirefoxPage(use) {
  const firefox = await launchFirefox();
  const session = await BidiSession.open(firefox.wsUrl);
  try {
    await session.send('session.new', { capabilities: {} });
    const { contexts } = await session.send('browsingContext.getTree', {});
    return await use(bidiPage(session, contexts[0].context), session);
  } finally {
    try {
      await Promise.race([session.send('session.end', {}), new Promise((r) => setTimeout(r, 2000))]);
    } catch (e) { /* the browser goes anyway */ }
    session.close();
    const exited = new Promise((resolve) => firefox.process.once('exit', resolve));
    firefox.process.kill();
    await exited;
    fs.rmSync(firefox.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

module.exports = { launchFirefox, BidiSession, bidiPage, withFirefoxPage };
