// The browser backend's way into the page (src/platform/web/web_backend.cpp).
// Everything here hands over to Module.page, the page object of talpa-page.js.
mergeInto(LibraryManager.library, {
  talpa_js_open: function(backend, title) {
    Module.page.open(backend, UTF8ToString(title));
  },
  talpa_js_set_title: function(title, name) {
    Module.page.setTitle(UTF8ToString(title), UTF8ToString(name));
  },
  talpa_js_present: function(rgba, width, height, shownWidth) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.page.present(bytes, width, height, shownWidth);
  },
  talpa_js_next_event: function(fields, key, keySize, code, codeSize) {
    var e = Module.page.nextEvent();
    if (!e) return 0;
    var f = fields >> 2;
    if (e.type === 1) {
      HEAP32[f] = e.modifiers;
      stringToUTF8(e.key, key, keySize);
      stringToUTF8(e.code, code, codeSize);
    } else if (e.type === 2) {
      HEAP32[f] = Math.round(e.x * 256);
      HEAP32[f + 1] = Math.round(e.y * 256);
      HEAP32[f + 2] = e.buttons;
      HEAP32[f + 3] = e.inside ? 1 : 0;
    } else if (e.type === 4) {
      HEAP32[f] = e.notches;
    }
    return e.type;
  },
  talpa_js_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.wait(ms, wakeUp);
    });
  },
  // A sound file the page did not bring decoded: the page's sound decoder
  // (fetched on first use) answers with it packed, or with nothing.
  talpa_js_decode_sound__deps: ['malloc'],
  talpa_js_decode_sound: function(bytes, length, outLength) {
    return Asyncify.handleSleep(function(wakeUp) {
      HEAP32[outLength >> 2] = 0;
      var decode = Module.page.decodeSound;
      if (!decode) { wakeUp(0); return; }
      decode(HEAPU8.slice(bytes, bytes + length)).then(function(packed) {
        if (!packed || !packed.length) { wakeUp(0); return; }
        var at = _malloc(packed.length);
        if (!at) { wakeUp(0); return; }
        HEAPU8.set(packed, at);
        HEAP32[outLength >> 2] = packed.length;
        wakeUp(at);
      }, function() { wakeUp(0); });
    });
  },
  // A sentence the page did not bring spoken: the page's speech (fetched on
  // first use) answers with it packed, or with nothing.
  talpa_js_speak__deps: ['malloc'],
  talpa_js_speak: function(text, voice, outLength) {
    return Asyncify.handleSleep(function(wakeUp) {
      HEAP32[outLength >> 2] = 0;
      var speak = Module.page.speak;
      if (!speak) { wakeUp(0); return; }
      speak(UTF8ToString(text), UTF8ToString(voice)).then(function(packed) {
        if (!packed || !packed.length) { wakeUp(0); return; }
        var at = _malloc(packed.length);
        if (!at) { wakeUp(0); return; }
        HEAPU8.set(packed, at);
        HEAP32[outLength >> 2] = packed.length;
        wakeUp(at);
      }, function() { wakeUp(0); });
    });
  },
  talpa_js_audio_wake: function() {
    Module.page.audioWake();
  },
  talpa_js_pointer_hidden: function(hidden) {
    Module.page.pointerHidden(hidden !== 0);
  },
  talpa_js_display_action: function(action) {
    Module.page.displayAction(action);
  },
  talpa_js_words: function(what, text) {
    Module.page.words(what, UTF8ToString(text));
  },
  talpa_js_note: function(text) {
    Module.page.note(UTF8ToString(text));
  },
  talpa_js_close: function() {
    Module.page.closed();
  },
});
