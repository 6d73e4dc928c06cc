// The browser player's figures, in headless Chromium (puppeteer-core from
// tests/web): node bench/web/web_bench.js size|first-frame|idle|livetext
// Paths from TALPA_BUILD (native build) and TALPA_WEB_BUILD (make web).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const s = require('../../tests/web/e2e/support');

const demoPage = path.join(s.runtime, '..', 'demo');

function gz(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function size() {
  // What a served page downloads (talpa-wasm.js is the file:// copy of the player).
  const files = ['talpa.js', 'talpa.wasm', 'talpa-page.js', 'index.html'].map((f) => path.join(demoPage, f));
  let raw = 0, packed = 0;
  for (const f of files) {
    raw += fs.statSync(f).size;
    packed += gz(f);
    console.log(`  ${path.basename(f).padEnd(14)} ${(fs.statSync(f).size / 1024).toFixed(1).padStart(7)} KB, gzip ${(gz(f) / 1024).toFixed(1).padStart(6)} KB`);
  }
  console.log(`runtime + page: ${(raw / 1024).toFixed(1)} KB, gzip -9 ${(packed / 1024).toFixed(1)} KB (target < 400 KB)`);
}

async function withServer(dir, fn) {
  const server = await s.serve(dir);
  const browser = await s.launchBrowser();
  try {
    return await fn(browser, server.url);
  } finally {
    await browser.close();
    server.close();
  }
}

async function firstFrame() {
  const runs = 7;
  // The browser's own share, in the same run: a page that draws one canvas
  // frame from an inline script, served the same way.
  const baseline = s.tempDir('baseline');
  fs.writeFileSync(path.join(baseline, 'index.html'),
    '<!doctype html><canvas id="c" width="640" height="480"></canvas><script>' +
    'const g = document.getElementById("c").getContext("2d"); g.fillRect(0, 0, 640, 480);' +
    'window.drawnMs = performance.now();</script>');
  const measure = async (browser, url, ready, value) => {
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitForFunction(ready, { timeout: 30000 });
      times.push(await page.evaluate(value));
      await page.close();
    }
    const sorted = [...times].sort((a, b) => a - b);
    return { first: times[0], median: sorted[runs >> 1], max: sorted[runs - 1] };
  };
  const base = await withServer(baseline, (browser, url) =>
    measure(browser, url + 'index.html', () => window.drawnMs > 0, () => window.drawnMs));
  await withServer(demoPage, async (browser, url) => {
    // A fresh page each time; the HTTP cache is what a second visit has.
    const t = await measure(browser, s.withQuery(url, { keys: '' }),
                            () => window.talpa && window.talpa.firstFrameMs() > 0,
                            () => window.talpa.firstFrameMs());
    console.log(`navigation to first frame over ${runs} loads: first ${t.first.toFixed(0)} ms, ` +
                `median ${t.median.toFixed(0)} ms, max ${t.max.toFixed(0)} ms (target < 300 ms); ` +
                `a page drawing one canvas frame: median ${base.median.toFixed(0)} ms ` +
                `(ratio ${(t.median / base.median).toFixed(1)})`);
  });
  fs.rmSync(baseline, { recursive: true, force: true });
}

async function idle() {
  await withServer(demoPage, async (browser, url) => {
    const page = await browser.newPage();
    await page.goto(s.withQuery(url, { keys: '' }));
    await s.waitIdle(page);  // the title has played; the menu box waits
    const before = await page.metrics();
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const after = await page.metrics();
    const wall = (Date.now() - t0) / 1000;
    const task = after.TaskDuration - before.TaskDuration;
    const script = after.ScriptDuration - before.ScriptDuration;
    console.log(`menu waiting ${wall.toFixed(1)} s: main thread busy ${(100 * task / wall).toFixed(2)}% of a core ` +
                `(script ${(100 * script / wall).toFixed(2)}%) (target < 1%)`);
  });
}

// A presentation of one Live Text screen over a file of `mb` MB of varied lines.
function makeLiveText(dir, mb) {
  const words = 'lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore et dolore magna aliqua'.split(' ');
  let seed = 7;
  const rand = () => (seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff;
  const lines = [];
  for (let i = 0; i < 20000; ++i) {
    const n = 3 + Math.floor(rand() * 12);
    const w = [];
    for (let k = 0; k < n; ++k) w.push(words[Math.floor(rand() * words.length)]);
    lines.push(`${String(i).padStart(6)} ${w.join(' ')}`);
  }
  const block = Buffer.from(lines.join('\r\n') + '\r\n');
  const total = mb * 1024 * 1024;
  const fd = fs.openSync(path.join(dir, 'BIG.TXT'), 'w');
  let written = 0;
  while (written < total) {
    const take = Math.min(block.length, total - written);
    fs.writeSync(fd, block, 0, take);
    written += take;
  }
  fs.closeSync(fd);
  fs.writeFileSync(path.join(dir, 'BIG.SCR'), 'mode4\rO1\rRF0 0 639 349\rO15\rtv8 8 631 341 DEFAULT\r10 BIG.TXT\r');
}

async function liveText() {
  const mb = Number(process.env.TALPA_LIVETEXT_MB || 500);
  const steps = 3000;  // about 6 MB of text: the steps cross several parts
  const work = s.tempDir('livetext');
  try {
    const src = path.join(work, 'src');
    const out = path.join(work, 'page');
    fs.mkdirSync(src);
    makeLiveText(src, mb);
    const r = spawnSync(s.talpaWeb, ['--runtime', s.runtime, path.join(src, 'BIG.SCR'), out], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(r.stderr);
    // The native player over the same file, for the ratio: the run with the
    // steps less the run without, both headless.
    const native = (keys) => {
      const t = process.hrtime.bigint();
      s.runNative(['--keys', keys, '--linger', '0', 'BIG.SCR'], src);
      return Number(process.hrtime.bigint() - t) / 1e6;
    };
    native('');
    const nativeMs = (native('<PgDn>'.repeat(steps)) - native('')) / steps;
    await withServer(out, async (browser, url) => {
      const page = await browser.newPage();
      await page.goto(s.withQuery(url, { keys: '' }));
      await s.waitIdle(page, 120000);
      const memory = () => page.evaluate(() => ({
        js: performance.memory ? performance.memory.usedJSHeapSize : 0,
        wasm: window.talpa.memoryBytes ? window.talpa.memoryBytes() : 0,
      }));
      const m0 = await memory();
      // Each press runs to the player's next wait inside dispatchEvent: the
      // time around it is the whole step, file reads included.
      const press = (key, n) => page.evaluate(async (key, n) => {
        const t = [];
        for (let i = 0; i < n; ++i) {
          const a = performance.now();
          window.dispatchEvent(new KeyboardEvent('keydown', { key, code: key }));
          t.push(performance.now() - a);
          await new Promise((r) => setTimeout(r, 2));
        }
        return t;
      }, key, n);
      const times = await press('PageDown', steps);
      const mMid = await memory();
      const end = (await press('End', 1))[0];
      const back = await press('PageUp', 200);
      const home = (await press('Home', 1))[0];
      const m1 = await memory();
      const sorted = [...times].sort((a, b) => a - b);
      const mean = times.reduce((a, b) => a + b, 0) / times.length;
      console.log(`Page Down on a ${mb} MB Live Text file, ${steps} steps: mean ${mean.toFixed(2)} ms, ` +
                  `median ${sorted[steps >> 1].toFixed(2)} ms, p99 ${sorted[Math.floor(steps * 0.99)].toFixed(2)} ms, ` +
                  `max ${sorted[steps - 1].toFixed(2)} ms (target < 5 ms); native headless ${nativeMs.toFixed(3)} ms a step`);
      const backMean = back.reduce((a, b) => a + b, 0) / back.length;
      console.log(`End ${end.toFixed(1)} ms, then Page Up x200 mean ${backMean.toFixed(2)} ms, Home ${home.toFixed(1)} ms`);
      const inMb = (v) => (v / 1048576).toFixed(1);
      console.log(`memory: JS heap ${inMb(m0.js)} -> ${inMb(mMid.js)} (after ${steps} steps) -> ${inMb(m1.js)} MB (after End), ` +
                  `wasm ${inMb(m0.wasm)} -> ${inMb(m1.wasm)} MB`);
    });
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

const commands = { size, 'first-frame': firstFrame, idle, livetext: liveText };
const which = commands[process.argv[2]];
if (!which) {
  console.error('usage: web_bench.js ' + Object.keys(commands).join('|'));
  process.exit(2);
}
Promise.resolve(which()).catch((e) => { console.error(e.message); process.exit(1); });
