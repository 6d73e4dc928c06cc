// The page sounds what the native mixer sounds (a sound file and speech, the
// samples of --audio-out), and plays a presentation packed from a zip.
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

function pack(presentation, tag, cwd) {
  const out = s.tempDir(tag);
  const r = spawnSync(s.talpaWeb, ['--runtime', s.runtime, presentation, out],
                      { encoding: 'utf8', cwd });
  assert.strictEqual(r.status, 0, r.stderr);
  return out;
}

async function withPage(dir, query, fn) {
  const server = await s.serve(dir);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(s.withQuery(server.url, query));
    await fn(page);
    assert.deepStrictEqual(errors, []);
  } finally {
    await page.close();
    server.close();
  }
}

describe('sound in the page', () => {
  it('the voice screen\'s chime and speech are the native mixer\'s samples', async () => {
    // VOICE.SCR alone: a VOC file, then a spoken sentence; the run ends once
    // they have sounded and the screen waits for a key.
    const keys = '<wait 10>';
    const dir = s.copyOfDemo('voice');
    const wav = dir + '.wav';
    s.runNative(['--keys', keys, '--audio-out', wav, '--linger', '500', 'VOICE.SCR'], dir);
    const native = s.wavSamples(fs.readFileSync(wav));
    const nativeRuns = s.soundingRuns(native);
    assert.ok(nativeRuns.length >= 2, 'the native run sounds the chime and the speech');

    const packed = pack(path.join(dir, 'VOICE.SCR'), 'voice-page');
    const data = fs.readFileSync(path.join(packed, 'presentation.dat')).toString('latin1');
    assert.match(data, /"name":"\/talpa-sounds\/[0-9a-f]{16}\.snd"/, 'the chime decoded ahead');
    assert.match(data, /"name":"\/talpa-sounds\/[0-9a-f]{16}\.spk"/, 'the sentence spoken ahead');
    await withPage(packed, { keys, linger: '500', 'audio-out': '' }, async (page) => {
      await page.waitForFunction(() => window.talpa.ended(), { timeout: 90000 });
      const track = await page.evaluate(() => Array.from(window.talpa.audioTrack() || []));
      const samples = s.wavSamples(Uint8Array.from(track));
      const runs = s.soundingRuns(samples);
      assert.strictEqual(runs.length, nativeRuns.length,
                         `as many sounds as natively: ${JSON.stringify(runs)} ${JSON.stringify(nativeRuns)}`);
      // Each sound the same samples (a rounding step apart at most), wherever
      // the page's real clock started it. Where a sound file changes its rate,
      // the resampler's flush of the old rate ends as the buffers happen to
      // fall, so what follows may come a few milliseconds later: the stretches
      // of 100 ms are the native ones at some shift of up to 20 ms (all but
      // the few a shift falls in).
      const kWindow = 4800, kShift = 960;
      runs.forEach(([from, to], k) => {
        const [nFrom, nTo] = nativeRuns[k];
        assert.ok(Math.abs((to - from) - (nTo - nFrom)) <= kShift,
                  `sound ${k}: ${to - from} samples, natively ${nTo - nFrom}`);
        let stretches = 0, same = 0;
        for (let w = nFrom; w + kWindow <= nTo - kShift; w += kWindow) {
          ++stretches;
          const found = [];
          for (let shift = -kShift; shift <= kShift && !found.length; ++shift) {
            let equal = true;
            for (let i = 0; i < kWindow && equal; ++i) {
              equal = Math.abs(samples[from + (w - nFrom) + shift + i] - native[w + i]) <= 1;
            }
            if (equal) found.push(shift);
          }
          if (found.length) ++same;
        }
        assert.ok(same >= 0.9 * stretches, `sound ${k}: ${same} of ${stretches} stretches as natively`);
      });
      // And the mixer's output reached the audio device.
      const state = await page.evaluate(() => window.talpa.audioState());
      const peak = await page.evaluate(() => window.talpa.audioPeak());
      if (state !== 'none') assert.ok(peak > 0.05, `the worklet was given sound (peak ${peak})`);
    });
  });
});

describe('a presentation in an archive', () => {
  it('talpa-web packs a zip\'s presentation, which plays as the native player plays the zip', async () => {
    const work = s.tempDir('zip');
    fs.cpSync(path.join(s.root, 'demo'), path.join(work, 'demo'), { recursive: true });
    const zip = spawnSync('zip', ['-qr', 'demo.zip', 'demo'], { cwd: work });
    assert.strictEqual(zip.status, 0, 'zip made the archive');
    fs.rmSync(path.join(work, 'demo'), { recursive: true });

    const keys = 'n'.repeat(6);  // the GIF screen
    const png = path.join(work, 'native.png');
    s.runNative(['--keys', keys, '--snapshot', png, 'demo.zip'], work);
    const native = s.readIndexedPng(png);

    const packed = pack('demo.zip', 'zip-page', work);
    // Only what the presentation reaches: the demo's make-assets script is not.
    const data = fs.readFileSync(path.join(packed, 'presentation.dat'));
    assert.ok(data.includes('"name":"demo/SUNSET.GIF"') && !data.includes('"name":"demo/make-assets"'));
    await withPage(packed, { keys }, async (page) => {
      await s.waitIdle(page);
      assert.strictEqual(s.frameDifference(await s.pageFrame(page), native), '');
    });
  });
});
