// The page around the player: loads the packed presentation, runs the
// WebAssembly player (talpa.js) on it, and gives it a canvas, the keyboard,
// the pointer and a speaker. window.talpa holds the test hooks.
'use strict';
(function () {
  const manifest = window.talpaManifest || {};
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const overlay = document.getElementById('overlay');
  const overlayButton = document.getElementById('overlay-button');
  const notice = document.getElementById('notice');
  const note = document.getElementById('note');
  const words = document.getElementById('words');
  const printLink = document.getElementById('printout');
  const context2d = canvas.getContext('2d', { alpha: false });
  const storageKey = 'talpa:' + (manifest.id || location.pathname) + ':';
  const kLingerForever = '86400000';
  const kPrintout = '/tmp/printout.txt';
  const kSoundLog = '/tmp/sound.log';
  const kAudioTrack = '/tmp/audio.wav';
  // Where the presentation's place is mounted, and the folder its resume file
  // is written in (talpa-web says).
  const kMount = manifest.mount || '/presentation';
  const kHome = manifest.home || kMount;
  const kShortestPressMs = 40;
  const kNoteMs = 1500;  // as long as the window shows its note

  // --- the packed presentation ---
  function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function parsePack(bytes) {
    const magic = String.fromCharCode.apply(null, bytes.subarray(0, 8));
    if (magic !== 'TALPAPK1') throw new Error('not a packed presentation');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const indexSize = view.getUint32(8, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + indexSize)));
    // Small files' offsets count from the end of the index.
    const base = 12 + indexSize;
    let headSize = base;
    for (const f of index.files) if (!f.tail) headSize = Math.max(headSize, base + f.offset + f.size);
    return { bytes, index, base, headSize };
  }

  // Large files stay on the server in parts of index.partSize bytes, fetched
  // when read, a few kept: the viewer's memory stays flat on any file size.
  function makePartReader(index) {
    const cache = new Map();
    const fetching = new Set();
    const kKeep = 32;
    const url = (n) => index.partDir + '/' + String(n).padStart(6, '0') + '.bin';
    const parts = Math.ceil(index.tailSize / index.partSize);
    function keep(n, bytes) {
      cache.set(n, bytes);
      if (cache.size > kKeep) cache.delete(cache.keys().next().value);
    }
    // The neighbours come in the background: paging on never waits for the server.
    function prefetch(n) {
      if (n < 0 || n >= parts || cache.has(n) || fetching.has(n)) return;
      fetching.add(n);
      fetch(url(n)).then((r) => (r.ok ? r.arrayBuffer() : null)).then((buf) => {
        if (buf && !cache.has(n)) keep(n, new Uint8Array(buf));
      }).catch(() => {}).finally(() => fetching.delete(n));
    }
    function part(n) {
      let bytes = cache.get(n);
      if (bytes) {
        cache.delete(n);
        cache.set(n, bytes);
      } else {
        const xhr = new XMLHttpRequest();
        // The player reads synchronously: a read cannot wait for a promise.
        xhr.open('GET', url(n), false);
        xhr.overrideMimeType('text/plain; charset=x-user-defined');
        xhr.send(null);
        if (xhr.status !== 200 && xhr.status !== 0) throw new Error('part ' + n + ': ' + xhr.status);
        const text = xhr.responseText;
        bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
        keep(n, bytes);
      }
      prefetch(n + 1);
      prefetch(n - 1);
      return bytes;
    }
    // Copies tail bytes [from, from + length) into `out` at `at`.
    return function read(from, length, out, at) {
      let done = 0;
      while (done < length) {
        const pos = from + done;
        const n = Math.floor(pos / index.partSize);
        const bytes = part(n);
        const offset = pos - n * index.partSize;
        const take = Math.min(length - done, bytes.length - offset);
        if (take <= 0) break;
        out.set(bytes.subarray(offset, offset + take), at + done);
        done += take;
      }
      return done;
    };
  }

  function mountPack(FS, pack, tail) {
    const readTail = tail ? null : makePartReader(pack.index);
    for (const f of pack.index.files) {
      // Names from the place's top; an absolute one (speech spoken ahead) as it is.
      const full = f.name.startsWith('/') ? f.name : kMount + '/' + f.name;
      const parts = full.split('/').filter(function (p) { return p !== ''; });
      let dir = '';
      for (const p of parts.slice(0, -1)) {
        dir += '/' + p;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      const name = parts[parts.length - 1];
      if (!f.tail) {
        const at = pack.base + f.offset;
        FS.createDataFile(dir, name, pack.bytes.subarray(at, at + f.size), true, false, true);
      } else if (tail) {
        FS.createDataFile(dir, name, tail.subarray(f.offset, f.offset + f.size), true, false, true);
      } else {
        const node = FS.createFile(dir, name, {}, true, false);
        node.usedBytes = f.size;
        node.contents = null;
        const ops = Object.assign({}, node.stream_ops);
        ops.read = function (stream, buffer, offset, length, position) {
          if (position >= f.size) return 0;
          return readTail(f.offset + position, Math.min(length, f.size - position), buffer, offset);
        };
        node.stream_ops = ops;
      }
    }
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.head.appendChild(s);
    });
  }

  // Over HTTP the head of the pack (index and small files) comes whole and the
  // parts on demand; a file:// page can only load scripts, so it takes the
  // embedded copy, which small presentations have.
  async function loadPresentation() {
    if (location.protocol === 'file:') {
      if (!manifest.embed) {
        throw new Error('This presentation is too large to open as a file: serve this folder ' +
                        'from a web server (for example python3 -m http.server) and open it there.');
      }
      const embedded = new Promise(function (resolve) { window.talpaEmbeddedPack = resolve; });
      await loadScript(manifest.embed);
      const bytes = decodeBase64(await embedded);
      const pack = parsePack(bytes);
      return { pack, tail: bytes.subarray(pack.headSize) };
    }
    const response = await fetch(manifest.data);
    if (!response.ok) throw new Error('cannot load ' + manifest.data + ': ' + response.status);
    return { pack: parsePack(new Uint8Array(await response.arrayBuffer())), tail: null };
  }

  // --- sound: the player's own mixer (48 kHz mono), pulled a little ahead
  // of the audio device and played by a worklet that queues what it is given.
  const kWorklet = `
    class Output extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];
        this.at = 0;
        this.port.onmessage = (e) => { if (this.chunks.length < 256) this.chunks.push(e.data); };
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        let i = 0;
        while (i < out.length && this.chunks.length) {
          const c = this.chunks[0];
          const n = Math.min(out.length - i, c.length - this.at);
          out.set(c.subarray(this.at, this.at + n), i);
          i += n;
          this.at += n;
          if (this.at >= c.length) { this.chunks.shift(); this.at = 0; }
        }
        out.fill(0, i);
        for (let ch = 1; ch < outputs[0].length; ++ch) outputs[0][ch].set(out);
        return true;
      }
    }
    registerProcessor('talpa-output', Output);`;
  const kMixRate = 48000;
  const kAheadFrames = 3072;   // what the worklet holds: 64 ms
  const kPumpMs = 16;
  // A quiet mixer lets the audio device rest after this long.
  const kRestAfterQuietMs = 2000;

  const audio = { context: null, node: null, starting: null, timer: 0, written: 0, base: 0,
                  quietSince: 0, peak: 0 };
  function startAudio() {
    if (audio.starting) {
      if (audio.context && audio.context.state === 'suspended' && audio.timer) audio.context.resume();
      return audio.starting;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return Promise.resolve();
    audio.context = new AudioContextClass({ sampleRate: kMixRate, latencyHint: 'interactive' });
    const url = URL.createObjectURL(new Blob([kWorklet], { type: 'text/javascript' }));
    audio.starting = audio.context.audioWorklet.addModule(url).then(function () {
      audio.node = new AudioWorkletNode(audio.context, 'talpa-output', { outputChannelCount: [1] });
      audio.node.connect(audio.context.destination);
      if (run && run.audioWanted) audioWake();
    }).catch(function (e) { console.warn('talpa: no sound: ' + e.message); });
    if (audio.context.state === 'suspended') audio.context.resume();
    return audio.starting;
  }
  // The player has something to sound: pull its samples until it is quiet.
  function audioWake() {
    if (run) run.audioWanted = true;
    if (!audio.node || audio.timer) return;
    if (audio.context.state === 'suspended') audio.context.resume();
    audio.written = 0;
    audio.base = audio.context.currentTime * kMixRate;
    audio.quietSince = 0;
    audio.timer = setInterval(pumpAudio, kPumpMs);
    pumpAudio();
  }
  function stopAudio() {
    clearInterval(audio.timer);
    audio.timer = 0;
    if (audio.context && audio.context.state === 'running') audio.context.suspend();
  }
  function pumpAudio() {
    if (!run || !run.backend || run.closed || !audio.node) { stopAudio(); return; }
    const m = run.module;
    const played = audio.context.currentTime * kMixRate - audio.base;
    // Behind (the page was busy): what was missed is not played late.
    if (audio.written < played) audio.written = played;
    const frames = Math.floor(kAheadFrames - (audio.written - played));
    if (frames >= 128) {
      const at = m._talpa_web_audio(run.backend, frames) >> 2;
      const chunk = m.HEAPF32.slice(at, at + frames);
      for (let i = 0; i < chunk.length; ++i) {
        const v = Math.abs(chunk[i]);
        if (v > audio.peak) audio.peak = v;
      }
      audio.node.port.postMessage(chunk, [chunk.buffer]);
      audio.written += frames;
    }
    if (!m._talpa_web_audio_quiet(run.backend)) {
      audio.quietSince = 0;
    } else if (!audio.quietSince) {
      audio.quietSince = performance.now();
    } else if (performance.now() - audio.quietSince > kRestAfterQuietMs) {
      run.audioWanted = false;
      stopAudio();
    }
  }

  // --- input: queued for the player's pump, and waking it ---
  const kModifierBits = { Shift: 1, Control: 2, Alt: 4, AltGraph: 8, Meta: 16 };
  function modifierBits(e) {
    let bits = 0;
    for (const name in kModifierBits) if (e.getModifierState(name)) bits |= kModifierBits[name];
    return bits;
  }
  // Keys the browser keeps: its developer tools, and what cannot be taken anyway.
  function browserKeeps(e) {
    return e.key === 'F12' || e.metaKey || (e.ctrlKey && e.shiftKey) ||
           (e.ctrlKey && ['w', 'W', 't', 'T', 'n', 'N', 'Tab'].includes(e.key));
  }

  // --- one run of the player ---
  let run = null;  // {module, backend, events, wake, timer, closed}
  let loaded = null;
  let firstFrameMs = 0;

  function pointerEvent(e) {
    const rect = canvas.getBoundingClientRect();
    const x = (e.clientX - rect.left) * canvas.width / Math.max(rect.width, 1);
    const y = (e.clientY - rect.top) * canvas.height / Math.max(rect.height, 1);
    const inside = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
    return { type: 2, x: Math.min(Math.max(x, 0), canvas.width - 0.01),
             y: Math.min(Math.max(y, 0), canvas.height - 0.01), buttons: e.buttons & 7, inside };
  }
  function queue(event) {
    if (!run || run.closed) return;
    const last = run.events[run.events.length - 1];
    // Moves with the same buttons held: only where the pointer is now matters.
    if (event.type === 2 && last && last.type === 2 && last.buttons === event.buttons) {
      run.events[run.events.length - 1] = event;
    } else if (run.events.length < 1024) {
      run.events.push(event);
    }
    wakeNow();
  }
  function wakeNow() {
    if (!run || !run.wake) return;
    const wake = run.wake;
    run.wake = null;
    clearTimeout(run.timer);
    wake();
  }

  // Short waits go round the message loop: timers are held to 4 ms at least.
  const shortWait = new MessageChannel();
  shortWait.port1.onmessage = function () {
    if (!run || !run.wake) return;
    if (performance.now() >= run.deadline) wakeNow();
    else shortWait.port2.postMessage(0);
  };

  function makePage() {
    return {
      open: function (backend, title) { run.backend = backend; setTitle(title); },
      setTitle: setTitle,
      words: function (what, text) { showWords(words, what, text); },
      note: showNote,
      present: function (bytes, width, height, shownWidth) {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
        // One picture buffer per size: a frame a keypress must not leave garbage.
        if (!run.image || run.image.width !== width || run.image.height !== height) {
          run.image = new ImageData(width, height);
        }
        run.image.data.set(bytes);
        context2d.putImageData(run.image, 0, 0);
        if (run.shownWidth !== shownWidth || run.shownHeight !== height) {
          run.shownWidth = shownWidth;
          run.shownHeight = height;
          fitCanvas();
        }
        if (!firstFrameMs) {
          firstFrameMs = performance.now();
          document.documentElement.dataset.firstFrameMs = String(firstFrameMs);
        }
      },
      nextEvent: function () {
        // A press is held for a while before its release is seen: the player
        // reads the buttons when it polls, as the PC's mouse driver was read.
        const next = run.events[0];
        if (next && next.type === 2 && (run.heldButtons & ~next.buttons)) {
          const left = run.pressedAt + kShortestPressMs - performance.now();
          if (left > 0) {
            clearTimeout(run.releaseTimer);
            run.releaseTimer = setTimeout(wakeNow, left);
            return undefined;
          }
        }
        if (next && next.type === 2) {
          if (next.buttons & ~run.heldButtons) run.pressedAt = performance.now();
          run.heldButtons = next.buttons;
        }
        return run.events.shift();
      },
      wait: function (ms, wakeUp) {
        afterEachTurn();
        run.wake = wakeUp;
        run.deadline = performance.now() + ms;
        if (ms < 4) shortWait.port2.postMessage(0);
        else run.timer = setTimeout(wakeNow, ms);
      },
      audioWake: audioWake,
      pointerHidden: function (hidden) { canvas.style.cursor = hidden ? 'none' : ''; },
      displayAction: function (action) {
        if (action === 1) toggleFullscreen();
        if (action === 2) saveScreenshot();
      },
      closed: function () {
        run.closed = true;
        afterEachTurn(true);
        showOverlay('Play again', startRun);
        setTimeout(prepareModule, 0);
      },
    };
  }

  function setTitle(title, name) {
    document.title = title;
    if (name) canvas.setAttribute('aria-label', name);
  }

  // The live region holds the screen's words, then the highlighted item and
  // the waiting prompt as parts of their own: with aria-atomic off, a screen
  // reader reads only the part that changed.
  function showWords(region, what, text) {
    const part = region.querySelector(['.screen-words', '.highlight', '.prompt'][what]);
    if (!part) return;
    if (what === 0) {
      region.querySelector('.highlight').textContent = '';
      region.querySelector('.prompt').textContent = '';
    }
    part.replaceChildren(...text.split('\n').filter(Boolean).map(function (line) {
      const d = document.createElement('div');
      d.textContent = line;
      return d;
    }));
  }

  // Over the picture's corner, as the window's note; never in the frame.
  let noteTimer = 0;
  function showNote(text) {
    note.textContent = text;
    note.style.left = canvas.offsetLeft + 8 + 'px';
    note.style.top = canvas.offsetTop + 8 + 'px';
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function () { note.hidden = true; }, kNoteMs);
  }

  // The frame keeps the mode's shape (4:3 for the PC's modes), as large as
  // fits, with whole-multiple heights where that costs little.
  function fitCanvas() {
    if (!run || !run.shownWidth) return;
    const bar = document.getElementById('bar');
    const availW = stage.clientWidth || window.innerWidth;
    const availH = (document.fullscreenElement ? window.innerHeight
                                               : window.innerHeight - bar.offsetHeight) || 1;
    const aspect = run.shownWidth / run.shownHeight;
    let h = Math.min(availH, availW / aspect);
    const whole = Math.floor(h / run.shownHeight);
    if (whole >= 1 && whole * run.shownHeight >= 0.8 * h) h = whole * run.shownHeight;
    canvas.style.height = Math.floor(h) + 'px';
    canvas.style.width = Math.floor(h * aspect) + 'px';
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  function saveScreenshot() {
    canvas.toBlob(function (blob) {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'talpa-screenshot.png';
      a.click();
      showNote('Screenshot saved: ' + a.download);
    });
  }

  // --- what the run leaves: the resume file and printouts ---
  let lastCheckMs = 0;
  function afterEachTurn(force) {
    const now = performance.now();
    if (!force && now - lastCheckMs < 500) return;
    lastCheckMs = now;
    saveResume();
    offerPrintout();
  }
  function resumePath(FS) {
    const names = FS.analyzePath(kHome).exists ? FS.readdir(kHome) : [];
    const found = names.find(function (n) { return n.toLowerCase() === 'resume'; });
    return kHome + '/' + (found || 'resume');
  }
  function saveResume() {
    try {
      const FS = run.module.FS;
      const path = resumePath(FS);
      if (!FS.analyzePath(path).exists) return;
      const text = FS.readFile(path, { encoding: 'binary' });
      const value = Array.from(text, function (b) { return String.fromCharCode(b); }).join('');
      if (value !== run.savedResume) {
        localStorage.setItem(storageKey + 'resume', value);
        run.savedResume = value;
      }
    } catch (e) { /* no storage: the run goes on without */ }
  }
  function restoreResume(FS) {
    let value = null;
    try { value = localStorage.getItem(storageKey + 'resume'); } catch (e) { return; }
    if (value === null) return;
    const bytes = Uint8Array.from(value, function (c) { return c.charCodeAt(0); });
    const path = resumePath(FS);
    if (FS.analyzePath(path).exists) FS.unlink(path);
    FS.writeFile(path, bytes);
    run.savedResume = value;
  }
  function offerPrintout() {
    const FS = run.module.FS;
    const info = FS.analyzePath(kPrintout);
    if (!info.exists || info.object.usedBytes === run.printedBytes) return;
    run.printedBytes = info.object.usedBytes;
    if (printLink.href) URL.revokeObjectURL(printLink.href);
    printLink.href = URL.createObjectURL(new Blob([FS.readFile(kPrintout)], { type: 'text/plain' }));
    printLink.hidden = false;
  }

  // --- starting ---
  function playerArguments() {
    // The page's printer is the download: always ready.
    const args = ['--safe', '--printer', kPrintout, '--printer-status', 'ready'];
    if (params.has('keys')) args.push('--keys', params.get('keys'));
    args.push('--linger', params.get('linger') || kLingerForever);
    if (params.has('seed')) args.push('--seed', params.get('seed'));
    if (params.has('sound-log')) args.push('--sound-log', kSoundLog);
    if (params.has('audio-out')) args.push('--audio-out', kAudioTrack);
    return args.concat(manifest.args || []);
  }

  // A player instance compiles while the data loads and the page waits for
  // its click; each run takes a fresh one.
  let nextModule = null;
  let wasmBinary = null;  // file:// pages: the player from talpa-wasm.js
  function loadWasmForFile() {
    if (location.protocol !== 'file:') return Promise.resolve();
    const given = new Promise(function (resolve) { window.talpaWasmBinary = resolve; });
    return loadScript('talpa-wasm.js').then(function () { return given; }).then(function (text) {
      wasmBinary = decodeBase64(text);
    });
  }
  function prepareModule() {
    nextModule = createTalpa({
      wasmBinary: wasmBinary || undefined,
      page: makePage(),
      noInitialRun: true,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
    });
  }

  async function startRun() {
    hideOverlay();
    startAudio();
    printLink.hidden = true;
    run = { module: null, backend: 0, events: [], wake: null, timer: 0, closed: false,
            printedBytes: 0, savedResume: null, heldButtons: 0, pressedAt: 0, releaseTimer: 0 };
    if (!nextModule) prepareModule();
    const module = await nextModule;
    nextModule = null;
    run.module = module;
    mountPack(module.FS, loaded.pack, loaded.tail);
    if (!module.FS.analyzePath(kHome).exists) module.FS.mkdirTree(kHome);
    module.FS.chdir('/');
    restoreResume(module.FS);
    performance.mark('talpa-main');
    canvas.focus();
    try {
      module.callMain(playerArguments());
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  function showOverlay(text, action) {
    overlayButton.textContent = text;
    overlay.hidden = false;
    overlay.onclick = function () { action(); };
  }
  function hideOverlay() { overlay.hidden = true; overlay.onclick = null; }

  window.addEventListener('keydown', function (e) {
    if (!overlay.hidden) {
      if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); overlay.onclick && overlay.onclick(); }
      return;
    }
    if (!run || run.closed || browserKeeps(e)) return;
    e.preventDefault();
    startAudio();
    queue({ type: 1, key: e.key, code: e.code, modifiers: modifierBits(e) });
  });
  for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
    window.addEventListener(type, function (e) {
      if (!run || run.closed || !overlay.hidden) return;
      if (type === 'pointerdown') startAudio();
      queue(pointerEvent(e));
    });
  }
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('resize', fitCanvas);
  document.addEventListener('fullscreenchange', fitCanvas);
  window.addEventListener('pagehide', function () { if (run && run.module) afterEachTurn(true); });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // The test hooks.
  window.talpa = {
    frame: function () {
      if (!run || !run.backend || run.closed) return null;
      const m = run.module;
      const header = m._talpa_web_frame(run.backend) >> 2;
      const width = m.HEAP32[header], height = m.HEAP32[header + 1];
      const colours = m.HEAP32[header + 2];
      const indices = m.HEAPU8.slice(m.HEAP32[header + 3], m.HEAP32[header + 3] + width * height);
      const rgb = m.HEAPU8.subarray(m.HEAP32[header + 4], m.HEAP32[header + 4] + colours * 3);
      const palette = [];
      for (let i = 0; i < colours; ++i) palette.push([rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]]);
      return { width, height, indices, palette };
    },
    idle: function () {
      return !!(run && run.backend && !run.closed && run.module._talpa_web_idle(run.backend));
    },
    ended: function () { return !!(run && run.closed); },
    soundLog: function () {
      if (!run || !run.module) return '';
      const FS = run.module.FS;
      return FS.analyzePath(kSoundLog).exists ? FS.readFile(kSoundLog, { encoding: 'utf8' }) : '';
    },
    firstFrameMs: function () { return firstFrameMs; },
    audioState: function () { return audio.context ? audio.context.state : 'none'; },
    // The loudest sample handed to the audio device so far.
    audioPeak: function () { return audio.peak; },
    // The run's --audio-out track (with ?audio-out), once the run has ended.
    audioTrack: function () {
      if (!run || !run.module) return null;
      const FS = run.module.FS;
      return FS.analyzePath(kAudioTrack).exists ? FS.readFile(kAudioTrack) : null;
    },
    memoryBytes: function () { return run && run.module ? run.module.HEAPU8.length : 0; },
  };

  (async function main() {
    const presentation = loadPresentation();
    try {
      await loadWasmForFile();
      prepareModule();
      loaded = await presentation;
      performance.mark('talpa-data');
    } catch (e) {
      notice.textContent = e.message;
      notice.hidden = false;
      return;
    }
    // With scripted input the page plays at once; otherwise the first click
    // starts it, which is also what lets the browser play sound.
    if (params.has('keys')) startRun();
    else showOverlay('Click to start', startRun);
  })();
})();
