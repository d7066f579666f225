// A small client of Chromium's DevTools protocol over Debian's node-ws, and the pieces the
// browser tests share: a static server on 127.0.0.1 and a headless Chromium of its own.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain',
};

// Serves the files of `folder` on 127.0.0.1 at a free port; resolves to the server.
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(path.resolve(folder) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Starts headless Chromium with a fresh profile; resolves to { process, wsUrl, port, profile }.
function launchChromium(width, height) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessilo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--remote-debugging-address=127.0.0.1',
                '--remote-debugging-port=0', `--user-data-dir=${profile}`,
                `--window-size=${width},${height}`, '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-extensions', 'about:blank'];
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

module.exports = { serve, launchChromium, Session, openPage, sleep };
