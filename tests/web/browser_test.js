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
async function check(name, body) {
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
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last).slice(0, 400)}`);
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
  await page.touchscreen.touchStart(p.x, p.y);
  await sleep(50);
  await page.touchscreen.touchEnd();
}
async function tapButton(page, name) {
  const s = await state(page);
  const b = s.buttons.find((x) => x.name === name);
  expect(b, `no button ${name} in ${s.buttons.map((x) => x.name).join(', ')}`);
  await tap(page, [b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2]);
}
async function drag(page, from, to, steps = 8) {
  const a = await toPage(page, from), b = await toPage(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; i++) {
    await sleep(30);
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
  }
  await sleep(60);
  await page.touchscreen.touchEnd();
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
  const pageLog = [];
  page.on('console', (m) => pageLog.push(m.text()));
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

    await check('a second finger is ignored', async () => {
      // Finger one pops a group and stays down; once the board has settled, a gem group lies under
      // it again. Finger two then touches the empty space below the board: were it counted, its
      // press would land where finger one is and pop that group.
      let s = await waitForState(page, 'the board waiting', waiting);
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

    await check('a finished level and a used prop are kept across a reload', async () => {
      // A stored game far above the level's target, so the level surely ends in a level up.
      await page.evaluate(() => {
        Module.FS.writeFile('/data/preferences.json', JSON.stringify({ glimmer_level: 1, glimmer_score: 40000, props_hammer: 2 }));
        Module.glimmerFlushStorage();
      });
      await storageIdle(page);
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

    await check('keys reach the game: Tab moves the focus ring and stays on the page', async () => {
      // A first visit's menu (the stored best score would bring up the unlock dialog).
      await page.evaluate(() => {
        Module.FS.writeFile('/data/preferences.json', '{}');
        Module.glimmerFlushStorage();
      });
      await storageIdle(page);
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
