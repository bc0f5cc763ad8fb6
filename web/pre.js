// Runs inside the game's module before main(): command-line arguments from the page address,
// and the data folder kept in the browser's IndexedDB.
(function () {
  // A shared link carries whatever its sharer's site added (utm_source, fbclid, ...): only these
  // keys reach the game, each checked here, so no address can stop it before it starts.
  //   ?scene=BlockPuzzleScene&seed=3&mute&dev   runs --scene BlockPuzzleScene --seed 3 --mute --dev
  //   ?replay=GLR1-...                          watches a shared game (--replay)
  var notes = [];
  var query = new URLSearchParams(window.location.search);
  function last(key) {
    var all = query.getAll(key);
    return all.length ? all[all.length - 1] : null;
  }
  function flag(key) {
    var value = last(key);
    if (value === null) return false;
    if (/^(|1|on|yes|true)$/i.test(value)) return true;
    if (!/^(0|off|no|false)$/i.test(value)) notes.push(key + '=' + value + ' is not on or off: ignored');
    return false;
  }
  var args = [];
  var scene = last('scene');
  if (scene !== null) {
    // The game itself names the scenes it knows when this one is not among them.
    if (/^[A-Za-z]{1,64}$/.test(scene)) args.push('--scene', scene);
    else notes.push('scene=' + scene + ' is no scene name: ignored');
  }
  var seed = last('seed');
  if (seed !== null) {
    if (/^\d{1,20}$/.test(seed) && BigInt(seed) < (BigInt(1) << BigInt(64))) args.push('--seed', seed);
    else notes.push('seed=' + seed + ' is not a whole number below 2^64: ignored');
  }
  var replay = last('replay');
  if (replay !== null) {
    // The game itself says what is wrong with a code of the right shape (damaged, other rules).
    if (/^GLR1-[A-Za-z0-9_-]{1,200000}$/.test(replay)) args.push('--replay', replay);
    else notes.push('replay=' + replay.slice(0, 40) + ' is not a replay code: ignored');
  }
  if (flag('mute')) args.push('--mute');
  if (flag('dev')) args.push('--dev');
  Module['arguments'] = (Module['arguments'] || []).concat(args);
  Module.glimmerAddressNotes = notes;

  var dataDir = '/data';
  var syncing = false, again = false, leaving = false;
  var stored = [];  // the files storage held after the last completed write
  Module.glimmerStorage = { flushes: 0, error: null };
  function noteStored() {
    IDBFS.getLocalSet(FS.lookupPath(dataDir).node.mount, function (err, local) {
      if (!err) stored = Object.keys(local.entries);
    });
  }
  // Copies the data folder to IndexedDB; a call while one runs is folded into one more run.
  Module.glimmerFlushStorage = function () {
    if (leaving) return writeNow();
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.glimmerStorage.flushes++;
      if (err) {
        Module.glimmerStorage.error = String(err);
        console.warn('Saving to browser storage failed: ' + err);
      } else {
        noteStored();
      }
      if (again) { again = false; Module.glimmerFlushStorage(); }
    });
  };
  // A page being left runs no more callbacks, so FS.syncfs, which first reads what storage holds,
  // would never get to write. This puts the whole folder in one transaction started right here
  // and commits it at once: the browser completes that even as the page goes.
  function writeNow() {
    var mount = FS.lookupPath(dataDir).node.mount;
    var db = IDBFS.dbs[mount.mountpoint];
    if (!db) return;
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return;
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(local.entries).forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (e, entry) { if (!e) store.put(entry, path); });
        });
        stored.forEach(function (path) { if (!(path in local.entries)) store.delete(path); });
        transaction.oncomplete = function () {
          stored = Object.keys(local.entries);
          Module.glimmerStorage.flushes++;
        };
        if (transaction.commit) transaction.commit();
      } catch (e) {
        Module.glimmerStorage.error = String(e);
      }
    });
  }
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
      } else {
        noteStored();
      }
      removeRunDependency('glimmer-storage');
    });
  }]);

  // Leaving the page (reload, closed tab, another site) fires pagehide before the visibility
  // change: the game saves in it, then the folder goes to IndexedDB, which completes the write
  // even as the tab closes. A page kept for the back button comes back with pageshow.
  window.addEventListener('pagehide', function () {
    leaving = true;
    if (Module.glimmerRunning) Module._glimmer_page_leaving(1);
    else if (Module.glimmerStorage) Module.glimmerFlushStorage();
  });
  window.addEventListener('pageshow', function (e) {
    if (!e.persisted || !leaving) return;
    leaving = false;
    if (Module.glimmerRunning) Module._glimmer_page_leaving(0);
  });

  // main() returned early (a start-up failure before the frame loop): the page says so.
  Module['postRun'] = (Module['postRun'] || []).concat([function () {
    if (EXITSTATUS) Module.glimmerEnded(EXITSTATUS);
  }]);

  if (!Module.glimmerPreparing) Module.glimmerPreparing = function () {};
  if (!Module.glimmerStarted) Module.glimmerStarted = function () {};
  if (!Module.glimmerEnded) Module.glimmerEnded = function () {};
})();
