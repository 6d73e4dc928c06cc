// <talpa-player src="show.zip">: a presentation played in the page from an
// archive (zip, ISO, 7z, tar…), a folder or a file on the same site. Each
// element has its own canvas, sound, input and player instance; the archive
// reader (talpa-archive.js) is fetched when the first archive is opened.
// Attributes: src, first (the list or screen inside), autoplay (starts
// without a click, silent until one), keys and seed (as the player's --keys
// and --seed). The element carries the test hooks: frame(), idle(), ended().
'use strict';
(function () {
  if (window.customElements.get('talpa-player')) return;
  const scriptBase = new URL('.', document.currentScript ? document.currentScript.src : location.href);
  const kLingerForever = '86400000';
  const kPrintout = '/tmp/printout.txt';
  const kSoundLog = '/tmp/sound.log';
  const kAudioTrack = '/tmp/audio.wav';
  const kShortestPressMs = 40;
  const kNoteMs = 1500;  // as long as the window shows its note
  const kDefaultList = 'talpa.cfg';
  // An archive on the server larger than this is read in ranges where the
  // server allows; a smaller one comes whole, in one request.
  const kWholeBelowBytes = 16 << 20;
  const kRangeBlockBytes = 256 << 10;
  const kRangeBlocksKept = 64;
  // A local archive larger than this is read in parts as well.
  const kLocalInMemoryBytes = 256 << 20;
  // No one entry larger than this is unpacked into the page.
  const kEntryCapBytes = 512 << 20;
  const kArchiveExtensions = /\.(zip|iso|7z|tar|tgz|tbz2?|txz|tzst|gz|bz2|xz|zst|cab|lha|lzh|rar|cpio|ar|img)$/i;
  const EIO = 29;

  // --- scripts, loaded once per page ---
  const scripts = new Map();
  function loadScript(name) {
    if (!scripts.has(name)) {
      scripts.set(name, new Promise(function (resolve, reject) {
        const s = document.createElement('script');
        s.src = new URL(name, scriptBase).href;
        s.onload = resolve;
        s.onerror = function () { reject(new Error('cannot load ' + s.src)); };
        document.head.appendChild(s);
      }));
    }
    return scripts.get(name);
  }
  function locateFile(name) { return new URL(name, scriptBase).href; }

  // --- where an archive's bytes come from ---
  function memorySource(bytes) {
    return { size: bytes.length, read: function (at, n) { return bytes.subarray(at, at + n); } };
  }
  // Synchronous reads (the archive reader cannot wait for a promise) of a URL
  // in blocks, a few kept.
  function rangeSource(url, size, first) {
    const blocks = new Map();
    if (first) blocks.set(0, first);
    function block(n) {
      let bytes = blocks.get(n);
      if (bytes) {
        blocks.delete(n);
        blocks.set(n, bytes);
        return bytes;
      }
      const from = n * kRangeBlockBytes;
      const to = Math.min(size, from + kRangeBlockBytes) - 1;
      const xhr = new XMLHttpRequest();
      xhr.open('GET', url, false);
      xhr.overrideMimeType('text/plain; charset=x-user-defined');
      xhr.setRequestHeader('Range', 'bytes=' + from + '-' + to);
      xhr.send(null);
      if (xhr.status !== 206 && !(xhr.status === 200 && from === 0)) throw new Error('range ' + xhr.status);
      const text = xhr.responseText;
      const length = Math.min(text.length, to - from + 1);
      bytes = new Uint8Array(length);
      for (let i = 0; i < length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
      blocks.set(n, bytes);
      if (blocks.size > kRangeBlocksKept) blocks.delete(blocks.keys().next().value);
      return bytes;
    }
    return {
      size,
      read: function (at, n) {
        const out = new Uint8Array(Math.max(0, Math.min(n, size - at)));
        let done = 0;
        while (done < out.length) {
          const b = Math.floor((at + done) / kRangeBlockBytes);
          const bytes = block(b);
          const offset = at + done - b * kRangeBlockBytes;
          const take = Math.min(out.length - done, bytes.length - offset);
          if (take <= 0) break;
          out.set(bytes.subarray(offset, offset + take), done);
          done += take;
        }
        return out.subarray(0, done);
      },
    };
  }
  // A local file's bytes, synchronously, through a blob URL.
  function readBlobSync(blob, from, to) {
    const url = URL.createObjectURL(blob);
    try {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', url, false);
      xhr.overrideMimeType('text/plain; charset=x-user-defined');
      if (from !== undefined) xhr.setRequestHeader('Range', 'bytes=' + from + '-' + to);
      xhr.send(null);
      const text = xhr.responseText;
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
      return bytes;
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  async function sourceOfUrl(url, progress) {
    let size = -1, ranges = false;
    try {
      const head = await fetch(url, { method: 'HEAD' });
      if (head.ok) {
        size = Number(head.headers.get('Content-Length') || -1);
        ranges = /bytes/i.test(head.headers.get('Accept-Ranges') || '') &&
                 !head.headers.get('Content-Encoding');
      }
    } catch (e) { /* the GET says why */ }
    if (ranges && size > kWholeBelowBytes) return rangeSource(url, size, null);
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length') || 0);
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      if (total) progress(got / total);
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    return memorySource(bytes);
  }
  async function sourceOfFile(file) {
    if (file.size <= kLocalInMemoryBytes) return memorySource(new Uint8Array(await file.arrayBuffer()));
    return {
      size: file.size,
      read: function (at, n) { return readBlobSync(file, at, Math.min(file.size, at + n) - 1); },
    };
  }

  // --- the archive reader, one instance for the page ---
  let archiveModule = null;
  const openArchives = new Map();
  let nextArchiveId = 1;
  function archiveReader() {
    if (!archiveModule) {
      archiveModule = loadScript('talpa-archive.js').then(function () {
        return createTalpaArchive({
          locateFile,
          readAt: function (id, at, out, n) {
            const a = openArchives.get(id);
            if (!a) return -1;
            try {
              const bytes = a.source.read(at, n);
              archiveModule.instance.HEAPU8.set(bytes, out);
              return bytes.length;
            } catch (e) {
              return -1;
            }
          },
          onEntry: function (id, ordinal, name, kind, size, target) {
            const a = openArchives.get(id);
            if (a) a.entries.push({ ordinal, name, kind, size, target });
          },
        });
      }).then(function (m) {
        archiveModule.instance = m;
        return m;
      });
    }
    return archiveModule;
  }
  // Lists the archive: its entries and a way to read each, or null when it is
  // no archive of a kind we read.
  async function openArchive(source) {
    const m = await archiveReader();
    const id = nextArchiveId++;
    const a = { source, entries: [], handle: 0 };
    openArchives.set(id, a);
    a.handle = m._talpa_archive_list(id, source.size);
    if (!a.handle) {
      openArchives.delete(id);
      return null;
    }
    a.extract = function (ordinal) {
      const lengthAt = m._malloc(4);
      try {
        const at = m._talpa_archive_extract(a.handle, ordinal, kEntryCapBytes, lengthAt);
        if (!at) return null;
        const length = m.HEAP32[lengthAt >> 2];
        const bytes = m.HEAPU8.slice(at, at + length);
        m._talpa_archive_free(at);
        return bytes;
      } finally {
        m._free(lengthAt);
      }
    };
    return a;
  }

  // --- the sound decoder, one instance for the page, fetched when a
  // presentation first plays a sound file ---
  let soundModule = null;
  function soundDecoder() {
    if (!soundModule) {
      soundModule = loadScript('talpa-sound.js').then(function () { return createTalpaSound({ locateFile }); });
    }
    return soundModule;
  }
  // A place holding sound files gets the decoder while it starts, so that
  // the first sound does not wait for it.
  const kSoundExtensions = /\.(voc|wav|aif|aiff|aifc|au|snd|iff|8svx|svx|flac|ogg|oga|opus|caf|w64|rf64|sd2|sds|paf|fap|nist|sph|xi|mat|pvf|htk|avr|wve|mpc)$/i;
  function holdsSound(tree) {
    for (const [name, node] of tree.children) {
      if (node.folder ? holdsSound(node) : kSoundExtensions.test(name)) return true;
    }
    return false;
  }
  function decodeSound(bytes) {
    return soundDecoder().then(function (m) {
      const at = m._malloc(bytes.length);
      const lengthAt = m._malloc(4);
      try {
        if (!at || !lengthAt) return null;
        m.HEAPU8.set(bytes, at);
        const answer = m._talpa_sound_decode(at, bytes.length, lengthAt);
        if (!answer) return null;
        const packed = m.HEAPU8.slice(answer, answer + m.HEAP32[lengthAt >> 2]);
        m._free(answer);
        return packed;
      } finally {
        m._free(at);
        m._free(lengthAt);
      }
    }, function () { return null; });
  }

  // --- speech, one instance for the page, fetched when a presentation first
  // says a sentence (English data; the player speaks in one voice a page) ---
  let speechModule = null;
  function speak(text, voice) {
    if (!speechModule) {
      speechModule = loadScript('talpa-speech.js').then(function () { return createTalpaSpeech({ locateFile }); });
    }
    return speechModule.then(function (m) {
      const textBytes = new TextEncoder().encode(text + '\0');
      const voiceBytes = new TextEncoder().encode(voice + '\0');
      const at = m._malloc(textBytes.length + voiceBytes.length);
      const lengthAt = m._malloc(4);
      try {
        if (!at || !lengthAt) return null;
        m.HEAPU8.set(textBytes, at);
        m.HEAPU8.set(voiceBytes, at + textBytes.length);
        const answer = m._talpa_speech_say(at, at + textBytes.length, lengthAt);
        if (!answer) return null;
        const packed = m.HEAPU8.slice(answer, answer + m.HEAP32[lengthAt >> 2]);
        m._free(answer);
        return packed;
      } finally {
        m._free(at);
        m._free(lengthAt);
      }
    }, function () { return null; });
  }

  // --- the presentation's place as a tree of names ---
  function newFolder() { return { folder: true, children: new Map() }; }
  function nameParts(raw) {
    const parts = raw.split(/[\\/]+/).filter(function (p) { return p !== '' && p !== '.'; });
    return parts.includes('..') ? null : parts;
  }
  function addToTree(root, raw, leaf) {
    const parts = nameParts(raw);
    if (!parts || !parts.length) return;
    let dir = root;
    for (const p of parts.slice(0, -1)) {
      let next = dir.children.get(p);
      if (!next || !next.folder) {
        next = newFolder();
        dir.children.set(p, next);
      }
      dir = next;
    }
    const name = parts[parts.length - 1];
    if (leaf.folder) {
      if (!dir.children.has(name)) dir.children.set(name, leaf);
    } else {
      dir.children.set(name, leaf);
    }
  }
  function treeOfArchive(a) {
    const root = newFolder();
    const byPath = new Map();
    for (const e of a.entries) {
      if (e.kind === 1) addToTree(root, e.name, newFolder());
      if (e.kind === 0) {
        const leaf = { size: e.size, load: function () { return a.extract(e.ordinal); } };
        addToTree(root, e.name, leaf);
        const parts = nameParts(e.name);
        if (parts) byPath.set(parts.join('/'), leaf);
      }
    }
    // A hard link is the file it names; symbolic links are left out.
    for (const e of a.entries) {
      const parts = nameParts(e.target || '');
      const target = e.kind === 3 && parts ? byPath.get(parts.join('/')) : null;
      if (target) addToTree(root, e.name, target);
    }
    return root;
  }
  // Files of a folder the user chose: [{path, file}] with paths from the
  // chosen folder's parent (its name first).
  function treeOfFiles(files) {
    const root = newFolder();
    for (const f of files) {
      const file = f.file;
      addToTree(root, f.path, { size: file.size, load: function () { return readBlobSync(file); } });
    }
    return root;
  }

  function isListName(name) { return name.length > 4 && /\.cfg$/i.test(name); }
  function lookupIgnoringCase(dir, name) {
    if (dir.children.has(name)) return name;
    const upper = name.toUpperCase();
    const found = Array.from(dir.children.keys()).sort().find(function (k) { return k.toUpperCase() === upper; });
    return found === undefined ? null : found;
  }
  // The list nearest `from`: on the first level below it that holds one, its
  // talpa.cfg, else its only .CFG file. {path: [names]} or {error}.
  function nearestList(from, fromPath, what) {
    let level = [{ dir: from, path: fromPath }];
    while (level.length) {
      const lists = [], defaults = [], next = [];
      for (const { dir, path } of level) {
        for (const name of Array.from(dir.children.keys()).sort()) {
          const node = dir.children.get(name);
          if (node.folder) next.push({ dir: node, path: path.concat([name]) });
          else if (isListName(name)) {
            lists.push(path.concat([name]));
            if (name.toLowerCase() === kDefaultList) defaults.push(path.concat([name]));
          }
        }
      }
      const pick = defaults.length ? defaults : lists;
      if (pick.length === 1) return { path: pick[0] };
      if (pick.length) {
        return { error: 'several screen lists and no talpa.cfg (' +
                        pick.map(function (p) { return p.join('/'); }).join(', ') + ')' };
      }
      level = next;
    }
    return { error: 'no screen list (talpa.cfg or a .CFG file) in this ' + what };
  }
  // What the player is started on: ?first= (a list, a screen or a folder,
  // case ignored), else the nearest list.
  function chooseFirst(root, first, what) {
    if (!first) return nearestList(root, [], what);
    const parts = nameParts(first);
    if (!parts) return { error: first + ': not inside the ' + what };
    let dir = root;
    const path = [];
    for (let i = 0; i < parts.length; ++i) {
      const found = lookupIgnoringCase(dir, parts[i]);
      if (found === null) {
        if (i === parts.length - 1) return { path: path.concat([parts[i]]) };
        return { error: first + ': the ' + what + ' has no folder ' + parts.slice(0, i + 1).join('/') };
      }
      path.push(found);
      const node = dir.children.get(found);
      if (!node.folder) {
        if (i !== parts.length - 1) return { error: first + ': ' + path.join('/') + ' is no folder' };
        return { path };
      }
      dir = node;
    }
    return nearestList(dir, path, what);
  }

  // The tree in a player instance's files, each file read when first opened.
  function mountTree(FS, tree, at) {
    FS.mkdirTree(at);
    const fileOps = (function () {
      const probe = FS.createFile('/tmp', 'talpa-probe', {}, true, true);
      const ops = probe.stream_ops;
      FS.unlink('/tmp/talpa-probe');
      return ops;
    })();
    const ops = Object.assign({}, fileOps, {
      open: function (stream) {
        const node = stream.node;
        if (!node.talpaLoad) return;
        const load = node.talpaLoad;
        node.talpaLoad = null;
        const bytes = load();
        if (!bytes) {
          node.talpaLoad = load;
          throw new FS.ErrnoError(EIO);
        }
        node.contents = bytes;
        node.usedBytes = bytes.length;
      },
    });
    (function walk(dir, path) {
      for (const [name, node] of dir.children) {
        const full = path + '/' + name;
        if (node.folder) {
          FS.mkdir(full);
          walk(node, full);
        } else {
          const f = FS.createFile(path, name, {}, true, true);
          f.contents = null;
          f.usedBytes = Math.max(0, node.size);
          f.talpaLoad = node.load;
          f.stream_ops = ops;
        }
      }
    })(tree, at);
  }

  // A name for the place's folder in the player's files: nothing a page's
  // path could trip on.
  function mountName(name) {
    let n = (name || '').replace(kArchiveExtensions, '').replace(/[\\/]/g, '_');
    if (!n || n === '.' || n === '..' || ['tmp', 'dev', 'proc', 'home'].includes(n)) n = 'presentation';
    return '/' + n;
  }

  // --- sound: the player's mixer (48 kHz mono), pulled a little ahead of the
  // audio device and played by a worklet that queues what it is given.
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
  const kAheadFrames = 3072;
  const kPumpMs = 16;
  const kRestAfterQuietMs = 2000;

  const kModifierBits = { Shift: 1, Control: 2, Alt: 4, AltGraph: 8, Meta: 16 };
  function modifierBits(e) {
    let bits = 0;
    for (const name in kModifierBits) if (e.getModifierState && e.getModifierState(name)) bits |= kModifierBits[name];
    return bits;
  }
  function browserKeeps(e) {
    return e.key === 'F12' || e.metaKey || (e.ctrlKey && e.shiftKey) ||
           (e.ctrlKey && ['w', 'W', 't', 'T', 'n', 'N', 'Tab'].includes(e.key));
  }

  // The keys a phone has no keyboard for, on a slim bar under the picture.
  const kBarKeys = [['Esc', 'Escape'], ['Enter', 'Enter'], ['\u2190', 'ArrowLeft'], ['\u2191', 'ArrowUp'],
                    ['\u2193', 'ArrowDown'], ['\u2192', 'ArrowRight'], ['PgUp', 'PageUp'],
                    ['PgDn', 'PageDown'], ['F1', 'F1']];

  const kStyle = `
    :host { display: block; position: relative; aspect-ratio: 4 / 3; background: #000; color: #ccc;
            font: 14px/1.4 system-ui, sans-serif; overflow: hidden; outline: none; contain: content; }
    :host(:fullscreen) { aspect-ratio: auto; }
    .stage { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; }
    canvas { image-rendering: pixelated; image-rendering: crisp-edges; outline: none; background: #000;
             touch-action: none; width: 100%; height: 100%; }
    .overlay { position: absolute; inset: 0; display: flex; flex-direction: column; gap: 0.6em;
               align-items: center; justify-content: center; background: rgba(0, 0, 0, 0.6);
               cursor: pointer; text-align: center; padding: 1em; }
    .overlay button { font: inherit; font-size: 1.3em; padding: 0.5em 1.3em; cursor: pointer;
                      color: #fff; background: #224; border: 2px solid #88c; border-radius: 6px; }
    .notice { color: #fc6; max-width: 40em; }
    [hidden] { display: none !important; }
    .keys { position: absolute; left: 0; right: 0; bottom: 0; display: flex; gap: 2px;
            justify-content: center; flex-wrap: wrap; padding: 2px; background: rgba(0, 0, 0, 0.55); }
    .keys button { font: inherit; font-size: 12px; min-width: 2.6em; padding: 0.35em 0.4em;
                   color: #ddd; background: rgba(40, 40, 60, 0.85); border: 1px solid #667;
                   border-radius: 4px; touch-action: manipulation; }
    .keys input { position: absolute; opacity: 0; width: 1px; height: 1px; left: 0; bottom: 0; }
    .visually-hidden { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0;
                       overflow: hidden; clip: rect(0 0 0 0); clip-path: inset(50%);
                       white-space: nowrap; border: 0; }
    .note { position: absolute; padding: 3px 6px; color: #fff; background: rgba(0, 0, 0, 0.7);
            font: 16px/1.2 ui-monospace, monospace; pointer-events: none; white-space: pre; }
    .tools { position: absolute; top: 2px; right: 2px; display: flex; gap: 4px; opacity: 0.25; }
    .tools:hover, .tools:focus-within { opacity: 1; }
    .tools button, .tools a { font: inherit; font-size: 12px; color: #ccc; background: #222;
                              border: 1px solid #555; border-radius: 4px; padding: 0.1em 0.6em;
                              cursor: pointer; text-decoration: none; }
  `;

  class TalpaPlayer extends HTMLElement {
    static get observedAttributes() { return ['src']; }

    constructor() {
      super();
      const shadow = this.attachShadow({ mode: 'open' });
      shadow.innerHTML = `<style>${kStyle}</style>
        <div class="stage"><canvas width="640" height="400" role="img" aria-label="TALPA presentation"></canvas></div>
        <div class="note" hidden></div>
        <div class="words visually-hidden" role="status" aria-live="polite" aria-atomic="false">
          <div class="screen-words"></div><div class="highlight"></div><div class="prompt"></div></div>
        <div class="overlay" hidden><button type="button"></button><div class="notice" hidden></div></div>
        <div class="keys" hidden></div>
        <div class="tools"><a class="printout" download="printout.txt" hidden>Printout</a>
          <button type="button" class="fullscreen" title="Full screen">\u26f6</button></div>`;
      this.stage = shadow.querySelector('.stage');
      this.canvas = shadow.querySelector('canvas');
      this.context2d = this.canvas.getContext('2d', { alpha: false });
      this.overlay = shadow.querySelector('.overlay');
      this.overlayButton = this.overlay.querySelector('button');
      this.notice = this.overlay.querySelector('.notice');
      this.keyBar = shadow.querySelector('.keys');
      this.printLink = shadow.querySelector('.printout');
      this.note = shadow.querySelector('.note');
      this.noteTimer = 0;
      this.words = shadow.querySelector('.words');
      this.run = null;
      this.place = null;  // {tree, mount, first, home, id}
      this.nextModule = null;
      this.firstFrameMs = 0;
      this.audio = { context: null, node: null, starting: null, timer: 0, written: 0, base: 0,
                     quietSince: 0, peak: 0 };
      this.gesture = false;
      this.lastCheckMs = 0;
      this.opening = 0;
      this.buildKeyBar();
      this.talpa = this.hooks();
      const shortWait = new MessageChannel();
      shortWait.port1.onmessage = () => {
        if (!this.run || !this.run.wake) return;
        if (performance.now() >= this.run.deadline) this.wakeNow();
        else shortWait.port2.postMessage(0);
      };
      this.shortWait = shortWait;
      this.addEventListeners();
    }

    connectedCallback() {
      if (!this.hasAttribute('tabindex')) this.tabIndex = 0;
      if (!this.resizeObserver) {
        this.resizeObserver = new ResizeObserver(() => this.fitCanvas());
        this.resizeObserver.observe(this);
      }
      if (this.getAttribute('src') && !this.place && !this.opening) this.openUrl(this.getAttribute('src'));
    }
    attributeChangedCallback(name, old, value) {
      if (name === 'src' && value && old !== value && this.isConnected) this.openUrl(value);
    }

    // --- opening ---
    say(text) {
      this.notice.textContent = text;
      this.notice.hidden = !text;
    }
    showOverlay(button, action, text) {
      this.overlayButton.textContent = button || '';
      this.overlayButton.hidden = !button;
      this.say(text || '');
      this.overlay.hidden = false;
      this.overlay.onclick = action ? () => action() : null;
    }
    hideOverlay() { this.overlay.hidden = true; this.overlay.onclick = null; }

    async openUrl(url) {
      const name = decodeURIComponent(new URL(url, location.href).pathname.split('/').pop() || '');
      await this.openWith(name, new URL(url, location.href).href,
                          (progress) => sourceOfUrl(url, progress));
    }
    async openFile(file) {
      await this.openWith(file.name, 'file:' + file.name + ':' + file.size, () => sourceOfFile(file));
    }
    // [{path, file}]: paths begin with the folder's own name.
    async openFiles(files, folderName) {
      await this.openWith(folderName, 'folder:' + folderName, null, treeOfFiles(files));
    }

    async openWith(name, identity, makeSource, folderTree) {
      const ticket = ++this.opening;
      this.stopRun();
      this.place = null;
      this.showOverlay('', null, 'Opening ' + name + '\u2026');
      try {
        if (!this.nextModule) this.prepareModule();
        let tree = folderTree, what = 'folder';
        if (!tree) {
          // The reader compiles while the archive comes.
          archiveReader().catch(function () {});
          const source = await makeSource((p) => {
            if (ticket === this.opening) this.say('Loading ' + name + ' (' + Math.round(p * 100) + '%)');
          });
          if (ticket !== this.opening) return;
          const archive = await openArchive(source);
          if (!archive) throw new Error(name + ': cannot be read as an archive');
          tree = treeOfArchive(archive);
          what = 'archive';
        } else {
          // A folder's files come with its name first: the place is inside it.
          const top = Array.from(tree.children.values());
          if (top.length === 1 && top[0].folder) tree = top[0];
        }
        if (ticket !== this.opening) return;
        const first = this.getAttribute('first') || '';
        const chosen = chooseFirst(tree, first, what);
        if (chosen.error) throw new Error(name + ': ' + chosen.error);
        const mount = mountName(name);
        const firstPath = mount + '/' + chosen.path.join('/');
        const home = mount + (chosen.path.length > 1 ? '/' + chosen.path.slice(0, -1).join('/') : '');
        this.place = { tree, mount, first: firstPath, home, id: identity + ':' + chosen.path.join('/') };
        if (holdsSound(tree)) soundDecoder().catch(function () {});
        this.dispatchEvent(new CustomEvent('talpa-opened', { detail: { name } }));
        if (this.hasAttribute('keys') || this.hasAttribute('autoplay')) this.startRun();
        else this.showOverlay('Click to start', () => this.startRun());
      } catch (e) {
        if (ticket === this.opening) this.showOverlay('', null, e.message);
      }
    }

    // --- one run ---
    prepareModule() {
      this.nextModule = loadScript('talpa.js').then(() => createTalpa({
        locateFile,
        page: this.makePage(),
        noInitialRun: true,
        print: function (text) { console.log(text); },
        printErr: function (text) { console.warn(text); },
      }));
    }

    playerArguments() {
      const args = ['--safe', '--printer', kPrintout, '--printer-status', 'ready'];
      if (this.hasAttribute('keys')) args.push('--keys', this.getAttribute('keys'));
      args.push('--linger', this.getAttribute('linger') || kLingerForever);
      if (this.hasAttribute('seed')) args.push('--seed', this.getAttribute('seed'));
      if (this.hasAttribute('sound-log')) args.push('--sound-log', kSoundLog);
      if (this.hasAttribute('audio-out')) args.push('--audio-out', kAudioTrack);
      return args.concat([this.place.first]);
    }

    async startRun() {
      if (!this.place) return;
      this.hideOverlay();
      if (this.gesture || !this.hasAttribute('autoplay')) this.startAudio();
      this.printLink.hidden = true;
      this.run = { module: null, backend: 0, events: [], wake: null, timer: 0, closed: false,
                   printedBytes: 0, savedResume: null, heldButtons: 0, pressedAt: 0, releaseTimer: 0,
                   audioWanted: false };
      const run = this.run;
      if (!this.nextModule) this.prepareModule();
      const module = await this.nextModule;
      this.nextModule = null;
      if (run !== this.run) return;
      run.module = module;
      const FS = module.FS;
      try {
        mountTree(FS, this.place.tree, this.place.mount);
        if (!FS.analyzePath(this.place.home).exists) FS.mkdirTree(this.place.home);
        FS.chdir('/');
        this.restoreResume(FS);
      } catch (e) {
        this.stopRun();
        this.showOverlay('', null, 'The presentation\'s files cannot be laid out: ' + (e.message || e));
        return;
      }
      try {
        module.callMain(this.playerArguments());
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) throw e;
      }
    }
    stopRun() {
      const run = this.run;
      if (!run) return;
      run.closed = true;
      clearTimeout(run.timer);
      run.wake = null;
      this.stopAudio();
      this.keyBar.hidden = true;
      this.run = null;
    }

    makePage() {
      const self = this;
      return {
        open: function (backend) { self.run.backend = backend; },
        setTitle: function (title, name) {
          self.title = title;
          if (name) self.canvas.setAttribute('aria-label', name);
        },
        words: function (what, text) { self.showWords(what, text); },
        note: function (text) { self.showNote(text); },
        present: function (bytes, width, height, shownWidth) { self.present(bytes, width, height, shownWidth); },
        nextEvent: function () { return self.nextEvent(); },
        wait: function (ms, wakeUp) {
          const run = self.run;
          self.afterEachTurn();
          run.wake = wakeUp;
          run.deadline = performance.now() + ms;
          if (ms < 4) self.shortWait.port2.postMessage(0);
          else run.timer = setTimeout(() => self.wakeNow(), ms);
          self.showKeyBarIfWaiting();
        },
        audioWake: function () { self.audioWake(); },
        decodeSound: decodeSound,
        speak: speak,
        pointerHidden: function (hidden) { self.canvas.style.cursor = hidden ? 'none' : ''; },
        displayAction: function (action) {
          if (action === 1) self.toggleFullscreen();
          if (action === 2) self.saveScreenshot();
        },
        closed: function () {
          self.run.closed = true;
          self.afterEachTurn(true);
          self.keyBar.hidden = true;
          self.showOverlay('Play again', () => self.startRun());
          setTimeout(() => self.prepareModule(), 0);
        },
      };
    }

    present(bytes, width, height, shownWidth) {
      const run = this.run;
      if (this.canvas.width !== width || this.canvas.height !== height) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      if (!run.image || run.image.width !== width || run.image.height !== height) {
        run.image = new ImageData(width, height);
      }
      run.image.data.set(bytes);
      this.context2d.putImageData(run.image, 0, 0);
      if (run.shownWidth !== shownWidth || run.shownHeight !== height) {
        run.shownWidth = shownWidth;
        run.shownHeight = height;
        this.fitCanvas();
      }
      if (!this.firstFrameMs) {
        this.firstFrameMs = performance.now();
        this.dataset.firstFrameMs = String(this.firstFrameMs);
      }
    }

    // The picture keeps the mode's shape, as large as the element allows.
    fitCanvas() {
      const run = this.run;
      if (!run || !run.shownWidth) return;
      // The key bar takes its strip under the picture, never over it.
      const bar = this.keyBar.hidden ? 0 : this.keyBar.offsetHeight;
      this.stage.style.bottom = bar + 'px';
      const availW = this.clientWidth || 640, availH = Math.max(1, (this.clientHeight || 480) - bar);
      const aspect = run.shownWidth / run.shownHeight;
      const h = Math.min(availH, availW / aspect);
      this.canvas.style.height = Math.floor(h) + 'px';
      this.canvas.style.width = Math.floor(h * aspect) + 'px';
    }

    nextEvent() {
      const run = this.run;
      const next = run.events[0];
      // A press is held a while before its release is seen: the player reads
      // the buttons when it polls, as the PC's mouse driver was read.
      if (next && next.type === 2 && (run.heldButtons & ~next.buttons)) {
        const left = run.pressedAt + kShortestPressMs - performance.now();
        if (left > 0) {
          clearTimeout(run.releaseTimer);
          run.releaseTimer = setTimeout(() => this.wakeNow(), left);
          return undefined;
        }
      }
      if (next && next.type === 2) {
        if (next.buttons & ~run.heldButtons) run.pressedAt = performance.now();
        run.heldButtons = next.buttons;
      }
      return run.events.shift();
    }
    queue(event) {
      const run = this.run;
      if (!run || run.closed) return;
      const last = run.events[run.events.length - 1];
      if (event.type === 2 && last && last.type === 2 && last.buttons === event.buttons) {
        run.events[run.events.length - 1] = event;
      } else if (run.events.length < 1024) {
        run.events.push(event);
      }
      this.wakeNow();
    }
    wakeNow() {
      const run = this.run;
      if (!run || !run.wake) return;
      const wake = run.wake;
      run.wake = null;
      clearTimeout(run.timer);
      wake();
    }
    pointerEvent(e, buttons) {
      const canvas = this.canvas;
      const rect = canvas.getBoundingClientRect();
      const x = (e.clientX - rect.left) * canvas.width / Math.max(rect.width, 1);
      const y = (e.clientY - rect.top) * canvas.height / Math.max(rect.height, 1);
      const inside = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
      return { type: 2, x: Math.min(Math.max(x, 0), canvas.width - 0.01),
               y: Math.min(Math.max(y, 0), canvas.height - 0.01), buttons: buttons & 7, inside };
    }
    key(key, code, modifiers) {
      this.queue({ type: 1, key, code, modifiers: modifiers || 0 });
    }

    // --- touch: the key bar while the player waits for keys on a touch screen ---
    buildKeyBar() {
      for (const [label, key] of kBarKeys) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.addEventListener('pointerdown', (e) => { e.preventDefault(); e.stopPropagation(); });
        b.addEventListener('click', (e) => {
          e.stopPropagation();
          this.noteGesture();
          this.key(key, key);
        });
        this.keyBar.appendChild(b);
      }
      const type = document.createElement('button');
      type.type = 'button';
      type.textContent = 'abc';
      type.title = 'Letters and digits';
      const input = document.createElement('input');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('aria-label', 'Type');
      type.addEventListener('click', (e) => { e.stopPropagation(); input.focus(); });
      // The phone's keyboard types into the hidden field; each character goes on as its key.
      input.addEventListener('input', () => {
        for (const c of input.value) this.key(c, c.length === 1 && /[a-z]/i.test(c) ? 'Key' + c.toUpperCase() : '');
        input.value = '';
      });
      input.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' || e.key === 'Backspace') { e.preventDefault(); e.stopPropagation(); this.key(e.key, e.key); }
      });
      this.keyBar.append(type, input);
    }
    showKeyBarIfWaiting() {
      if (!this.touched || !this.run || this.run.closed) return;
      const idle = this.run.module && this.run.backend && this.run.module._talpa_web_idle(this.run.backend);
      if (idle && this.keyBar.hidden) {
        this.keyBar.hidden = false;
        this.fitCanvas();
      }
    }

    addEventListeners() {
      this.addEventListener('keydown', (e) => this.onKey(e));
      const canvas = this.canvas;
      let swipe = null;
      canvas.addEventListener('pointerdown', (e) => {
        if (!this.run || this.run.closed) return;
        this.noteGesture();
        if (e.pointerType === 'touch') {
          this.touched = true;
          swipe = { id: e.pointerId, y: e.clientY, moved: false, start: e };
          this.queue(this.pointerEvent(e, 0));
          canvas.setPointerCapture(e.pointerId);
          return;
        }
        canvas.setPointerCapture(e.pointerId);
        this.focus({ preventScroll: true });
        this.queue(this.pointerEvent(e, e.buttons));
      });
      canvas.addEventListener('pointermove', (e) => {
        if (!this.run || this.run.closed) return;
        if (e.pointerType === 'touch') {
          // A drag of a finger scrolls as the wheel does (Live Text's page);
          // a tap stays a click.
          if (!swipe || swipe.id !== e.pointerId) return;
          const dy = e.clientY - swipe.y;
          const step = Math.max(16, canvas.getBoundingClientRect().height / 12);
          if (Math.abs(dy) >= step) {
            swipe.moved = true;
            swipe.y = e.clientY;
            this.queue({ type: 4, notches: dy < 0 ? -1 : 1 });
          }
          return;
        }
        this.queue(this.pointerEvent(e, e.buttons));
      });
      const up = (e) => {
        if (!this.run || this.run.closed) return;
        if (e.pointerType === 'touch') {
          if (swipe && swipe.id === e.pointerId && !swipe.moved) {
            this.queue(this.pointerEvent(swipe.start, 1));
            this.queue(this.pointerEvent(swipe.start, 0));
          }
          swipe = null;
          return;
        }
        this.queue(this.pointerEvent(e, e.buttons));
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', (e) => { swipe = null; up(e); });
      canvas.addEventListener('contextmenu', (e) => e.preventDefault());
      canvas.addEventListener('wheel', (e) => {
        if (!this.run || this.run.closed || !e.deltaY) return;
        e.preventDefault();
        this.queue({ type: 4, notches: e.deltaY < 0 ? 1 : -1 });
      }, { passive: false });
      this.shadowRoot.querySelector('.fullscreen').addEventListener('click', (e) => {
        e.stopPropagation();
        this.toggleFullscreen();
      });
      this.addEventListener('pointerdown', () => this.noteGesture());
      document.addEventListener('fullscreenchange', () => this.fitCanvas());
      window.addEventListener('pagehide', () => { if (this.run && this.run.module) this.afterEachTurn(true); });
    }
    onKey(e) {
      if (!this.overlay.hidden) {
        if ((e.key === 'Enter' || e.key === ' ') && this.overlay.onclick) {
          e.preventDefault();
          this.overlay.onclick();
        }
        return;
      }
      if (!this.run || this.run.closed || browserKeeps(e)) return;
      if (e.composedPath()[0] && e.composedPath()[0].tagName === 'INPUT') return;
      e.preventDefault();
      this.noteGesture();
      this.key(e.key, e.code, modifierBits(e));
    }
    // A click or a key on this player: sound may start now.
    noteGesture() {
      this.gesture = true;
      TalpaPlayer.current = this;
      this.startAudio();
    }

    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (this.requestFullscreen) this.requestFullscreen().catch(function () {});
    }
    saveScreenshot() {
      const self = this;
      this.canvas.toBlob(function (blob) {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = 'talpa-screenshot.png';
        a.click();
        self.showNote('Screenshot saved: ' + a.download);
      });
    }

    // The live region holds the screen's words, then the highlighted item and
    // the waiting prompt as parts of their own: with aria-atomic off, a screen
    // reader reads only the part that changed.
    showWords(what, text) {
      const part = this.words.querySelector(['.screen-words', '.highlight', '.prompt'][what]);
      if (!part) return;
      if (what === 0) {
        this.words.querySelector('.highlight').textContent = '';
        this.words.querySelector('.prompt').textContent = '';
      }
      part.replaceChildren(...text.split('\n').filter(Boolean).map(function (line) {
        const d = document.createElement('div');
        d.textContent = line;
        return d;
      }));
    }

    // Over the picture's corner, as the window's note; never in the frame.
    showNote(text) {
      this.note.textContent = text;
      this.note.style.left = this.canvas.offsetLeft + 8 + 'px';
      this.note.style.top = this.canvas.offsetTop + 8 + 'px';
      this.note.hidden = false;
      clearTimeout(this.noteTimer);
      this.noteTimer = setTimeout(() => { this.note.hidden = true; }, kNoteMs);
    }

    // --- sound ---
    startAudio() {
      const audio = this.audio;
      if (audio.starting) {
        if (audio.context && audio.context.state === 'suspended' && audio.timer) audio.context.resume();
        return audio.starting;
      }
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return Promise.resolve();
      audio.context = new AudioContextClass({ sampleRate: kMixRate, latencyHint: 'interactive' });
      const url = URL.createObjectURL(new Blob([kWorklet], { type: 'text/javascript' }));
      audio.starting = audio.context.audioWorklet.addModule(url).then(() => {
        audio.node = new AudioWorkletNode(audio.context, 'talpa-output', { outputChannelCount: [1] });
        audio.node.connect(audio.context.destination);
        if (this.run && this.run.audioWanted) this.audioWake();
      }).catch(function (e) { console.warn('talpa: no sound: ' + e.message); });
      if (audio.context.state === 'suspended') audio.context.resume();
      return audio.starting;
    }
    audioWake() {
      const audio = this.audio;
      if (this.run) this.run.audioWanted = true;
      if (!audio.node || audio.timer) return;
      if (audio.context.state === 'suspended') audio.context.resume();
      audio.written = 0;
      audio.base = audio.context.currentTime * kMixRate;
      audio.quietSince = 0;
      audio.timer = setInterval(() => this.pumpAudio(), kPumpMs);
      this.pumpAudio();
    }
    stopAudio() {
      const audio = this.audio;
      clearInterval(audio.timer);
      audio.timer = 0;
      if (audio.context && audio.context.state === 'running') audio.context.suspend();
    }
    pumpAudio() {
      const audio = this.audio, run = this.run;
      if (!run || !run.backend || run.closed || !audio.node) { this.stopAudio(); return; }
      const m = run.module;
      const played = audio.context.currentTime * kMixRate - audio.base;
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
        this.stopAudio();
      }
    }

    // --- what a run leaves: the resume file (kept per presentation) and printouts ---
    storageKey() { return 'talpa:player:' + this.place.id + ':resume'; }
    afterEachTurn(force) {
      const now = performance.now();
      if (!force && now - this.lastCheckMs < 500) return;
      this.lastCheckMs = now;
      this.saveResume();
      this.offerPrintout();
    }
    resumePath(FS) {
      const home = this.place.home;
      const names = FS.analyzePath(home).exists ? FS.readdir(home) : [];
      const found = names.find(function (n) { return n.toLowerCase() === 'resume'; });
      return home + '/' + (found || 'resume');
    }
    saveResume() {
      const run = this.run;
      try {
        const FS = run.module.FS;
        const path = this.resumePath(FS);
        const info = FS.analyzePath(path);
        if (!info.exists || info.object.talpaLoad) return;
        const text = FS.readFile(path, { encoding: 'binary' });
        const value = Array.from(text, function (b) { return String.fromCharCode(b); }).join('');
        if (value !== run.savedResume) {
          localStorage.setItem(this.storageKey(), value);
          run.savedResume = value;
        }
      } catch (e) { /* no storage: the run goes on without */ }
    }
    restoreResume(FS) {
      let value = null;
      try { value = localStorage.getItem(this.storageKey()); } catch (e) { return; }
      if (value === null) return;
      const bytes = Uint8Array.from(value, function (c) { return c.charCodeAt(0); });
      const path = this.resumePath(FS);
      if (FS.analyzePath(path).exists) FS.unlink(path);
      FS.writeFile(path, bytes);
      this.run.savedResume = value;
    }
    offerPrintout() {
      const FS = this.run.module.FS;
      const info = FS.analyzePath(kPrintout);
      if (!info.exists || info.object.usedBytes === this.run.printedBytes) return;
      this.run.printedBytes = info.object.usedBytes;
      if (this.printLink.href) URL.revokeObjectURL(this.printLink.href);
      this.printLink.href = URL.createObjectURL(new Blob([FS.readFile(kPrintout)], { type: 'text/plain' }));
      this.printLink.hidden = false;
    }

    // --- the test hooks, on the element and (for the first) on window.talpa ---
    hooks() {
      const self = this;
      const live = function () { const r = self.run; return r && r.backend && !r.closed ? r : null; };
      return {
        frame: function () {
          const run = live();
          if (!run) return null;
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
        idle: function () { const run = live(); return !!(run && run.module._talpa_web_idle(run.backend)); },
        ended: function () { return !!(self.run && self.run.closed); },
        soundLog: function () {
          if (!self.run || !self.run.module) return '';
          const FS = self.run.module.FS;
          return FS.analyzePath(kSoundLog).exists ? FS.readFile(kSoundLog, { encoding: 'utf8' }) : '';
        },
        firstFrameMs: function () { return self.firstFrameMs; },
        audioState: function () { return self.audio.context ? self.audio.context.state : 'none'; },
        audioPeak: function () { return self.audio.peak; },
        audioTrack: function () {
          if (!self.run || !self.run.module) return null;
          const FS = self.run.module.FS;
          return FS.analyzePath(kAudioTrack).exists ? FS.readFile(kAudioTrack) : null;
        },
        memoryBytes: function () { return self.run && self.run.module ? self.run.module.HEAPU8.length : 0; },
      };
    }
    frame() { return this.talpa.frame(); }
    idle() { return this.talpa.idle(); }
    ended() { return this.talpa.ended(); }
  }
  TalpaPlayer.current = null;

  // Keys typed with no player focused go to the one last used (or the only one).
  window.addEventListener('keydown', function (e) {
    const active = document.activeElement;
    if (active && active !== document.body && active !== document.documentElement) return;
    const all = document.querySelectorAll('talpa-player');
    const target = TalpaPlayer.current && TalpaPlayer.current.isConnected ? TalpaPlayer.current
                                                                          : all.length === 1 ? all[0] : null;
    if (target) target.onKey(e);
  });

  window.customElements.define('talpa-player', TalpaPlayer);
  if (!window.talpa) {
    Object.defineProperty(window, 'talpa', {
      configurable: true,
      get: function () {
        const first = document.querySelector('talpa-player');
        return first ? first.talpa : undefined;
      },
    });
  }
})();
