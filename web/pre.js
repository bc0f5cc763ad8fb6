// Runs inside the game's module before main(): command-line arguments from the page address,
// and the data folder kept in the browser's IndexedDB.
(function () {
  // ?scene=BlockPuzzleScene&seed=3&mute becomes --scene BlockPuzzleScene --seed 3 --mute.
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module['arguments'] = (Module['arguments'] || []).concat(args);

  var dataDir = '/data';
  var syncing = false, again = false;
  Module.glimmerStorage = { flushes: 0, error: null };
  // Copies the data folder to IndexedDB; a call while one runs is folded into one more run.
  Module.glimmerFlushStorage = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.glimmerStorage.flushes++;
      if (err) {
        Module.glimmerStorage.error = String(err);
        console.warn('Saving to browser storage failed: ' + err);
      }
      if (again) { again = false; Module.glimmerFlushStorage(); }
    });
  };
  Module.glimmerStorageIdle = function () { return !syncing && !again; };

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    ENV.GLIMMERLOOM_DATA_DIR = dataDir;
    FS.mkdir(dataDir);
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      Module.glimmerStorage.error = String(e);
      console.warn('No browser storage: progress lasts until the page closes (' + e + ')');
      return;
    }
    addRunDependency('glimmer-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        // Private windows may refuse IndexedDB: play on, keeping progress for this visit only.
        Module.glimmerStorage.error = String(err);
        console.warn('Browser storage could not be read: ' + err);
      }
      removeRunDependency('glimmer-storage');
    });
  }]);

  // Leaving the page writes once more; IndexedDB usually completes it even as the tab closes.
  window.addEventListener('pagehide', function () { if (Module.glimmerStorage) Module.glimmerFlushStorage(); });

  if (!Module.glimmerPreparing) Module.glimmerPreparing = function () {};
  if (!Module.glimmerStarted) Module.glimmerStarted = function () {};
  if (!Module.glimmerEnded) Module.glimmerEnded = function () {};
})();
