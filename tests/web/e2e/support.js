// Helpers of the browser tests: the native player beside the page, PNG
// snapshots decoded to palette indices, a local web server, headless Chromium.
'use strict';
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '..', '..', '..');
const nativeBuild = path.resolve(root, process.env.TALPA_BUILD || 'build');
const webBuild = path.resolve(root, process.env.TALPA_WEB_BUILD || 'build-web');
const talpa = path.join(nativeBuild, 'talpa');
const talpaWeb = path.join(nativeBuild, 'tools', 'talpa-web');
const runtime = path.join(webBuild, 'runtime');

function tempDir(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'talpa-web-' + tag + '-'));
}

function copyOfDemo(tag) {
  const dir = tempDir(tag);
  fs.cpSync(path.join(root, 'demo'), dir, { recursive: true });
  return dir;
}

// The native headless player in `cwd`; throws unless it ends with status 0.
function runNative(args, cwd) {
  const r = spawnSync(talpa, ['--headless', ...args], { cwd, encoding: 'utf8', timeout: 120000 });
  if (r.status !== 0) throw new Error('talpa ' + args.join(' ') + ': status ' + r.status + '\n' + r.stderr);
  return r;
}

// Any command in `cwd`; throws unless it ends with status 0.
function runTool(cmd, args, cwd) {
  const r = spawnSync(cmd, args, { cwd, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(cmd + ': status ' + r.status + '\n' + r.stderr);
  return r;
}

// An 8-bit indexed PNG (what --snapshot writes) as {width, height, indices, palette}.
function readIndexedPng(file) {
  const bytes = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  let palette = [];
  while (pos < bytes.length) {
    const len = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[9] !== 3 || data[12] !== 0) throw new Error(file + ': not 8-bit indexed');
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < data.length; i += 3) palette.push([data[i], data[i + 1], data[i + 2]]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const indices = new Uint8Array(width * height);
  let prev = new Uint8Array(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const line = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    const out = indices.subarray(y * width, (y + 1) * width);
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? out[x - 1] : 0, b = prev[x], c = x > 0 ? prev[x - 1] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 0xff;
    }
    prev = out;
  }
  return { width, height, indices, palette };
}

// Where two frames differ, in a line; empty when they are the same.
function frameDifference(page, native) {
  if (!page) return 'the page has no frame';
  if (page.width !== native.width || page.height !== native.height) {
    return `size ${page.width}x${page.height}, native ${native.width}x${native.height}`;
  }
  if (JSON.stringify(page.palette) !== JSON.stringify(native.palette)) {
    const i = page.palette.findIndex((c, k) => String(c) !== String(native.palette[k]));
    return `palette entry ${i}: ${page.palette[i]} against ${native.palette[i]}`;
  }
  let count = 0, first = -1;
  for (let i = 0; i < native.indices.length; ++i) {
    if (page.indices[i] !== native.indices[i]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  if (!count) return '';
  return `${count} pixels differ, the first at (${first % native.width}, ${Math.floor(first / native.width)})`;
}

// `python3 -m http.server` on 127.0.0.1, on a free port.
async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '-d', dir],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start')), 10000);
    server.stdout.on('data', (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    server.on('exit', () => reject(new Error('http.server ended')));
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

// A static server on 127.0.0.1 that answers Range requests (one range) and
// logs every request: {method, path, range, bytes} in `log`.
async function serveWithRanges(dir) {
  const http = require('node:http');
  const log = [];
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.join(dir, decodeURIComponent(url.pathname));
    const entry = { method: req.method, path: url.pathname, range: req.headers.range || '', bytes: 0 };
    log.push(entry);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const size = fs.statSync(file).size;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Accept-Ranges': 'bytes', 'Cache-Control': 'no-store' };
    const m = /^bytes=(\d+)-(\d*)$/.exec(entry.range);
    let from = 0, to = size - 1, status = 200;
    if (m) {
      from = Number(m[1]);
      to = m[2] ? Math.min(Number(m[2]), size - 1) : size - 1;
      status = 206;
      headers['Content-Range'] = `bytes ${from}-${to}/${size}`;
    }
    headers['Content-Length'] = String(Math.max(0, to - from + 1));
    res.writeHead(status, headers);
    if (req.method === 'HEAD' || to < from) { res.end(); return; }
    entry.bytes = to - from + 1;
    fs.createReadStream(file, { start: from, end: to }).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, log,
           close: () => new Promise((resolve) => server.close(resolve)) };
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return '';
}

async function launchBrowser() {
  const puppeteer = require('puppeteer-core');
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + tempDir('profile'),
                // Pages of a test run side by side: none may be slowed as hidden.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows',
                // Sound starts without a click, as the page's ?keys= runs expect.
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                            defaultViewport: { width: 1280, height: 1000 } });
}

// Waits until the player waits for input with no scripted event left.
async function waitIdle(page, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let steady = 0;
  while (Date.now() < end) {
    const idle = await page.evaluate(() => !!(window.talpa && window.talpa.idle()));
    steady = idle ? steady + 1 : 0;
    if (steady >= 3) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('the page did not become idle');
}

async function pageFrame(page) {
  return page.evaluate(() => {
    const f = window.talpa.frame();
    return f && { width: f.width, height: f.height, indices: Array.from(f.indices), palette: f.palette };
  });
}

function withQuery(base, query) {
  const q = new URLSearchParams(query).toString();
  return base + 'index.html' + (q ? '?' + q : '');
}

// The 16-bit mono samples of a WAV file's data chunk.
function wavSamples(bytes) {
  const b = Buffer.from(bytes);
  let pos = 12;
  while (pos + 8 <= b.length) {
    const id = b.toString('latin1', pos, pos + 4);
    const len = b.readUInt32LE(pos + 4);
    if (id === 'data') {
      const end = Math.min(b.length, pos + 8 + len);
      const out = new Int16Array(Math.floor((end - pos - 8) / 2));
      for (let i = 0; i < out.length; ++i) out[i] = b.readInt16LE(pos + 8 + 2 * i);
      return out;
    }
    pos += 8 + len + (len & 1);
  }
  throw new Error('no data chunk');
}

// The sounding stretches of a track: runs of samples between silences of at
// least `gap` samples, as [start, end) pairs.
function soundingRuns(samples, gap = 2400) {
  const runs = [];
  let start = -1, quiet = 0;
  for (let i = 0; i < samples.length; ++i) {
    if (samples[i] !== 0) {
      if (start < 0) start = i;
      quiet = 0;
    } else if (start >= 0 && ++quiet >= gap) {
      runs.push([start, i - quiet + 1]);
      start = -1;
      quiet = 0;
    }
  }
  if (start >= 0) runs.push([start, samples.length - quiet]);
  return runs;
}

module.exports = {
  wavSamples, soundingRuns,
  root, talpa, talpaWeb, runtime, webBuild, tempDir, copyOfDemo, runNative, runTool, readIndexedPng,
  frameDifference, serve, serveWithRanges, findChromium, launchBrowser, waitIdle, pageFrame, withQuery,
};
