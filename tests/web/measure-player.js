// Measures the player page (not a test: numbers for the reader).
//   node measure-player.js [RUNS]
// with TALPA_BUILD and TALPA_WEB_BUILD as for the tests. Prints the gzipped
// size of the base page and of each module, the time to the first frame of
// a 5 MB zip opened by ?src= (min and median of RUNS fresh pages), and the
// page's processor time while it waits at the demo's menu.
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');
const s = require('./e2e/support');

const runs = Number(process.argv[2] || 7);
const gz = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

(async () => {
  const site = s.tempDir('measure');
  spawnSync(s.talpaWeb, ['--player', '--runtime', s.runtime, site]);
  const base = ['index.html', 'talpa-player.js', 'talpa.js', 'talpa.wasm'];
  console.log('base page, gzipped: ' + kb(base.reduce((n, f) => n + gz(path.join(site, f)), 0)) +
              ' (' + base.map((f) => f + ' ' + kb(gz(path.join(site, f)))).join(', ') + ')');
  for (const m of ['talpa-archive', 'talpa-sound', 'talpa-speech']) {
    const files = [m + '.js', m + '.wasm', m + '.data'].filter((f) => fs.existsSync(path.join(site, f)));
    console.log(m + ', gzipped: ' + kb(files.reduce((n, f) => n + gz(path.join(site, f)), 0)) +
                ' (' + files.map((f) => f + ' ' + kb(gz(path.join(site, f)))).join(', ') + ')');
  }
  // The demo and 5 MB of pictures' worth of incompressible bytes.
  const tree = s.tempDir('measure-tree');
  fs.cpSync(path.join(s.root, 'demo'), path.join(tree, 'demo'), { recursive: true });
  fs.writeFileSync(path.join(tree, 'demo', 'EXTRA.BIN'), crypto.randomBytes(5 << 20));
  spawnSync('zip', ['-qr', path.join(site, 'show.zip'), 'demo'], { cwd: tree });
  console.log('show.zip: ' + (fs.statSync(path.join(site, 'show.zip')).size / 1e6).toFixed(1) + ' MB');

  const server = await s.serveWithRanges(site);
  const browser = await s.launchBrowser();
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage();
    await page.goto(server.url + 'index.html?src=show.zip&keys=');
    await page.waitForFunction(() => window.talpa && window.talpa.firstFrameMs() > 0, { timeout: 30000 });
    times.push(await page.evaluate(() => window.talpa.firstFrameMs()));
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first frame from navigation, ${runs} runs: min ${times[0].toFixed(0)} ms, ` +
              `median ${times[Math.floor(runs / 2)].toFixed(0)} ms`);

  // Idle at the menu: the renderer's task time over ten seconds.
  const page = await browser.newPage();
  await page.goto(server.url + 'index.html?src=show.zip&keys=' + encodeURIComponent('n'.repeat(11) + '<wait 7000>n'));
  await s.waitIdle(page);
  await new Promise((r) => setTimeout(r, 1000));
  const before = await page.metrics();
  await new Promise((r) => setTimeout(r, 10000));
  const after = await page.metrics();
  const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
  console.log('idle at the menu: ' + (busy * 100).toFixed(2) + '% of a core');
  await browser.close();
  await server.close();
})();
