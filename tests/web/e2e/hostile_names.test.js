// A page packed from a presentation with hostile names still runs its
// scripts: an archive named as the page's placeholder, a list whose name
// opens an HTML comment and a script. Each page plays as the native player.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const s = require('./support');

let browser;
before(async () => { browser = await s.launchBrowser(); });
after(async () => { if (browser) await browser.close(); });

const SCREEN = 'O4\r\nRF100 100 300 200\r\n';
const KEYS = '<wait 50>';

async function expectPlays(presentation, cwd, tag) {
  const out = s.tempDir(tag);
  const r = spawnSync(s.talpaWeb, ['--runtime', s.runtime, presentation, out],
                      { encoding: 'utf8', cwd });
  assert.strictEqual(r.status, 0, r.stderr);
  const png = path.join(s.tempDir(tag + '-native'), 'frame.png');
  s.runNative(['--keys', KEYS, '--snapshot', png, presentation], cwd);
  const native = s.readIndexedPng(png);

  const server = await s.serve(out);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(s.withQuery(server.url, { keys: KEYS }));
    await s.waitIdle(page);
    assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    assert.deepStrictEqual(errors, []);
  } finally {
    await page.close();
    server.close();
  }
}

describe('hostile names', () => {
  it('an archive named @MANIFEST@.tar', async () => {
    const work = s.tempDir('placeholder');
    fs.mkdirSync(path.join(work, 'show'));
    fs.writeFileSync(path.join(work, 'show', 'talpa.cfg'), 'A.SCR\r\n');
    fs.writeFileSync(path.join(work, 'show', 'A.SCR'), SCREEN);
    const tar = spawnSync('tar', ['-cf', '@MANIFEST@.tar', '-C', 'show', 'talpa.cfg', 'A.SCR'],
                          { cwd: work });
    assert.strictEqual(tar.status, 0, 'tar made the archive');
    await expectPlays('@MANIFEST@.tar', work, 'placeholder-page');
  });

  it('a list named x<!--<script>.cfg', async () => {
    const work = s.tempDir('comment');
    fs.writeFileSync(path.join(work, 'x<!--<script>.cfg'), 'A.SCR\r\n');
    fs.writeFileSync(path.join(work, 'A.SCR'), SCREEN);
    await expectPlays('x<!--<script>.cfg', work, 'comment-page');
  });
});
