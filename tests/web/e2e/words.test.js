// The page's words for people who cannot see the screen: a live region that
// holds each screen's words (the same record --transcript writes), the menu
// item under the pointer and the waiting prompt; a labelled canvas; and the
// window's short notes over the picture, never in its frame.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support');

const MENU_ITEMS = ['Help', 'Back', 'Next', 'Move', 'Res', 'Auto', 'Goto', 'Find', 'Quit'];

let browser, server, site;

const run = s.runTool;

before(async () => {
  site = s.tempDir('words');
  run(s.talpaWeb, ['--runtime', s.runtime, path.join(s.root, 'demo'), path.join(site, 'demo')]);
  run(s.talpaWeb, ['--player', '--runtime', s.runtime, path.join(site, 'player')]);
  const tree = s.tempDir('words-tree');
  fs.cpSync(path.join(s.root, 'demo'), path.join(tree, 'demo'), { recursive: true });
  run('zip', ['-qr', path.join(site, 'player', 'demo.zip'), 'demo'], tree);
  fs.writeFileSync(path.join(site, 'player', 'two.html'), `<!doctype html>
<script src="talpa-player.js"></script>
<talpa-player id="one" src="demo.zip" keys="n" style="width: 400px"></talpa-player>
<talpa-player id="two" src="demo.zip" keys="nn" style="width: 400px"></talpa-player>`);
  server = await s.serve(site);
  browser = await s.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function openPage(file, query = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const q = new URLSearchParams(query).toString();
  await page.goto(server.url + file + (q ? '?' + q : ''));
  page.errors = errors;
  return page;
}

// The last screen's words in the native --transcript after `keys`.
function nativeWords(keys) {
  const dir = s.copyOfDemo('words');
  const file = path.join(dir, '..', path.basename(dir) + '.txt');
  s.runNative(['--keys', keys, '--transcript', file], dir);
  const blocks = fs.readFileSync(file, 'utf8').trimEnd().split(/\n\n/);
  return blocks[blocks.length - 1].split('\n').slice(1).filter((l) => !l.startsWith('> '));
}

// The live region's parts, in the page or in a <talpa-player>'s shadow.
function regionOf(page, host) {
  return page.evaluate((id) => {
    const root = id ? document.getElementById(id).shadowRoot : document;
    const r = root.querySelector('[role="status"]');
    const lines = (sel) => Array.from(r.querySelector(sel).children, (d) => d.textContent);
    const style = getComputedStyle(r);
    return {
      live: r.getAttribute('aria-live'),
      screen: lines('.screen-words'),
      highlight: r.querySelector('.highlight').textContent,
      prompt: r.querySelector('.prompt').textContent,
      hidden: style.display === 'none' || style.visibility === 'hidden',
      width: r.getBoundingClientRect().width,
    };
  }, host || null);
}

describe('the page tells its words', () => {
  it('holds the new screen\'s words after Next, and the canvas is labelled', async () => {
    const expected = nativeWords('n');
    assert.ok(expected.includes('Welcome'), expected.join('\n'));
    const page = await openPage('demo/index.html', { keys: 'n' });
    try {
      await s.waitIdle(page);
      const region = await regionOf(page);
      assert.strictEqual(region.live, 'polite');
      assert.deepStrictEqual(region.screen, expected);
      // In the page for find-in-page and copying, though not over the picture.
      assert.ok(!region.hidden && region.width <= 1, JSON.stringify(region));
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('screen');
        return { role: c.getAttribute('role'), label: c.getAttribute('aria-label'), focused: document.activeElement === c };
      });
      assert.strictEqual(canvas.role, 'img');
      assert.match(canvas.label, /\S/);
      assert.ok(canvas.focused, 'the canvas keeps the keyboard');
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('announces the menu item under the pointer as it moves', async () => {
    const page = await openPage('demo/index.html', { keys: 'n<move 20 28>' });
    try {
      await s.waitIdle(page);
      const first = (await regionOf(page)).highlight;
      assert.ok(MENU_ITEMS.includes(first), JSON.stringify(first));
      // The real pointer, two items further down.
      const at = await page.evaluate(() => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();
        const f = window.talpa.frame();
        return { x: r.left + r.width * 20 / f.width, y: r.top + r.height * 68 / f.height };
      });
      await page.mouse.move(at.x, at.y);
      await page.waitForFunction((before) => {
        const t = document.querySelector('#words .highlight').textContent;
        return t && t !== before;
      }, { timeout: 20000 }, first);
      const second = (await regionOf(page)).highlight;
      assert.ok(MENU_ITEMS.includes(second), JSON.stringify(second));
      assert.strictEqual(MENU_ITEMS.indexOf(second) - MENU_ITEMS.indexOf(first), 2, `${first} then ${second}`);
      // The screen's words stay beside it.
      assert.ok((await regionOf(page)).screen.includes('Welcome'));
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('tells the prompt that waits', async () => {
    const page = await openPage('demo/index.html', { keys: 'nf' });
    try {
      await s.waitIdle(page);
      assert.strictEqual((await regionOf(page)).prompt, 'What are you looking for?');
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('shows the notes of Ctrl+U, Ctrl+Minus and Ctrl+F5 over the picture, never in its frame', async () => {
    const page = await openPage('demo/index.html', { keys: 'n' });
    try {
      await s.waitIdle(page);
      const before = await s.pageFrame(page);
      await page.focus('#screen');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyU');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => !document.getElementById('note').hidden, { timeout: 10000 });
      const note = await page.evaluate(() => {
        const n = document.getElementById('note').getBoundingClientRect();
        const c = document.getElementById('screen').getBoundingClientRect();
        return { text: document.getElementById('note').textContent,
                 over: n.left >= c.left && n.top >= c.top && n.right <= c.right && n.bottom <= c.bottom };
      });
      assert.strictEqual(note.text, 'Muted');
      assert.ok(note.over, 'the note lies over the picture');
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), before), '');
      await page.keyboard.down('Control');
      await page.keyboard.press('Minus');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => document.getElementById('note').textContent === 'Volume 70%',
                                 { timeout: 10000 });
      // Gone after about a second and a half.
      await page.waitForFunction(() => document.getElementById('note').hidden, { timeout: 4000 });
      await page.keyboard.down('Control');
      await page.keyboard.press('F5');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => !document.getElementById('note').hidden, { timeout: 10000 });
      assert.strictEqual(await page.evaluate(() => document.getElementById('note').textContent),
                         'Screenshot saved: talpa-screenshot.png');
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), before), '');
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  it('gives each <talpa-player> its own region', async () => {
    const one = nativeWords('n'), two = nativeWords('nn');
    assert.notDeepStrictEqual(one, two);
    const page = await openPage('player/two.html');
    try {
      const end = Date.now() + 60000;
      let steady = 0;
      while (steady < 3 && Date.now() < end) {
        const idle = await page.evaluate(() => ['one', 'two'].every((i) => document.getElementById(i).idle()));
        steady = idle ? steady + 1 : 0;
        await new Promise((r) => setTimeout(r, 50));
      }
      assert.deepStrictEqual((await regionOf(page, 'one')).screen, one);
      assert.deepStrictEqual((await regionOf(page, 'two')).screen, two);
      const role = await page.evaluate(() =>
        document.getElementById('one').shadowRoot.querySelector('canvas').getAttribute('role'));
      assert.strictEqual(role, 'img');
      assert.deepStrictEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });
});
