// Where a busy page frame goes (not a test: numbers for docs/performance.md).
//   node tests/web/measure_draws.js DATA_DIR NAME=BUILD_DIR[+VARIABLE=VALUE]... [--rounds N]
// Plays the busy game of measure_page.js on each build in turn, `rounds` times over (so a drift
// of the machine's load falls on all of them alike), on the canvas of the desktop window's
// 640 x 1136 pixels and on the phone's 780 x 1384, with every WebGL call the page makes counted
// by a wrapper laid over the context's methods before the page runs. Prints one JSON object:
// for each build and canvas, the medians over the rounds of the calls a frame (all, draws,
// texture binds, uploads), the quads drawn a frame (vertices / 6: SDL draws a quad as two
// triangles) and the CPU time a frame of Chromium's GPU process and renderer. A build named
// with +VARIABLE=VALUE runs with that in the game's environment (SDL_RENDER_BATCHING=0: SDL
// issues one draw call a quad).
'use strict';
const { evaluate, withPhonePage } = require('./cdp');
const { busyFrames } = require('./measure_page');

const args = process.argv.slice(2);
const roundsAt = args.indexOf('--rounds');
const rounds = roundsAt >= 0 ? Number(args.splice(roundsAt, 2)[1]) : 3;
const [dataDir, ...builds] = args;

const kUnthrottled = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const kCanvases = [['desktopPixels', [320, 568]], ['phone', [390, 700]]];
const kAttempts = 5;

// Counts each WebGL method's calls, and the vertices drawn, from before the page's own scripts.
const kCounter = `(() => {
  let counts = {}, since = 0;
  const frames = () => (typeof Module == 'object' && Module._tessilo_frames_run) ? Module._tessilo_frames_run() : 0;
  window.tessiloGlCalls = {
    reset() { counts = {}; since = frames(); },
    read() { return { frames: frames() - since, counts }; },
  };
  for (const type of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!type) continue;
    const proto = type.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (name === 'constructor' || typeof d.value !== 'function') continue;
      const call = d.value;
      proto[name] = function (...a) {
        counts[name] = (counts[name] || 0) + 1;
        if (name === 'drawArrays') counts.vertices = (counts.vertices || 0) + a[2];
        if (name === 'drawElements') counts.vertices = (counts.vertices || 0) + a[1];
        return call.apply(this, a);
      };
    }
  }
})();`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

function perFrame(figures) {
  const { frames, counts } = figures.glCalls;
  const sum = (names) => names.reduce((n, name) => n + (counts[name] || 0), 0) / frames;
  const all = Object.entries(counts).filter(([name]) => name !== 'vertices')
                    .reduce((n, [, c]) => n + c, 0);
  return {
    glCalls: all / frames,
    draws: sum(['drawArrays', 'drawElements']),
    quads: sum(['vertices']) / 6,
    textureBinds: sum(['bindTexture']),
    uploads: sum(['bufferData', 'bufferSubData', 'texImage2D', 'texSubImage2D']),
    gpuProcessCpuMs: figures.cpuMsAFrame['gpu-process'] || 0,
    rendererCpuMs: figures.cpuMsAFrame.renderer || 0,
    intervalMedianMs: figures.intervalMedianMs,
  };
}

// The module's environment is its global ENV, filled before main runs: caught as it is made.
const environment = (variables) => `(() => {
  let env;
  Object.defineProperty(window, 'ENV', { configurable: true, get: () => env,
                                         set: (v) => { env = Object.assign(v, ${JSON.stringify(variables)}); } });
})();`;

async function measure(buildDir, variables) {
  const result = {};
  await withPhonePage(buildDir, async (page, url, browser, profile) => {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: kCounter });
    if (Object.keys(variables).length > 0) {
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: environment(variables) });
    }
    for (const [name, size] of kCanvases) {
      await page.send('Emulation.setDeviceMetricsOverride',
                      { width: size[0], height: size[1], deviceScaleFactor: 2, mobile: true });
      for (let attempt = 1; ; attempt++) {
        if (attempt > kAttempts) throw new Error(`${buildDir} ${name}: the game ended every time`);
        const figures = (await busyFrames(page, url, profile, undefined, dataDir)).busyFrames;
        if (!figures.boardShown) continue;
        result[name] = { canvas: figures.canvas, frames: figures.glCalls.frames, ...perFrame(figures) };
        break;
      }
    }
  }, kUnthrottled);
  return result;
}

async function main() {
  const runs = {};
  for (let round = 0; round < rounds; round++) {
    for (const build of builds) {
      const [named, ...settings] = build.split('+');
      const [name, dir] = named.split('=');
      const variables = Object.fromEntries(settings.map((v) => v.split('=')));
      (runs[name] = runs[name] || []).push(await measure(dir, variables));
    }
  }
  const figures = {};
  for (const [name, list] of Object.entries(runs)) {
    figures[name] = {};
    for (const [canvas] of kCanvases) {
      const one = {};
      for (const key of Object.keys(list[0][canvas])) {
        const values = list.map((r) => r[canvas][key]);
        one[key] = Array.isArray(values[0]) ? values[0] : median(values);
      }
      one.gpuProcessCpuMsAll = list.map((r) => Number(r[canvas].gpuProcessCpuMs.toFixed(1)));
      figures[name][canvas] = one;
    }
  }
  console.log(JSON.stringify({ rounds, figures }));
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
