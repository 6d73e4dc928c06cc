// The packed demo in headless Chromium plays as the native player does: the
// page's frame() equals the native --snapshot after the same keys.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const s = require('./support');

const N11 = 'n'.repeat(11);
// To the hot-spot menu: past the voice screen, where a key skips the chime,
// one the speech, and one goes on.
const TO_MENU = N11 + 'xxn';
const LEAVE = '<click 300 240>';  // the hot-spot menu's Leave button

let browser, server, packDir;

before(async () => {
  packDir = s.tempDir('demo');
  const r = spawnSync(s.talpaWeb, ['--runtime', s.runtime, path.join(s.root, 'demo'), packDir],
                      { encoding: 'utf8' });
  assert.strictEqual(r.status, 0, r.stderr);
  server = await s.serve(packDir);
  browser = await s.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function openPage(query, base = server.url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(s.withQuery(base, query));
  page.errors = errors;
  return page;
}

// The native snapshot after `keys` (the run lingers a second, then ends).
function nativeFrame(tag, keys, extra = []) {
  const dir = s.copyOfDemo(tag);
  const png = path.join(dir, '..', path.basename(dir) + '.png');
  s.runNative(['--keys', keys, '--snapshot', png, ...extra], dir);
  return s.readIndexedPng(png);
}

async function expectSameFrame(tag, keys, extraNative = [], query = {}) {
  const native = nativeFrame(tag, keys, extraNative);
  const page = await openPage({ keys, ...query });
  try {
    await s.waitIdle(page);
    const diff = s.frameDifference(await s.pageFrame(page), native);
    assert.strictEqual(diff, '', `${tag}: ${diff}`);
    assert.deepStrictEqual(page.errors, []);
  } finally {
    await page.close();
  }
}

describe('the page shows what the native player shows', { concurrency: true }, () => {
  it('the menu box after the title', () => expectSameFrame('menu', ''));
  it('a screen after its transitions', () => expectSameFrame('transit', 'n'.repeat(9)));
  it('the GIF screen', () => expectSameFrame('gif', 'n'.repeat(6)));
  it('Live Text after Page Down', () => expectSameFrame('live', TO_MENU + LEAVE + 'nn<PgDn>'));
  it('a Find hit', () => expectSameFrame('find', 'fsunset<Enter>'));
  it('the puzzle after a seeded shuffle', () =>
    expectSameFrame('puzzle', TO_MENU + LEAVE + 'nn<Esc>n ', ['--seed', '7'], { seed: '7' }));
});

describe('the page takes the user\'s own input', { concurrency: true }, () => {
  it('a click through the scaled canvas follows the hot spot under it', async () => {
    // The second button of the hot-spot menu leads to MUSIC.SCR.
    const native = nativeFrame('click', TO_MENU + '<click 300 180>');
    const page = await openPage({ keys: TO_MENU });
    try {
      await s.waitIdle(page);
      const box = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height };
      });
      assert.ok(box.width > box.w, 'the canvas is shown larger than its pixels');
      const x = box.left + (300 + 0.5) * box.width / box.w;
      const y = box.top + (180 + 0.5) * box.height / box.h;
      await page.mouse.click(x, y, { delay: 60 });
      await new Promise((r) => setTimeout(r, 200));
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    } finally {
      await page.close();
    }
  });

  it('Res in a reloaded page resumes at the screen where the viewer quit', async () => {
    const dir = s.copyOfDemo('res');
    s.runNative(['--keys', 'nnqy'], dir);
    const png = dir + '.png';
    s.runNative(['--keys', 'r', '--snapshot', png], dir);
    const native = s.readIndexedPng(png);

    const page = await openPage({ keys: 'nnqy' });
    try {
      // Titled as the window is.
      assert.strictEqual(await page.title(), 'demo - TALPA');
      await page.waitForFunction(() => window.talpa.ended(), { timeout: 60000 });
      const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.endsWith(':resume')));
      assert.strictEqual(stored.length, 1);
      // The end of the run leaves the tab open, with a way to play again.
      const overlay = await page.evaluate(() => {
        const o = document.getElementById('overlay');
        return { hidden: o.hidden, text: o.textContent.trim() };
      });
      assert.deepStrictEqual(overlay, { hidden: false, text: 'Play again' });
      await page.click('#overlay-button');
      await page.waitForFunction(() => !window.talpa.ended() && window.talpa.frame(), { timeout: 30000 });
      await page.goto(s.withQuery(server.url, { keys: 'r' }));
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    } finally {
      await page.close();
    }
  });

  it('the speaker plays the tones the native player logs', async () => {
    // SOUND.SCR is the eleventh screen.
    const keys = 'n'.repeat(10);
    const dir = s.copyOfDemo('sound');
    const log = dir + '.log';
    s.runNative(['--keys', keys, '--sound-log', log], dir);
    const tones = (text) => text.trim().split('\n').filter(Boolean).map((l) => Number(l.split(' ')[1]));
    const native = tones(fs.readFileSync(log, 'utf8'));
    assert.ok(native.filter((hz) => hz > 0).length > 10, 'the native run plays tones');
    const page = await openPage({ keys, 'sound-log': '' });
    try {
      await s.waitIdle(page);
      assert.deepStrictEqual(tones(await page.evaluate(() => window.talpa.soundLog())), native);
    } finally {
      await page.close();
    }
  });
});

describe('what the page hands out', () => {
  it('a Live Text printout is offered as printout.txt, as the native player prints it', async () => {
    const keys = TO_MENU + LEAVE + 'nnp<wait 300>y';
    const dir = s.copyOfDemo('print');
    const printed = dir + '.txt';
    s.runNative(['--keys', keys, '--printer', printed], dir);
    const page = await openPage({ keys });
    try {
      await s.waitIdle(page);
      await page.waitForFunction(() => !document.getElementById('printout').hidden, { timeout: 5000 });
      const link = await page.evaluate(async () => {
        const a = document.getElementById('printout');
        return { name: a.download, text: await (await fetch(a.href)).text() };
      });
      assert.strictEqual(link.name, 'printout.txt');
      assert.strictEqual(link.text, fs.readFileSync(printed, 'latin1'));
    } finally {
      await page.close();
    }
  });
});

describe('the page as a file', () => {
  it('plays from a file:// URL', async () => {
    assert.ok(fs.existsSync(path.join(packDir, 'presentation.js')), 'the demo is embedded');
    const native = nativeFrame('file', 'n'.repeat(6));
    const page = await openPage({ keys: 'n'.repeat(6) }, 'file://' + packDir + '/');
    try {
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    } finally {
      await page.close();
    }
  });
});
