// The player page and <talpa-player>: a presentation opened in the page from
// a zip, an ISO or a folder plays as the native player plays the same file.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support');

const N11 = 'n'.repeat(11);
// To the hot-spot menu, past the voice screen once its chime and sentence
// have ended (the page's first sentence waits for its speech to be fetched:
// a key meant to skip it could come before it starts).
const TO_MENU = N11 + '<wait 9000>n';
// Larger than what the page fetches whole: the ISO is read in ranges.
const kPadBytes = 24 << 20;

let browser, server, site;

const run = s.runTool;

before(async () => {
  // The page as talpa-web --player writes it (what make web leaves in player/).
  site = s.tempDir('player');
  run(s.talpaWeb, ['--player', '--runtime', s.runtime, site]);
  for (const f of fs.readdirSync(path.join(s.webBuild, 'player'))) {
    assert.ok(fs.readFileSync(path.join(site, f)).equals(fs.readFileSync(path.join(s.webBuild, 'player', f))), f);
  }
  // The demo one folder down, as archives often hold it.
  const tree = s.tempDir('tree');
  fs.cpSync(path.join(s.root, 'demo'), path.join(tree, 'demo'), { recursive: true });
  run('zip', ['-qr', path.join(site, 'demo.zip'), 'demo'], tree);
  fs.writeFileSync(path.join(tree, 'demo', 'ZZPAD.BIN'), crypto.randomBytes(kPadBytes));
  run('xorriso', ['-as', 'mkisofs', '-quiet', '-R', '-J', '-o', path.join(site, 'demo.iso'), 'demo'], tree);
  // Two lists and no talpa.cfg: the page cannot choose.
  const two = path.join(tree, 'two');
  fs.mkdirSync(two);
  fs.writeFileSync(path.join(two, 'A.CFG'), 'TITLE.SCR\r\n');
  fs.writeFileSync(path.join(two, 'B.CFG'), 'TITLE.SCR\r\n');
  run('zip', ['-qr', path.join(site, 'two.zip'), '.'], two);
  fs.writeFileSync(path.join(site, 'junk.zip'), crypto.randomBytes(5000));
  // A WAV file played, then a wait for a key: the sound decoder's work.
  const tone = path.join(tree, 'tone');
  fs.mkdirSync(tone);
  fs.writeFileSync(path.join(tone, 'talpa.cfg'), 'TONE.SCR\r\n');
  fs.writeFileSync(path.join(tone, 'TONE.SCR'), 'mode4\r\nv TONE.WAV\r\n');
  fs.writeFileSync(path.join(tone, 'TONE.WAV'), toneWav(22050, 0.4));
  run('zip', ['-qr', path.join(site, 'tone.zip'), '.'], tone);
  const quiet = path.join(tree, 'quiet');
  fs.mkdirSync(quiet);
  fs.writeFileSync(path.join(quiet, 'talpa.cfg'), 'QUIET.SCR\r\n');
  fs.writeFileSync(path.join(quiet, 'QUIET.SCR'), 'mode4\r\nO14\r\nti320 175 DEFAULT\r\nNo sound here.\r\n');
  run('zip', ['-qr', path.join(site, 'quiet.zip'), '.'], quiet);
  fs.writeFileSync(path.join(site, 'embed.html'), `<!doctype html>
<script src="talpa-player.js"></script>
<talpa-player id="one" src="demo.zip" keys="${'n'.repeat(6)}" style="width: 400px"></talpa-player>
<talpa-player id="two" src="demo.iso" keys="fsunset&lt;Enter&gt;" style="width: 320px"></talpa-player>`);
  server = await s.serveWithRanges(site);
  browser = await s.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function openPage(query, file = 'index.html', options = {}) {
  const page = await browser.newPage();
  if (options.touch) await page.setViewport({ width: 420, height: 800, hasTouch: true, isMobile: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const q = new URLSearchParams(query).toString();
  await page.goto(server.url + file + (q ? '?' + q : ''));
  page.errors = errors;
  return page;
}

// The native headless player's snapshot of `archive` (in the site) after `keys`.
function nativeFrame(archive, keys) {
  const png = path.join(s.tempDir('png'), 'frame.png');
  s.runNative(['--keys', keys, '--snapshot', png, path.join(site, archive)], site);
  return s.readIndexedPng(png);
}

// A 16-bit mono WAV of a falling tone.
function toneWav(rate, seconds) {
  const frames = Math.round(rate * seconds);
  const b = Buffer.alloc(44 + frames * 2);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + frames * 2, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * 2, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write('data', 36, 'latin1');
  b.writeUInt32LE(frames * 2, 40);
  for (let i = 0; i < frames; ++i) {
    b.writeInt16LE(Math.round(12000 * Math.sin(i * (0.3 - 0.2 * i / frames))), 44 + 2 * i);
  }
  return b;
}

function requestsFor(name) { return server.log.filter((e) => e.path === '/' + name); }

describe('the player page opens a presentation by itself', { concurrency: false }, () => {
  const cases = [
    ['the title screen of a zip by ?src=', 'demo.zip', ''],
    ['a zip\'s GIF screen', 'demo.zip', 'n'.repeat(6)],
    ['Live Text after Page Down, from a zip', 'demo.zip', TO_MENU + '<click 300 240>nn<PgDn>'],
  ];
  for (const [name, archive, keys] of cases) {
    it(name, async () => {
      const native = nativeFrame(archive, keys);
      const page = await openPage({ src: archive, keys });
      try {
        await s.waitIdle(page);
        assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
        assert.deepStrictEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }

  it('an ISO by ?src= is read in ranges: the first frame comes before the whole file', async () => {
    const keys = 'n'.repeat(6);
    const native = nativeFrame('demo.iso', keys);
    server.log.length = 0;
    const page = await openPage({ src: 'demo.iso', keys });
    try {
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
      const gets = requestsFor('demo.iso').filter((e) => e.method === 'GET');
      assert.ok(gets.length > 0 && gets.every((e) => /^bytes=\d+-\d+$/.test(e.range)),
                'every read is a range: ' + JSON.stringify(gets.slice(0, 5)));
      const fetched = gets.reduce((n, e) => n + e.bytes, 0);
      const size = fs.statSync(path.join(site, 'demo.iso')).size;
      assert.ok(fetched < size / 4, `fetched ${fetched} of ${size} bytes`);
    } finally {
      await page.close();
    }
  });

  it('a zip chosen with the file button, and the archive reader fetched then', async () => {
    const keys = 'n'.repeat(9);
    const native = nativeFrame('demo.zip', keys);
    server.log.length = 0;
    const page = await openPage({ keys });
    try {
      await new Promise((r) => setTimeout(r, 300));
      assert.deepStrictEqual(requestsFor('talpa-archive.wasm'), [], 'nothing opened: no archive reader');
      const input = await page.$('#file');
      await input.uploadFile(path.join(site, 'demo.zip'));
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
      assert.strictEqual(requestsFor('talpa-archive.wasm').length, 1);
      assert.strictEqual(await page.title(), 'demo.zip - TALPA');
    } finally {
      await page.close();
    }
  });

  it('a folder chosen with the folder button plays without the archive reader', async () => {
    const keys = 'n'.repeat(6);
    const dir = s.copyOfDemo('folder');
    const png = dir + '.png';
    s.runNative(['--keys', keys, '--snapshot', png], dir);
    const native = s.readIndexedPng(png);
    server.log.length = 0;
    const page = await openPage({ keys });
    try {
      const input = await page.$('#folder');
      await input.uploadFile(dir);
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
      assert.deepStrictEqual(requestsFor('talpa-archive.js'), []);
      assert.deepStrictEqual(requestsFor('talpa-archive.wasm'), []);
    } finally {
      await page.close();
    }
  });

  it('?first= names the screen inside the archive, case ignored', async () => {
    const native = nativeFrame('demo.zip/demo/SUNSET.SCR', '');
    const page = await openPage({ src: 'demo.zip', first: 'DEMO/sunset.scr', keys: '' });
    try {
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    } finally {
      await page.close();
    }
  });

  it('Res resumes per presentation where the viewer quit', async () => {
    const dir = s.copyOfDemo('res');
    s.runNative(['--keys', 'nnqy'], dir);
    const png = dir + '.png';
    s.runNative(['--keys', 'r', '--snapshot', png], dir);
    const native = s.readIndexedPng(png);
    const page = await openPage({ src: 'demo.zip', keys: 'nnqy' });
    try {
      await page.waitForFunction(() => window.talpa.ended(), { timeout: 60000 });
      await page.goto(server.url + 'index.html?src=demo.zip&keys=r');
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
      // Another presentation does not resume there.
      const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.endsWith(':resume')));
      assert.strictEqual(stored.length, 1);
      assert.match(stored[0], /demo\.zip/);
    } finally {
      await page.close();
    }
  });

  const refusals = [
    ['a file that is not there', 'missing.zip', /cannot load .*missing\.zip: 404/],
    ['bytes that are no archive', 'junk.zip', /junk\.zip: cannot be read as an archive/],
    ['two lists and no talpa.cfg', 'two.zip', /several screen lists and no talpa\.cfg \(A\.CFG, B\.CFG\)/],
  ];
  for (const [name, src, message] of refusals) {
    it('says why it plays nothing: ' + name, async () => {
      const page = await openPage({ src, keys: '' });
      try {
        await page.waitForFunction(() => {
          const n = document.getElementById('player').shadowRoot.querySelector('.notice');
          return !n.hidden && !/^Opening|^Loading/.test(n.textContent);
        }, { timeout: 20000 });
        const text = await page.evaluate(() =>
          document.getElementById('player').shadowRoot.querySelector('.notice').textContent);
        assert.match(text, message);
        assert.deepStrictEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('touch in Live Text', { concurrency: false }, () => {
  it('a finger\'s swipe up scrolls as a wheel notch does: three lines down', async () => {
    const live = TO_MENU + '<click 300 240>nn';
    const native = nativeFrame('demo.zip', live + '<Down><Down><Down>');
    const page = await openPage({ src: 'demo.zip', keys: live }, 'index.html', { touch: true });
    try {
      await s.waitIdle(page);
      const box = await page.evaluate(() => {
        const r = document.getElementById('player').shadowRoot.querySelector('canvas').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2, step: Math.max(16, r.height / 12) };
      });
      await page.touchscreen.touchStart(box.x, box.y);
      await page.touchscreen.touchMove(box.x, box.y - box.step * 1.5);
      await page.touchscreen.touchEnd();
      await new Promise((r) => setTimeout(r, 300));
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    } finally {
      await page.close();
    }
  });
});

describe('sound in the player page', { concurrency: false }, () => {
  it('a WAV file in a zip sounds as the native player sounds it, the decoder fetched then', async () => {
    const keys = '<wait 10>';
    const wav = path.join(s.tempDir('tone'), 'native.wav');
    s.runNative(['--keys', keys, '--audio-out', wav, '--linger', '800', path.join(site, 'tone.zip')], site);
    const native = s.wavSamples(fs.readFileSync(wav));
    const nativeRuns = s.soundingRuns(native);
    assert.strictEqual(nativeRuns.length, 1, 'the native run sounds the tone');
    server.log.length = 0;
    const page = await openPage({ src: 'tone.zip', keys, linger: '800', 'audio-out': '' });
    try {
      await page.waitForFunction(() => window.talpa.ended(), { timeout: 60000 });
      const track = await page.evaluate(() => Array.from(window.talpa.audioTrack() || []));
      const samples = s.wavSamples(Uint8Array.from(track));
      const runs = s.soundingRuns(samples);
      assert.strictEqual(runs.length, 1, JSON.stringify(runs));
      const [from, to] = runs[0], [nFrom, nTo] = nativeRuns[0];
      assert.strictEqual(to - from, nTo - nFrom);
      let differ = 0;
      for (let i = 0; i < to - from; ++i) if (Math.abs(samples[from + i] - native[nFrom + i]) > 1) ++differ;
      assert.strictEqual(differ, 0, 'the same samples');
      assert.strictEqual(requestsFor('talpa-sound.wasm').length, 1);
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('the voice screen\'s chime and sentence are the native mixer\'s samples', async () => {
    const keys = '<wait 10>';
    const wav = path.join(s.tempDir('voice'), 'native.wav');
    s.runNative(['--keys', keys, '--audio-out', wav, '--linger', '500', path.join(site, 'demo.zip/demo/VOICE.SCR')], site);
    const native = s.wavSamples(fs.readFileSync(wav));
    // Silences under 0.2 s join: the page fetches its speech while the chime
    // plays, and the chime may pause that long then.
    const kGap = 9600;
    const nativeRuns = s.soundingRuns(native, kGap);
    assert.ok(nativeRuns.length >= 2, 'the native run sounds the chime and the speech');
    server.log.length = 0;
    const page = await openPage({ src: 'demo.zip', first: 'demo/VOICE.SCR', keys, linger: '500', 'audio-out': '' });
    try {
      await page.waitForFunction(() => window.talpa.ended(), { timeout: 90000 });
      const track = await page.evaluate(() => Array.from(window.talpa.audioTrack() || []));
      const samples = s.wavSamples(Uint8Array.from(track));
      const runs = s.soundingRuns(samples, kGap);
      assert.strictEqual(runs.length, nativeRuns.length, `${JSON.stringify(runs)} ${JSON.stringify(nativeRuns)}`);
      // The sentence the same samples (a rounding step apart at most),
      // wherever the page's clock started it.
      runs.forEach(([from, to], k) => {
        const [nFrom, nTo] = nativeRuns[k];
        assert.ok(Math.abs((to - from) - (nTo - nFrom)) <= kGap, `sound ${k}: ${to - from}, natively ${nTo - nFrom}`);
        if (k === 0) return;
        const kWindow = 4800;
        let stretches = 0, same = 0;
        for (let w = nFrom; w + kWindow <= nTo - 960; w += kWindow) {
          ++stretches;
          let found = false;
          for (let shift = -960; shift <= 960 && !found; ++shift) {
            let equal = true;
            for (let i = 0; i < kWindow && equal; ++i) {
              equal = Math.abs(samples[from + (w - nFrom) + shift + i] - native[w + i]) <= 1;
            }
            found = equal;
          }
          if (found) ++same;
        }
        assert.ok(same >= 0.9 * stretches, `sound ${k}: ${same} of ${stretches} stretches as natively`);
      });
      assert.strictEqual(requestsFor('talpa-speech.data').length, 1);
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('a presentation that plays no sound file fetches no decoder', async () => {
    server.log.length = 0;
    const page = await openPage({ src: 'quiet.zip', keys: '' });
    try {
      await s.waitIdle(page);
      assert.ok(await page.evaluate(() => !!window.talpa.frame()), 'it plays');
      assert.strictEqual(requestsFor('talpa-archive.wasm').length, 1);
      assert.deepStrictEqual(requestsFor('talpa-sound.js'), []);
      assert.deepStrictEqual(requestsFor('talpa-sound.wasm'), []);
      assert.deepStrictEqual(requestsFor('talpa-speech.wasm'), []);
    } finally {
      await page.close();
    }
  });
});

describe('<talpa-player> on a page of one\'s own', { concurrency: false }, () => {
  it('two players on one page play independently', async () => {
    const nativeOne = nativeFrame('demo.zip', 'n'.repeat(6));
    const nativeTwo = nativeFrame('demo.iso', 'fsunset<Enter>');
    const page = await openPage({}, 'embed.html');
    try {
      const idle = (id) => page.evaluate((i) => document.getElementById(i).idle(), id);
      const frame = (id) => page.evaluate((i) => {
        const f = document.getElementById(i).frame();
        return f && { width: f.width, height: f.height, indices: Array.from(f.indices), palette: f.palette };
      }, id);
      const end = Date.now() + 60000;
      let steady = 0;
      while (steady < 3 && Date.now() < end) {
        steady = (await idle('one')) && (await idle('two')) ? steady + 1 : 0;
        await new Promise((r) => setTimeout(r, 50));
      }
      assert.strictEqual(s.frameDifference(await frame('one'), nativeOne), '');
      assert.strictEqual(s.frameDifference(await frame('two'), nativeTwo), '');
      // Sized by CSS at 4:3.
      const box = await page.evaluate(() => {
        const r = document.getElementById('two').getBoundingClientRect();
        return [Math.round(r.width), Math.round(r.height)];
      });
      assert.deepStrictEqual(box, [320, 240]);
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('a tap on a touch screen is a click at that point of the scaled picture', async () => {
    const native = nativeFrame('demo.zip', TO_MENU + '<click 300 180>');
    const page = await openPage({ src: 'demo.zip', keys: TO_MENU }, 'index.html', { touch: true });
    try {
      await s.waitIdle(page);
      const box = await page.evaluate(() => {
        const c = document.getElementById('player').shadowRoot.querySelector('canvas');
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height };
      });
      assert.ok(box.width < box.w, 'a phone shows the picture smaller than its pixels');
      await page.touchscreen.tap(box.left + (300 + 0.5) * box.width / box.w,
                                 box.top + (180 + 0.5) * box.height / box.h);
      await new Promise((r) => setTimeout(r, 200));
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
      // Waiting for keys after a touch: the key bar is offered, and it types.
      const bar = await page.evaluate(() => !document.getElementById('player').shadowRoot.querySelector('.keys').hidden);
      assert.ok(bar, 'the key bar shows');
      // Beneath the picture, not over it.
      const edges = await page.evaluate(() => {
        const root = document.getElementById('player').shadowRoot;
        return [root.querySelector('canvas').getBoundingClientRect().bottom,
                root.querySelector('.keys').getBoundingClientRect().top];
      });
      assert.ok(edges[0] <= edges[1] + 0.5, `picture ends at ${edges[0]}, the bar starts at ${edges[1]}`);
    } finally {
      await page.close();
    }
  });
});
