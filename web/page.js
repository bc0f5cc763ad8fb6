// The page around the game: layout, the loading bar, messages, the offline cache. No inline
// script or handler anywhere, so the page runs under script-src 'self' 'wasm-unsafe-eval'.
(function () {
  'use strict';
  // Written by scripts/web at build time: the byte sizes of the downloads the bar counts.
  var SIZES = { wasm: 0, data: 0 };  // @GLIMMER_SIZES@

  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var bar = document.querySelector('#bar > div');
  var statusLine = document.getElementById('status');
  var note = document.getElementById('note');
  var turn = document.getElementById('turn');
  var stopped = false;
  var lastLines = [];  // the game's last stderr lines: why it stopped, when it does

  function fail(text) {
    if (stopped) return;
    stopped = true;
    cover.style.display = '';
    document.body.classList.add('failed');
    statusLine.textContent = text;
  }
  function showNote(text, seconds) {
    note.textContent = text;
    note.style.display = 'block';
    if (seconds) setTimeout(function () { note.style.display = 'none'; }, seconds * 1000);
  }
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // Portrait: the canvas fills a phone's screen inside the notch and the home bar; a wider window
  // gets a 3:4 column in the middle. The safe-area insets come from CSS (env(), see #safe).
  var safe = document.getElementById('safe');
  function layout() {
    var inset = getComputedStyle(safe);
    var top = parseFloat(inset.paddingTop) || 0, bottom = parseFloat(inset.paddingBottom) || 0;
    var left = parseFloat(inset.paddingLeft) || 0, right = parseFloat(inset.paddingRight) || 0;
    var vw = window.innerWidth - left - right, vh = window.innerHeight - top - bottom;
    var w = Math.min(vw, Math.round(vh * 0.75)), h = vh;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.round(left + (vw - w) / 2) + 'px';
    canvas.style.top = Math.round(top) + 'px';
  }
  layout();
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // A phone held sideways shows the "turn your phone" card (CSS) and pauses the game.
  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px)');
  function sidewaysChanged() {
    turn.setAttribute('aria-hidden', sideways.matches ? 'false' : 'true');
    if (window.Module && Module.glimmerRunning) Module._glimmer_page_sideways(sideways.matches ? 1 : 0);
  }
  if (sideways.addEventListener) sideways.addEventListener('change', sidewaysChanged);
  else sideways.addListener(sidewaysChanged);

  var probe = document.createElement('canvas');
  var hasWebGL = !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
  if (!hasWebGL) {
    fail('This browser cannot draw the game: WebGL is switched off or not available.');
    return;
  }
  if (!(window.AudioContext || window.webkitAudioContext)) showNote('No sound in this browser: the game plays silent.', 6);

  // One bar for the whole start: the two downloads by their bytes, then the preparation of the
  // pictures and sounds, which takes about as long as the downloads on a fast link.
  var progress = { wasm: 0, data: 0, prepared: 0 };
  var kDownloadShare = 0.6;
  function showProgress() {
    var total = SIZES.wasm + SIZES.data;
    var downloaded = total ? Math.min(1, (progress.wasm + progress.data) / total) : 0;
    var share = kDownloadShare * downloaded + (1 - kDownloadShare) * progress.prepared;
    bar.style.width = Math.round(100 * share) + '%';
    bar.parentNode.setAttribute('aria-valuenow', String(Math.round(100 * share)));
  }

  // The wasm is fetched here rather than by the module, so that its bytes count on the bar; it is
  // still compiled while it streams in.
  function instantiateWasm(imports, receive) {
    fetch('glimmerloom.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('glimmerloom.wasm: HTTP ' + response.status);
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (chunk) {
            if (chunk.done) return controller.close();
            progress.wasm += chunk.value.byteLength;
            showProgress();
            controller.enqueue(chunk.value);
          });
        },
      });
      return WebAssembly.instantiateStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (e) {
      fail('The game could not be loaded: ' + (e && e.message ? e.message : e));
    });
    return {};
  }

  function logLine(text) {
    lastLines.push(text);
    if (lastLines.length > 4) lastLines.shift();
    // The game's log: "error: " and "warning: " lines are what they say, the rest is information.
    if (/^error: /.test(text)) console.error(text);
    else if (/^warning: /.test(text)) console.warn(text);
    else console.info(text);
    if (/no audio device/.test(text)) showNote('No sound: the browser gave the game no audio output.', 6);
  }

  var Module = window.Module = {
    canvas: canvas,
    print: function (text) { console.info(text); },
    printErr: logLine,
    instantiateWasm: instantiateWasm,
    setStatus: function (text) {
      // Emscripten reports "Downloading data... (done/total)" while it fetches the .data file.
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        progress.data = Number(m[1]);
        if (!SIZES.data) SIZES.data = Number(m[2]);
        showProgress();
        statusLine.textContent = 'Loading…';
      }
    },
    monitorRunDependencies: function (left) { if (!left && !stopped) statusLine.textContent = 'Preparing the gems…'; },
    onAbort: function (what) { fail('The game stopped: ' + what); },
    glimmerPreparing: function (done, total) {
      progress.wasm = SIZES.wasm;
      progress.data = SIZES.data;
      progress.prepared = done / Math.max(1, total);
      showProgress();
      statusLine.textContent = 'Preparing the gems…';
    },
    glimmerStarted: function () {
      Module.glimmerRunning = true;
      cover.style.display = 'none';
      canvas.focus();
      window.dispatchEvent(new Event('resize'));
      if (sideways.matches) Module._glimmer_page_sideways(1);
      var notes = Module.glimmerAddressNotes || [];
      if (notes.length) showNote('Address: ' + notes.join('; '), 8);
      registerOfflineCache();
      // The browser's back goes to the game first (it closes an ad or a dialog); only from the
      // menu with nothing open does it leave the page. A guard entry in the history catches it.
      history.pushState({ glimmerloom: true }, '');
      window.addEventListener('popstate', function () {
        if (Module.glimmerRunning && Module._glimmer_back()) history.pushState({ glimmerloom: true }, '');
        else history.back();
      });
    },
    glimmerEnded: function (code) {
      Module.glimmerRunning = false;
      if (code === 0) fail('The game has ended. Reload the page to play again.');
      else fail('The game could not go on (code ' + code + ')' + (lastLines.length ? ': ' + lastLines[lastLines.length - 1] : '; the browser console says why.'));
    },
  };
  window.addEventListener('error', function (e) {
    fail((Module.glimmerRunning ? 'The game stopped: ' : 'Loading failed: ') + (e.message || 'an error in the page'));
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (!Module.glimmerRunning) fail('Loading failed: ' + (e.reason && e.reason.message ? e.reason.message : e.reason));
  });
  // Browsers keep sound off until a touch or a key; the game's sound starts with the first one.
  ['touchstart', 'mousedown', 'keydown'].forEach(function (kind) {
    window.addEventListener(kind, function () { canvas.focus(); }, { passive: true });
  });

  // After the first start, the page's files are kept by version for the next visit and for
  // playing without a network (sw.js). Only over https or on this machine, as browsers require.
  function registerOfflineCache() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.info('No offline copy: ' + (e && e.message ? e.message : e));
    });
  }

  var script = document.createElement('script');
  script.src = 'glimmerloom.js';
  script.onerror = function () { fail('glimmerloom.js could not be loaded: build it with scripts/web.'); };
  document.body.appendChild(script);
})();
