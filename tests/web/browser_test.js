// Plays the browser build in headless Chromium, as a phone would: touches on the canvas, the
// game's state read from the page (the same JSON as --state), saves kept in IndexedDB across
// reloads. Screenshots go to OUT for a person to look at.
//   node tests/web/browser_test.js BUILD_DIR OUT [DESKTOP]
// DESKTOP holds the desktop's screenshots at 375 x 812 to compare with: menu.png (seed 1) and
// block.png (the block puzzle's start, seed 3).
// Needs puppeteer-core (scripts/web installs it) and Debian's chromium. Ends "N passed, N failed".
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const [buildDir, outDir, desktopDir] = process.argv.slice(2);
if (!buildDir || !outDir) {
  console.error('usage: browser_test.js BUILD_DIR OUT [DESKTOP]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// Nothing may hang the test suite: each check has a limit, and so has the whole run, after which
// it reports what it has and exits (scripts/web has a backstop beyond that).
const CHECK_SECONDS = 120;
const RUN_SECONDS = Number(process.env.GLIMMER_WEB_TEST_SECONDS) || 480;
let passed = 0, failed = 0;
const watchdog = setTimeout(() => {
  console.log(`FAIL the browser test ran over ${RUN_SECONDS} s`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, RUN_SECONDS * 1000);
// GLIMMER_WEB_TEST_ONLY=REGEX runs only the checks whose names match (while working on one).
const only = process.env.GLIMMER_WEB_TEST_ONLY ? new RegExp(process.env.GLIMMER_WEB_TEST_ONLY) : null;
async function check(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  let timer;
  try {
    const limit = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no result within ${CHECK_SECONDS} s`)), CHECK_SECONDS * 1000);
    });
    const note = await Promise.race([body(), limit]);
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s${note ? '; ' + note : ''})`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
  } finally {
    clearTimeout(timer);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's view of the game.
async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._glimmer_state_json())));
}
async function waitForState(page, what, predicate, seconds = 20) {
  const until = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (predicate(last)) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, +(process.env.GLIMMER_WEB_STATE_CHARS || 400))}`);
}
async function open(page, query = '') {
  await page.goto(`${base}/${query}`);
  await page.waitForFunction(() => window.Module && Module.glimmerRunning, { timeout: 30000 });
  return state(page);
}
async function storageIdle(page) {
  await page.waitForFunction(() => Module.glimmerStorageIdle(), { timeout: 10000 });
  const error = await page.evaluate(() => Module.glimmerStorage.error);
  expect(!error, `browser storage: ${error}`);
}
// Puts a file in the browser's storage for the next load, written straight into the IndexedDB
// store the game's folder lives in, with no game running: leaving the page, a game would save
// its own copy over it. With `clear` every other file goes: a first visit.
async function storeFile(page, file, text, { clear = false } = {}) {
  await page.goto(`${base}/manifest.webmanifest`);  // a page of the game's origin without the game
  const error = await page.evaluate((f, t, c) => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(`open: ${open.error}`);
    open.onsuccess = () => {
      const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      if (c) store.clear();
      store.put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(t) }, f);
      transaction.oncomplete = () => { open.result.close(); resolve(null); };
      transaction.onerror = () => resolve(`write: ${transaction.error}`);
    };
  }), file, text, clear);
  expect(!error, `browser storage: ${error}`);
}
async function readFile(page, file) {
  return page.evaluate((f) => {
    try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
  }, file);
}

// Window pixels of the game (origin top-left) to CSS pixels of the page.
async function toPage(page, [x, y]) {
  const r = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height, w: Module.canvas.width, h: Module.canvas.height };
  });
  return { x: r.left + (x * r.width) / r.w, y: r.top + (y * r.height) / r.h };
}
async function tap(page, at) {
  const p = await toPage(page, at);
  const finger = await page.touchscreen.touchStart(p.x, p.y);
  await sleep(50);
  await finger.end();
}
async function tapButton(page, name) {
  const s = await state(page);
  const b = s.buttons.find((x) => x.name === name);
  expect(b, `no button ${name} in ${s.buttons.map((x) => x.name).join(', ')}`);
  await tap(page, [b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2]);
}
async function drag(page, from, to, steps = 8) {
  const a = await toPage(page, from), b = await toPage(page, to);
  // Its own touch, moved and lifted by its handle: whatever another check left down stays out.
  const finger = await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; i++) {
    await sleep(30);
    await finger.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
  }
  await sleep(60);
  await finger.end();
}
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Classic board helpers: cells[y][x] with y = 0 at the bottom.
function groupCells(cells, x, y) {
  const kind = cells[y][x], seen = new Set([`${x},${y}`]), todo = [[x, y]];
  while (todo.length) {
    const [a, b] = todo.pop();
    for (const [dx, dy] of [[0, 1], [1, 0], [0, -1], [-1, 0]]) {
      const nx = a + dx, ny = b + dy;
      if (ny < 0 || ny >= cells.length || nx < 0 || nx >= cells[0].length) continue;
      if (seen.has(`${nx},${ny}`) || cells[ny][nx] !== kind) continue;
      seen.add(`${nx},${ny}`);
      todo.push([nx, ny]);
    }
  }
  return seen;
}
const groupAt = (cells, x, y) => groupCells(cells, x, y).size;
// The board after a removal: gems fall in every column, then empty columns close to the left.
function removeGroup(cells, group) {
  const h = cells.length, w = cells[0].length;
  const columns = [];
  for (let x = 0; x < w; x++) {
    const col = [];
    for (let y = 0; y < h; y++) if (cells[y][x] !== null && !group.has(`${x},${y}`)) col.push(cells[y][x]);
    if (col.length) columns.push(col);
  }
  const out = Array.from({ length: h }, () => Array(w).fill(null));
  columns.forEach((col, x) => col.forEach((kind, y) => { out[y][x] = kind; }));
  return out;
}
function largestGroup(cells) {
  let best = null;
  cells.forEach((row, y) => row.forEach((kind, x) => {
    if (kind === null) return;
    const n = groupAt(cells, x, y);
    if (n >= 2 && (!best || n > best.n)) best = { x, y, n };
  }));
  return best;
}
function cellPixel(board, x, y) {
  return [board.originScreen[0] + x * board.cellScreen, board.originScreen[1] - y * board.cellScreen];
}
const waiting = (s) => s.classic && s.classic.state === 'WaitingForUser';

// Compares two PNGs in the page: the share of pixels whose channels differ by more than 40.
async function differingShare(page, pngA, pngB, width, height) {
  return page.evaluate(async (a, b, w, h) => {
    async function pixels(data) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    }
    const pa = await pixels(a), pb = await pixels(b);
    let differing = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 40) differing++;
    }
    return differing / (w * h);
  }, pngA.toString('base64'), pngB.toString('base64'), width, height);
}

// The page's screenshot OUT/NAME against the desktop's DESKTOP/NAME.
async function looksLikeDesktop(page, name) {
  const desktop = desktopDir && path.join(desktopDir, name);
  if (!desktop || !fs.existsSync(desktop)) throw new Error(`no desktop screenshot ${name}`);
  const share = await differingShare(page, fs.readFileSync(path.join(outDir, name)), fs.readFileSync(desktop), 375, 812);
  expect(share < 0.03, `${(share * 100).toFixed(1)} % of the pixels differ`);
  return `${(share * 100).toFixed(2)} % of the pixels differ`;
}

// A spot on the block board where `piece` fits whatever way the rows run: its whole box, and the
// box mirrored upwards, are empty. The cell for the piece's top-left matrix cell, or null.
function freeSpot(board, piece) {
  const rows = piece.matrix.length, columns = piece.matrix[0].length;
  const empty = (r, c) => r >= 0 && c >= 0 && r < board.rows && c < board.columns && board.values[r][c] === 0;
  for (let r = 0; r < board.rows; r++) {
    for (let c = 0; c + columns <= board.columns; c++) {
      let fits = true;
      for (let dr = -rows + 1; dr < rows && fits; dr++) for (let dc = 0; dc < columns && fits; dc++) fits = empty(r + dr, c + dc);
      if (fits) return [r, c];
    }
  }
  return null;
}
async function placePiece(page) {
  const s = await state(page);
  const piece = s.block.tray[0], spot = freeSpot(s.block.board, piece);
  expect(spot, 'no free spot for the piece');
  const target = s.block.board.cellScreen[spot[0]][spot[1]];
  await drag(page, piece.screen, [target[0] - piece.dragAnchorOffset[0], target[1] - piece.dragAnchorOffset[1]]);
  return waitForState(page, `move ${s.block.step + 1}`, (x) => x.block.step === s.block.step + 1);
}

// Frames the page shows a second, counted by the browser's own refresh callbacks.
async function framesPerSecond(page, seconds = 3) {
  return page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    function tick(now) {
      frames++;
      if (now - start < ms) requestAnimationFrame(tick);
      else resolve((frames * 1000) / (now - start));
    }
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

// Records what the page asks of the browser that a headless one does not do: vibration, new
// tabs, and script-policy refusals.
function recordRequests() {
  window.glimmerTest = { vibrations: [], opened: [], refused: [] };
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true, value: (pattern) => { window.glimmerTest.vibrations.push(pattern); return true; },
  });
  window.open = (url) => { window.glimmerTest.opened.push(String(url)); return null; };
  document.addEventListener('securitypolicyviolation', (e) => window.glimmerTest.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
}

// A plain HTTP request to the test's server: status, headers and the body as sent.
function fetchRaw(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// Loads the page in `page` and sums what came over the network: bytes on the wire and statuses.
async function measuredVisit(page, client, query, reload) {
  // A revalidated reply reaches the page as the cached 200; the raw status is in the extra info.
  const seen = new Map(), raw = new Map();
  const onResponse = (e) => seen.set(e.requestId, { url: e.response.url, status: raw.get(e.requestId) || e.response.status, bytes: 0 });
  const onRaw = (e) => {
    raw.set(e.requestId, e.statusCode);
    if (seen.has(e.requestId)) seen.get(e.requestId).status = e.statusCode;
  };
  const onFinished = (e) => { if (seen.has(e.requestId)) seen.get(e.requestId).bytes = e.encodedDataLength; };
  client.on('Network.responseReceived', onResponse);
  client.on('Network.responseReceivedExtraInfo', onRaw);
  client.on('Network.loadingFinished', onFinished);
  const started = Date.now();
  if (reload) await page.reload();
  else await page.goto(`${base}/${query}`);
  await page.waitForFunction(() => window.Module && Module.glimmerRunning, { timeout: 90000 });
  const startMs = Date.now() - started;
  await sleep(300);
  client.off('Network.responseReceived', onResponse);
  client.off('Network.responseReceivedExtraInfo', onRaw);
  client.off('Network.loadingFinished', onFinished);
  const list = [...seen.values()];
  return { startMs, list, bytes: list.reduce((n, r) => n + r.bytes, 0) };
}
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const file = (list, name) => list.find((r) => new URL(r.url).pathname.endsWith('/' + name));

let base;
(async () => {
  const server = await serve(buildDir, 0, '127.0.0.1');
  base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerloom-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile, args,
  });
  const phone = { width: 375, height: 812, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordRequests);
  const pageLog = [], consoleLines = [];
  page.on('console', (m) => {
    pageLog.push(m.text());
    consoleLines.push({ type: m.type(), text: m.text() });
  });
  page.on('pageerror', (e) => pageLog.push(`page error: ${e.message || e}`));
  await page.setViewport(phone);

  try {
    await check('the page loads and shows the menu', async () => {
      const s = await open(page, '?seed=1');
      expect(s.scene === 'MainMenuScene', `scene ${s.scene}`);
      expect(s.window[0] === 375 && s.window[1] === 812, `canvas ${s.window}`);
      expect(s.buttons.some((b) => b.name === 'ClassicButton'), 'no Classic button');
      const cover = await page.evaluate(() => getComputedStyle(document.getElementById('cover')).display);
      expect(cover === 'none', 'the loading cover is still shown');
      await waitForState(page, 'a second of play', (x) => x.frame >= 40);
      await page.screenshot({ path: path.join(outDir, 'menu.png') });
    });

    await check('the menu looks as on the desktop at 375 x 812', async () => looksLikeDesktop(page, 'menu.png'));

    await check('sound starts with the first touch', async () => {
      // Headless Chromium lets audio start without a gesture; a phone's browser holds it suspended
      // like this until the first touch.
      const before = await page.evaluate(async () => {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) return null;
        await ctx.suspend();
        return ctx.state;
      });
      expect(before === 'suspended', before ? `audio ${before} after suspending` : 'the game opened no audio output');
      await tap(page, [187, 780]);  // empty space at the bottom of the menu
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
    });

    await check('the menu\'s switches are kept across a reload', async () => {
      const switches = (x) => [x.menu.music, x.menu.sound];
      let s = await state(page);
      expect(s.menu && s.menu.music && s.menu.sound, `switches ${s.menu && switches(s)} at the start`);
      await tapButton(page, 'SettingButton_music');
      await tapButton(page, 'SettingButton_sound');
      await waitForState(page, 'both switches off', (x) => !x.menu.music && !x.menu.sound, 5);
      await storageIdle(page);
      let stored = JSON.parse(await readFile(page, '/data/preferences.json'));
      expect(stored.setting_music === 0 && stored.setting_sound === 0, `stored ${JSON.stringify(stored)}`);
      s = await open(page, '?seed=1');
      s = await waitForState(page, 'the menu after the reload', (x) => x.menu && x.frame >= 10);
      expect(!s.menu.music && !s.menu.sound, `switches ${switches(s)} after the reload`);
      await tapButton(page, 'SettingButton_music');
      await tapButton(page, 'SettingButton_sound');
      await waitForState(page, 'both switches on again', (x) => x.menu.music && x.menu.sound, 5);
      await storageIdle(page);
      stored = JSON.parse(await readFile(page, '/data/preferences.json'));
      expect(stored.setting_music === 1 && stored.setting_sound === 1, `stored ${JSON.stringify(stored)}`);
    });

    let firstPop;
    await check('Classic from the menu, then a touch pops a group', async () => {
      await tapButton(page, 'ClassicButton');
      let s = await waitForState(page, 'the classic board waiting for a tap', waiting, 20);
      const pick = largestGroup(s.classic.board.cells);
      expect(pick, 'no group on the board');
      const score = s.classic.score;
      await tap(page, cellPixel(s.classic.board, pick.x, pick.y));
      s = await waitForState(page, 'the group paid', (x) => x.classic.score === score + pick.n * pick.n * 5 && waiting(x), 15);
      firstPop = pick;
      await page.screenshot({ path: path.join(outDir, 'classic.png') });
    });

    await check('the browser\'s back is answered by the game and keeps the page', async () => {
      const before = await state(page);
      await page.evaluate(() => history.back());
      await new Promise((resolve) => setTimeout(resolve, 500));
      const s = await state(page);
      expect(s.scene === before.scene, `scene ${s.scene} after back`);
      const guarded = await page.evaluate(() => !!(history.state && history.state.glimmerloom));
      expect(guarded, 'the page did not put its guard entry back');
    });

    await check('a popped group vibrates the phone', async () => {
      const vibrations = await page.evaluate(() => window.glimmerTest.vibrations);
      expect(vibrations.length >= 1 && vibrations.every((v) => v > 0), `navigator.vibrate got ${JSON.stringify(vibrations)}`);
      return `navigator.vibrate(${vibrations[0]})`;
    });

    await check('a finished level and a used prop are kept across a reload', async () => {
      // A stored game far above the level's target, so the level surely ends in a level up.
      await storeFile(page, '/data/preferences.json', JSON.stringify({ glimmer_level: 1, glimmer_score: 40000, props_hammer: 2 }));
      let s = await open(page, '?scene=GlimmerGameScene&seed=7');
      s = await waitForState(page, 'the stored game', waiting, 20);
      expect(s.classic.level === 1 && s.classic.score === 40000, `level ${s.classic.level}, score ${s.classic.score}`);
      const hammer = (x) => (x.props || []).find((p) => p.name === 'hammer') || {};
      expect(hammer(s).stock === 2, `hammer stock ${hammer(s).stock}`);
      await tapButton(page, 'PropsButton_hammer');
      s = await waitForState(page, 'the hammer selected', (x) => hammer(x).selected);
      const gem = s.classic.board.cells[0].findIndex((k) => k !== null);
      await tap(page, cellPixel(s.classic.board, gem, 0));
      s = await waitForState(page, 'the hammer used', (x) => hammer(x).stock === 1 && waiting(x), 15);
      for (let taps = 0; taps < 80; taps++) {
        const pick = largestGroup(s.classic.board.cells);
        if (!pick) break;
        const before = s.classic.score;
        await tap(page, cellPixel(s.classic.board, pick.x, pick.y));
        s = await waitForState(page, 'the next turn', (x) => x.classic.level > 1 || (waiting(x) && x.classic.score > before), 20);
        if (s.classic.level > 1) break;
      }
      s = await waitForState(page, 'level 2', (x) => x.classic.level === 2 && waiting(x), 30);
      const score = s.classic.score;
      await storageIdle(page);
      const stored = JSON.parse(await readFile(page, '/data/preferences.json'));
      expect(stored.glimmer_level === 2 && stored.glimmer_score === score && stored.props_hammer === 1,
        `stored ${JSON.stringify(stored)}`);
      s = await open(page, '?scene=GlimmerGameScene');
      s = await waitForState(page, 'the continued game', (x) => x.classic && x.classic.level === 2, 20);
      expect(s.classic.score === score, `score ${s.classic.score} after the reload, ${score} before`);
      expect(hammer(s).stock === 1, `hammer stock ${hammer(s).stock} after the reload`);
    });

    let placed;
    await check('the block puzzle takes a dragged piece', async () => {
      let s = await open(page, '?scene=BlockPuzzleScene&seed=3');
      s = await waitForState(page, 'the tray', (x) => x.block && x.block.tray.length === 3 && x.frame >= 40);
      await page.screenshot({ path: path.join(outDir, 'block.png') });
      const note = await looksLikeDesktop(page, 'block.png');
      const piece = s.block.tray[0], board = s.block.board;
      // The board starts empty: the piece's top-left cell goes to row 2, column 2.
      const target = board.cellScreen[2][2];
      await drag(page, piece.screen, [target[0] - piece.dragAnchorOffset[0], target[1] - piece.dragAnchorOffset[1]]);
      s = await waitForState(page, 'the piece placed', (x) => x.block.step === 1);
      const filled = s.block.board.values.flat().filter((v) => v !== 0).length;
      const cells = piece.matrix.flat().filter((v) => v !== 0).length;
      expect(filled === cells, `${filled} cells filled for a piece of ${cells}`);
      placed = s.block;
      await page.screenshot({ path: path.join(outDir, 'block-placed.png') });
      return `start screen as on the desktop: ${note}`;
    });

    await check('a hidden page pauses: the block game is saved to browser storage', async () => {
      // A hidden page gets no frames: the save must happen within the event itself.
      const [before, during] = await page.evaluate(() => {
        const exists = () => Module.FS.analyzePath('/data/normal/blocks.csv').exists;
        const was = exists();
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
        return [was, exists()];
      });
      expect(!before && during, `blocks.csv before the event: ${before}, right after it: ${during}`);
      await storageIdle(page);
      expect(await readFile(page, '/data/normal/blocks.csv'), 'no normal/blocks.csv');
      expect(await readFile(page, '/data/normal/dragblocks.csv'), 'no normal/dragblocks.csv');
      await setHidden(page, false);
    });

    await check('a reload restores the paused block game', async () => {
      expect(placed, 'no placed piece to restore');
      let s = await open(page, '?scene=BlockPuzzleScene');
      s = await waitForState(page, 'the restored game', (x) => x.block && x.block.step === placed.step);
      expect(s.block.score === placed.score, `score ${s.block.score}, ${placed.score} saved`);
      expect(JSON.stringify(s.block.board.values) === JSON.stringify(placed.board.values), 'the board differs from the saved one');
    });

    await check('a reload or a closed tab in the middle of a block game keeps it', async () => {
      // No hiding first: the page goes straight away, as a reload or a swiped-off tab does.
      let s = await placePiece(page);
      const before = s.block;
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.glimmerRunning, { timeout: 30000 });
      s = await waitForState(page, 'the game after the reload', (x) => x.block && x.frame >= 5);
      expect(s.block.step === before.step, `move ${s.block.step} after the reload, ${before.step} before`);
      expect(JSON.stringify(s.block.board.values) === JSON.stringify(before.board.values), 'the board differs after the reload');
      // Two tabs on one storage: the last to save wins, so this page leaves first.
      await page.goto('about:blank');
      const tab = await browser.newPage();
      await tab.setViewport(phone);
      await open(tab, '?scene=BlockPuzzleScene');
      await waitForState(tab, 'the game in a new tab', (x) => x.block && x.block.step === before.step);
      const placedInTab = (await placePiece(tab)).block;
      await tab.close();
      s = await open(page, '?scene=BlockPuzzleScene');
      s = await waitForState(page, 'the game after the closed tab', (x) => x.block && x.frame >= 5);
      expect(s.block.step === placedInTab.step, `move ${s.block.step} after the tab closed, ${placedInTab.step} in it`);
      expect(JSON.stringify(s.block.board.values) === JSON.stringify(placedInTab.board.values), 'the board differs after the tab closed');
    });

    await check('keys reach the game: Tab moves the focus ring and stays on the page', async () => {
      // A first visit's menu (the stored best score would bring up the unlock dialog).
      await storeFile(page, '/data/preferences.json', '{}', { clear: true });
      let s = await open(page, '?seed=1');
      s = await waitForState(page, 'the menu', (x) => x.scene === 'MainMenuScene' && x.frame >= 10);
      expect(!s.focus && !s.menu.congratulationShown, `focus ${s.focus} before any key`);
      await page.keyboard.press('Tab');
      s = await waitForState(page, 'a focused button', (x) => !!x.focus, 5);
      const first = s.focus;
      await page.keyboard.press('Tab');
      s = await waitForState(page, 'the next button', (x) => x.focus && x.focus !== first, 5);
      expect(s.buttons.some((b) => b.name === s.focus), `focus ${s.focus} is no button`);
      const active = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
      expect(active === 'CANVAS' || active === 'BODY', `the browser moved its focus to ${active}`);
    });

    await check('More Games opens the address the page was built with', async () => {
      const built = process.env.GLIMMER_MORE_GAMES_URL;
      expect(built, 'GLIMMER_MORE_GAMES_URL (from the build) is not given to the test');
      await page.evaluate(() => { window.glimmerTest.opened = []; });
      await tapButton(page, 'MoreGamesButton');
      await page.waitForFunction(() => window.glimmerTest.opened.length > 0, { timeout: 5000 });
      const opened = await page.evaluate(() => window.glimmerTest.opened);
      const want = built.replace(/\/+$/, '') + '/?id=com.corvane.glimmerloom';
      expect(opened.length === 1 && opened[0] === want, `opened ${JSON.stringify(opened)}, want ${want}`);
      return opened[0];
    });

    await check('a second finger is ignored', async () => {
      // Finger one pops a group and stays down; once the board has settled, a gem group lies under
      // it again. Finger two then touches the empty space below the board: were it counted, its
      // press would land where finger one is and pop that group.
      // Last of the touch checks on this page: after a second finger, headless Chromium's touch
      // emulation sends this page no more touches once it has navigated.
      await open(page, '?scene=GlimmerGameScene&seed=11');
      let s = await waitForState(page, 'the board waiting', waiting, 20);
      const cells = s.classic.board.cells;
      let pick = null;
      cells.forEach((row, y) => row.forEach((kind, x) => {
        if (pick || kind === null) return;
        const g = groupCells(cells, x, y);
        if (g.size < 2) return;
        const after = removeGroup(cells, g);
        if (after[y][x] !== null && groupCells(after, x, y).size >= 2) pick = { x, y, n: g.size };
      }));
      expect(pick, 'no group that leaves another under the finger');
      const score = s.classic.score;
      const at = await toPage(page, cellPixel(s.classic.board, pick.x, pick.y));
      const one = await page.touchscreen.touchStart(at.x, at.y);
      s = await waitForState(page, 'the first finger\'s group paid', (x) => x.classic.score === score + pick.n * pick.n * 5 && waiting(x), 15);
      const rest = await toPage(page, [187, 760]);
      const two = await page.touchscreen.touchStart(rest.x, rest.y);
      await sleep(100);
      await two.end();
      await sleep(600);
      await one.end();
      const later = await state(page);
      expect(later.classic.score === s.classic.score, `score ${s.classic.score} became ${later.classic.score}`);
      expect(JSON.stringify(later.classic.board.cells) === JSON.stringify(s.classic.board.cells), 'the board changed');
    });

    await check('sharp on a high-density screen: the canvas has device pixels', async () => {
      const sharp = await browser.newPage();
      await sharp.setViewport({ ...phone, deviceScaleFactor: 2 });
      await sharp.goto(`${base}/?seed=1`);
      await sharp.waitForFunction(() => window.Module && Module.calledRun && Module.canvas.width > 0, { timeout: 30000 });
      const s = await waitForState(sharp, 'the menu', (x) => x.scene === 'MainMenuScene' && x.frame > 10);
      expect(s.window[0] === 750 && s.window[1] === 1624, `drawing surface ${s.window} for 375 x 812 at 2x`);
      await sharp.screenshot({ path: path.join(outDir, 'menu-2x.png') });
      await sharp.close();
    });

    await check('without WebGL the page says so', async () => {
      const plain = await browser.newPage();
      await plain.evaluateOnNewDocument(() => { HTMLCanvasElement.prototype.getContext = () => null; });
      await plain.goto(`${base}/`);
      const text = await plain.$eval('#status', (e) => e.textContent);
      expect(/WebGL/.test(text), `status line: ${text}`);
      await plain.close();
    });

    await check('shared links: unknown address keys are ignored, bad values noted, a failed start says why', async () => {
      // [address, what the page must show]
      const cases = [
        ['?utm_source=newsletter&utm_medium=email&fbclid=IwAR0abc&seed=1', { scene: 'MainMenuScene' }],
        ['?frames=30&headless&state=x.json', { scene: 'MainMenuScene', frames: 90 }],
        ['?seed=abc&mute=maybe', { scene: 'MainMenuScene', note: /seed=abc.*ignored.*mute=maybe.*ignored/ }],
        ['?scene=BlockPuzzleScene&seed=3&mute&dev=1', { scene: 'BlockPuzzleScene', logged: 'audio: sound and music muted (--mute)' }],
        ['?scene=NoSuchScene', { failed: /Unknown scene 'NoSuchScene'/ }],
        ['?scene=%3Cb%3E', { scene: 'MainMenuScene', note: /scene=<b> is no scene name/ }],
        ['?replay=GLR1-AAAAAAAA', { failed: /replay code is damaged/ }],
        ['?replay=nonsense', { scene: 'MainMenuScene', note: /replay=nonsense is not a replay code/ }],
      ];
      for (const [query, want] of cases) {
        const tab = await browser.newPage();
        const lines = [];
        tab.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
        try {
          await tab.goto(`${base}/${query}`);
          if (want.failed) {
            await tab.waitForFunction(() => document.body.classList.contains('failed'), { timeout: 30000 });
            const text = await tab.$eval('#status', (e) => e.textContent);
            expect(want.failed.test(text), `${query}: the page says "${text}"`);
            continue;
          }
          await tab.waitForFunction(() => window.Module && Module.glimmerRunning, { timeout: 30000 });
          const st = await waitForState(tab, `${query}: ${want.frames || 10} frames`, (x) => x.frame >= (want.frames || 10), 30);
          expect(st.scene === want.scene, `${query}: scene ${st.scene}`);
          const noteText = await tab.$eval('#note', (e) => (e.style.display === 'block' ? e.textContent : ''));
          if (want.note) expect(want.note.test(noteText), `${query}: note "${noteText}"`);
          else expect(!noteText, `${query}: unexpected note "${noteText}"`);
          if (want.logged) {
            const line = lines.find((l) => l.text === want.logged);
            expect(line && line.type === 'info', `${query}: "${want.logged}" logged as ${line ? line.type : 'nothing'}`);
          }
        } finally {
          await tab.close();
        }
      }
    });

    await check('slowed frames: game time keeps to the clock, and a long stall is capped', async () => {
      // The page's refreshes come at 10 a second instead of 60, as on a slow phone.
      const slow = await browser.newPage();
      await slow.evaluateOnNewDocument(() => {
        window.requestAnimationFrame = (callback) => setTimeout(() => callback(performance.now()), 100);
      });
      try {
        await open(slow, '?seed=1');
        await waitForState(slow, 'the menu', (x) => x.frame >= 30);
        const a = await state(slow), wallA = Date.now();
        await sleep(3000);
        const b = await state(slow), wallB = Date.now();
        const speed = (b.time - a.time) / ((wallB - wallA) / 1000);
        const refreshes = await framesPerSecond(slow, 1);
        expect(speed > 0.85 && speed < 1.1, `game time ran at ${(speed * 100).toFixed(0)} % of the clock`);
        // A 1.5 s stall: the game steps at most 8/60 s for it, not 1.5 s.
        const before = (await state(slow)).time;
        await slow.evaluate(() => { const end = performance.now() + 1500; while (performance.now() < end); });
        await sleep(150);
        const after = (await state(slow)).time;
        expect(after - before < 0.6, `a 1.5 s stall moved the game ${(after - before).toFixed(2)} s`);
        return `${refreshes.toFixed(0)} refreshes a second, game at ${(speed * 100).toFixed(0)} % of the clock; a 1.5 s stall moved it ${(after - before).toFixed(2)} s`;
      } finally {
        await slow.close();
      }
    });

    await check('the drawing ratio stops at 2: pixels and frames side by side', async () => {
      const measure = async (maxRatio, query) => {
        const tab = await browser.newPage();
        await tab.setViewport({ ...phone, deviceScaleFactor: 3 });
        if (maxRatio) await tab.evaluateOnNewDocument((r) => { window.glimmerMaxRatio = r; }, maxRatio);
        try {
          await open(tab, query);
          const st = await waitForState(tab, 'a second of play', (x) => x.frame >= 60, 30);
          const fps = await framesPerSecond(tab, 3);
          if (!maxRatio && query === '?seed=1') await tab.screenshot({ path: path.join(outDir, 'menu-3x-capped.png') });
          return { window: st.window, fps };
        } finally {
          await tab.close();
        }
      };
      const capped = await measure(0, '?seed=1'), full = await measure(3, '?seed=1');
      const classic = await measure(0, '?scene=GlimmerGameScene&seed=7');
      expect(capped.window[0] === 750 && capped.window[1] === 1624, `drawing surface ${capped.window} at device ratio 3`);
      expect(full.window[0] === 1125 && full.window[1] === 2436, `drawing surface ${full.window} uncapped`);
      return `menu ${capped.fps.toFixed(1)} frames/s at ratio 2 against ${full.fps.toFixed(1)} at 3; classic ${classic.fps.toFixed(1)} at 2`;
    });

    await check('held sideways: a "turn your phone" card, the game paused; the notch is kept clear', async () => {
      const tab = await browser.newPage();
      const client = await tab.target().createCDPSession();
      try {
        await tab.setViewport(phone);
        await open(tab, '?scene=BlockPuzzleScene&seed=5');
        await waitForState(tab, 'the tray', (x) => x.block && x.block.tray.length > 0 && x.frame >= 20);
        await tab.evaluate(() => { try { Module.FS.unlink('/data/normal/blocks.csv'); } catch (e) { /* none yet */ } });
        await tab.setViewport({ ...phone, width: 812, height: 375 });
        await tab.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'flex', { timeout: 5000 });
        await tab.screenshot({ path: path.join(outDir, 'landscape.png') });
        expect(await tab.evaluate(() => Module.FS.analyzePath('/data/normal/blocks.csv').exists), 'turning the phone did not pause (save) the game');
        await tab.setViewport(phone);
        await tab.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none', { timeout: 5000 });
        // A phone with a notch and a home bar: the canvas keeps inside them.
        let insets = 'not emulated by this Chromium';
        try {
          await client.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
          await tab.evaluate(() => window.dispatchEvent(new Event('resize')));
          await sleep(300);
          const box = await tab.evaluate(() => {
            const b = Module.canvas.getBoundingClientRect();
            return { top: b.top, bottom: b.bottom, height: window.innerHeight };
          });
          expect(box.top === 47 && box.bottom === box.height - 34, `canvas from ${box.top} to ${box.bottom} of ${box.height}`);
          await waitForState(tab, 'the game in the smaller room', (x) => x.window[1] === 812 - 81);
          await tab.screenshot({ path: path.join(outDir, 'portrait-notch.png') });
          insets = 'canvas between the 47 px notch and the 34 px home bar';
        } catch (e) {
          if (!/setSafeAreaInsetsOverride|wasn't found|not found/i.test(e.message)) throw e;
        }
        return insets;
      } finally {
        await tab.close();
      }
    });

    await check('installable: manifest, icons drawn by the game, favicon, touch icon', async () => {
      const client = await page.target().createCDPSession();
      await open(page, '?seed=1');
      const manifest = await client.send('Page.getAppManifest');
      expect(!manifest.errors.length, `manifest errors: ${JSON.stringify(manifest.errors)}`);
      const m = JSON.parse(manifest.data);
      expect(m.name === 'Glimmerloom' && m.display === 'standalone' && m.orientation === 'portrait' && /^#/.test(m.theme_color),
        `manifest ${manifest.data.slice(0, 200)}`);
      const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
        const img = new Image();
        img.src = icon.src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}` === icon.sizes;
      })).then((ok) => ok.every(Boolean)), m.icons);
      expect(icons && m.icons.some((i) => i.sizes === '192x192') && m.icons.some((i) => i.sizes === '512x512'), 'an icon is missing or has the wrong size');
      const links = await page.evaluate(async () => {
        const sizeOf = async (selector) => {
          const img = new Image();
          img.src = document.querySelector(selector).href;
          await img.decode();
          return img.naturalWidth;
        };
        return { favicon: await sizeOf('link[rel="icon"][href$=".ico"]'), touch: await sizeOf('link[rel="apple-touch-icon"]') };
      });
      expect(links.favicon >= 16 && links.touch === 180, `favicon ${links.favicon} px, touch icon ${links.touch} px`);
      // The browser's own verdict, once the offline copy is in place.
      await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 30000 });
      let errors;
      for (let tries = 0; tries < 20; tries++) {
        errors = (await client.send('Page.getInstallabilityErrors')).installabilityErrors;
        if (!errors.length) break;
        await sleep(250);
      }
      expect(!errors.length, `not installable: ${JSON.stringify(errors)}`);
      await client.detach();
    });

    await check('offline: the second visit starts from the cache, and a reload without network plays', async () => {
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        const name = names.find((n) => n.startsWith('glimmerloom-'));
        return name && (await (await caches.open(name)).keys()).length >= 10 && !!navigator.serviceWorker.controller;
      }, { timeout: 30000 });
      const fromWorker = [];
      const onResponse = (r) => { if (/glimmerloom\.(wasm|data|js)$/.test(r.url())) fromWorker.push(r.fromServiceWorker()); };
      page.on('response', onResponse);
      await page.setOfflineMode(true);
      try {
        const s = await open(page, '?seed=2');
        await waitForState(page, 'the menu, offline', (x) => x.scene === 'MainMenuScene' && x.frame >= 30);
        expect(s.scene === 'MainMenuScene', `scene ${s.scene} offline`);
      } finally {
        await page.setOfflineMode(false);
        page.off('response', onResponse);
      }
      expect(fromWorker.length === 3 && fromWorker.every(Boolean), `from the offline copy: ${JSON.stringify(fromWorker)}`);
    });

    let figures = {};
    await check('served compressed, with validators: a second visit costs "not modified" replies', async () => {
      const wasm = fs.readFileSync(path.join(buildDir, 'glimmerloom.wasm'));
      const first = await fetchRaw(`${base}/glimmerloom.wasm`, { 'Accept-Encoding': 'gzip, deflate, br' });
      expect(first.status === 200 && first.headers['content-encoding'] === 'br', `status ${first.status}, encoding ${first.headers['content-encoding']}`);
      expect(zlib.brotliDecompressSync(first.body).equals(wasm), 'the brotli body is not the wasm');
      const gz = await fetchRaw(`${base}/glimmerloom.wasm`, { 'Accept-Encoding': 'gzip' });
      expect(gz.headers['content-encoding'] === 'gzip' && zlib.gunzipSync(gz.body).equals(wasm), 'the gzip body is not the wasm');
      const plain = await fetchRaw(`${base}/glimmerloom.wasm`);
      expect(!plain.headers['content-encoding'] && plain.body.equals(wasm), 'the plain body is not the wasm');
      const etag = first.headers.etag, modified = first.headers['last-modified'];
      expect(etag && modified, 'no validators');
      for (const headers of [{ 'If-None-Match': etag }, { 'If-Modified-Since': modified }]) {
        const again = await fetchRaw(`${base}/glimmerloom.wasm`, { 'Accept-Encoding': 'br', ...headers });
        expect(again.status === 304 && again.body.length === 0, `${JSON.stringify(headers)}: status ${again.status}`);
      }
      const changed = await fetchRaw(`${base}/glimmerloom.wasm`, { 'Accept-Encoding': 'br', 'If-None-Match': '"something-else"' });
      expect(changed.status === 200, `a stale tag got ${changed.status}`);

      // A first visit in a fresh profile, then a reload past the offline copy: all "not modified".
      const context = await browser.createBrowserContext();
      const tab = await context.newPage();
      await tab.setViewport(phone);
      const client = await tab.target().createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.setBypassServiceWorker', { bypass: true });
      try {
        const visit = await measuredVisit(tab, client, '?seed=1', false);
        const again = await measuredVisit(tab, client, '', true);
        const main = ['glimmerloom.wasm', 'glimmerloom.data', 'glimmerloom.js', 'page.js'];
        const statuses = main.map((n) => `${n} ${(file(again.list, n) || {}).status}`);
        expect(main.every((n) => (file(again.list, n) || {}).status === 304), `second visit: ${statuses.join(', ')}`);
        await client.send('Network.setBypassServiceWorker', { bypass: false });
        await tab.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 30000 });
        const cached = await measuredVisit(tab, client, '', true);
        figures = { first: visit.bytes, second: again.bytes, cached: cached.bytes };
        return `first visit ${kb(visit.bytes)} in ${visit.list.length} replies, second ${kb(again.bytes)} (all "not modified"), ` +
          `from the offline copy ${kb(cached.bytes)} over the network`;
      } finally {
        await context.close();
      }
    });

    await check('first frame on a throttled phone link (9 Mbit/s, 60 ms, CPU x4): one rising loading bar', async () => {
      const context = await browser.createBrowserContext();
      const tab = await context.newPage();
      await tab.setViewport(phone);
      await tab.evaluateOnNewDocument(() => {
        window.glimmerBar = [];
        new MutationObserver(() => {
          const bar = document.querySelector('#bar > div');
          if (bar) window.glimmerBar.push(parseFloat(bar.style.width) || 0);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
      const client = await tab.target().createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.emulateNetworkConditions', {
        offline: false, latency: 60, downloadThroughput: (9e6 / 8), uploadThroughput: (9e6 / 8),
      });
      await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      try {
        const visit = await measuredVisit(tab, client, '?seed=1', false);
        const bar = await tab.evaluate(() => window.glimmerBar);
        const rising = bar.every((v, i) => i === 0 || v >= bar[i - 1]);
        expect(bar.length > 5 && rising && bar[bar.length - 1] === 100, `bar widths ${bar.join(' ')}`);
        expect(bar.some((v) => v > 5 && v < 55) && bar.some((v) => v > 65 && v < 95), `the bar skipped the downloads or the preparation: ${bar.join(' ')}`);
        figures.firstFrameMs = visit.startMs;
        return `first frame after ${(visit.startMs / 1000).toFixed(1)} s, ${kb(visit.bytes)}; bar in ${bar.length} steps`;
      } finally {
        await context.close();
      }
    });

    await check('a strict script policy holds, and the game logs information as information', async () => {
      const refused = await page.evaluate(() => window.glimmerTest.refused.slice());
      expect(!refused.length, `the policy refused: ${refused.join('; ')}`);
      // The policy is in force: an inline script does not run.
      const ran = await page.evaluate(async () => {
        const script = document.createElement('script');
        script.textContent = 'window.glimmerInlineRan = true';
        document.body.appendChild(script);
        await new Promise((r) => setTimeout(r, 100));
        return !!window.glimmerInlineRan;
      });
      expect(!ran, 'an inline script ran');
      // The browser's own remarks (SDL's audio node, the software GL driver) are not the game's.
      const game = consoleLines.filter((l) => !/ScriptProcessorNode|GL Driver Message|inline script|Content Security Policy/.test(l.text));
      const warned = game.filter((l) => l.type !== 'info' && l.type !== 'log' && !/^(warning|error): /.test(l.text));
      expect(!warned.length, `warnings from the page: ${warned.slice(0, 3).map((l) => `${l.type} ${l.text}`).join(' | ')}`);
      const init = game.find((l) => l.text === 'AdsController: Init');
      expect(init && init.type === 'info', `the game's "AdsController: Init" went out as ${init ? init.type : 'nothing'}`);
    });
  } finally {
    fs.writeFileSync(path.join(outDir, 'page.log'), pageLog.join('\n') + '\n');
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  clearTimeout(watchdog);
  if (failed) console.log(`page log: ${path.join(outDir, 'page.log')}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log(`FAIL the browser test could not run: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
