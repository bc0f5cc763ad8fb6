// Lays out the page's folder from the build (scripts/web):
//   node web/pack.js WEB BIN ICONS OUT
// WEB is web/ (the page's own files), BIN the emscripten build (glimmerloom.js, .wasm, .data),
// ICONS the icons drawn by the game's art code. OUT gets the files, sw.js with the version of
// them all, and beside every file worth it a .br and a .gz copy for servers that send them as
// they are. A file whose content did not change keeps its time, so its validators stay.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [webDir, binDir, iconDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: pack.js WEB BIN ICONS OUT');
  process.exit(2);
}
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.ico', '.json', '.css', '.svg']);

// Writes `content` to OUT/name unless it is already there; true when it wrote.
function put(name, content) {
  const file = path.join(outDir, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file).equals(content)) return false;
  fs.writeFileSync(file, content);
  return true;
}

fs.mkdirSync(outDir, { recursive: true });
const files = [];
function take(name, content) {
  put(name, content);
  files.push(name);
}
for (const name of ['glimmerloom.js', 'glimmerloom.wasm', 'glimmerloom.data']) take(name, fs.readFileSync(path.join(binDir, name)));
const sizes = { wasm: fs.statSync(path.join(binDir, 'glimmerloom.wasm')).size, data: fs.statSync(path.join(binDir, 'glimmerloom.data')).size };
const pageScript = fs.readFileSync(path.join(webDir, 'page.js'), 'utf8');
const sizesLine = /var SIZES = \{[^}]*\};\s*\/\/ @GLIMMER_SIZES@/;
if (!sizesLine.test(pageScript)) throw new Error('web/page.js has no "// @GLIMMER_SIZES@" line');
take('page.js', Buffer.from(pageScript.replace(sizesLine, `var SIZES = ${JSON.stringify(sizes)};`)));
for (const name of ['index.html', 'manifest.webmanifest']) take(name, fs.readFileSync(path.join(webDir, name)));
take('favicon.ico', fs.readFileSync(path.join(iconDir, 'favicon.ico')));
for (const name of fs.readdirSync(iconDir).filter((n) => n.endsWith('.png')).sort()) {
  take(`icons/${name}`, fs.readFileSync(path.join(iconDir, name)));
}

// The version: a digest of every file the service worker keeps.
const digest = crypto.createHash('sha256');
for (const name of files) digest.update(name + '\0').update(fs.readFileSync(path.join(outDir, name)));
const version = digest.digest('hex').slice(0, 12);
const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('@GLIMMER_VERSION@', version)
  .replace("'@GLIMMER_FILES@'", files.map((f) => `'${f}'`).join(', '));
put('sw.js', Buffer.from(worker));

// Precompressed copies, made again only when their file changed.
let before = 0, after = 0;
for (const name of [...files, 'sw.js']) {
  const file = path.join(outDir, name);
  if (!COMPRESSED.has(path.extname(name))) continue;
  const source = fs.statSync(file);
  const raw = fs.readFileSync(file);
  before += raw.length;
  let smallest = raw.length;
  for (const [suffix, squeeze] of [
    ['.br', (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
    ['.gz', (b) => zlib.gzipSync(b, { level: 9 })],
  ]) {
    const copy = file + suffix;
    if (fs.existsSync(copy) && Math.floor(fs.statSync(copy).mtimeMs) === Math.floor(source.mtimeMs)) {
      smallest = Math.min(smallest, fs.statSync(copy).size);
      continue;
    }
    const packed = squeeze(raw);
    if (packed.length >= raw.length) {
      fs.rmSync(copy, { force: true });
      continue;
    }
    fs.writeFileSync(copy, packed);
    fs.utimesSync(copy, source.atime, source.mtime);  // the copy carries its file's time
    smallest = Math.min(smallest, packed.length);
  }
  after += smallest;
}
console.log(`web: version ${version}, ${files.length} files; compressed ${(before / 1e6).toFixed(2)} MB to ${(after / 1e6).toFixed(2)} MB`);
