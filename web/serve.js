// A small static file server for build/web/ (no dependencies).
//   node web/serve.js DIR [PORT] [HOST]     HOST defaults to 127.0.0.1, PORT to 8080
// A file with a .br or .gz copy beside it (made by web/pack.js) is sent as that copy to a browser
// that takes it. Every reply carries validators (ETag, Last-Modified) and asks the browser to
// check them before reusing its copy, so a second visit costs "304 Not Modified" replies.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// Whether the request's Accept-Encoding takes `coding` (a q=0 refuses it).
function accepts(header, coding) {
  return String(header || '').split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    if (name.trim().toLowerCase() !== coding && name.trim() !== '*') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Whether the browser's copy, described by the request's validators, is still this file.
function fresh(req, etag, modified) {
  const tags = req.headers['if-none-match'];
  if (tags) return tags.split(',').some((t) => t.trim() === etag || t.trim() === '*');
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) <= Math.floor(since / 1000);
}

// Serves `root`; resolves with the listening server. Paths never leave the folder.
function serve(root, port, host) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
        return;
      }
      let sent = file, size = st.size, coding = null;
      for (const [c, suffix] of ENCODINGS) {
        if (!accepts(req.headers['accept-encoding'], c)) continue;
        try {
          const copy = fs.statSync(file + suffix);
          if (!copy.isFile()) continue;
          [sent, size, coding] = [file + suffix, copy.size, c];
          break;
        } catch (e) { /* no copy in that coding */ }
      }
      const etag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}${coding ? '-' + coding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        'Last-Modified': new Date(st.mtimeMs).toUTCString(),
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (fresh(req, etag, st.mtimeMs)) {
        res.writeHead(304, headers).end();
        return;
      }
      if (coding) headers['Content-Encoding'] = coding;
      headers['Content-Length'] = size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(sent).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [dir = 'build/web', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  serve(dir, Number(port), host).then((server) => {
    const a = server.address();
    console.log(`Serving ${path.resolve(dir)} on http://${a.address}:${a.port}/ (Ctrl-C stops)`);
  }, (err) => {
    console.error(`web: cannot serve on ${host}:${port}: ${err.message}`);
    process.exit(1);
  });
}
