// Serves the built site on a loopback address with the headers a host should send (docs/web.md):
// the page's Content-Security-Policy, revalidated caching with an ETag, brotli or gzip where the
// browser takes it, and each file's MIME type.
//
//   node hosts/web/serve.mjs DIR [PORT]     (tools/web.sh --serve)
//
// The browser test imports serveSite() to play a host's faults: a dropped network, a host that
// keeps the files' build time and sends no caching header (browsers then keep them by heuristic),
// and a request log with the bytes sent.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.otf': 'font/otf', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
// What compresses: PNG and the font are compressed already; the data package is mostly PNG but
// its sounds and texts still shrink.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.svg', '.webmanifest']);

// The page needs no inline script or style, and no eval beyond compiling its own wasm.
export const CSP = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'", "img-src 'self' blob: data:",
  "font-src 'self'", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'", "object-src 'none'",
  "base-uri 'none'", "frame-ancestors 'self'",
].join('; ');

// Serves `root`; resolves to { url, requests, offline(), online(), deploy(dir), close() }.
//   options.plain           a plain static host: no compression, no Cache-Control, no ETag; each
//                           file's Last-Modified is its time (If-Modified-Since honoured)
//   options.keepBuildTimes  with `plain`: a Date that every file's Last-Modified gives instead (a
//                           deploy that keeps the build's file times)
//   options.pages           { '/path.html': 'markup' }: extra pages of the host (a test's frame)
//   options.port            default: an ephemeral port
// `requests` logs { path, status, bytes } (bytes of the body as sent).
export function serveSite(root, options = {}) {
  options = { ...options };
  let down = false;
  const requests = [];
  const packed = new Map(); // file + encoding + mtime -> Buffer
  root = resolve(root);

  function encode(file, body, encoding, mtime) {
    const key = `${file}:${encoding}:${mtime}`;
    if (!packed.has(key)) {
      packed.set(key, encoding === 'br'
        ? brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } })
        : gzipSync(body, { level: 9 }));
    }
    return packed.get(key);
  }

  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const entry = { path, status: 0, bytes: 0 };
    requests.push(entry);
    if (down) { req.socket.destroy(); return; }
    if (options.pages && options.pages[path]) {
      entry.status = 200;
      res.writeHead(200, { 'content-type': TYPES['.html'] }).end(options.pages[path]);
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root + sep)) { entry.status = 403; res.writeHead(403).end(); return; }
    let body;
    let info;
    try {
      info = await stat(file);
      body = await readFile(file);
    } catch {
      entry.status = 404;
      res.writeHead(404).end();
      return;
    }
    const ext = extname(file);
    const headers = { 'content-type': TYPES[ext] || 'application/octet-stream', 'x-content-type-options': 'nosniff', vary: 'accept-encoding' };
    // The files are public: a page that frames the game in a sandbox (an opaque origin) may fetch
    // the program, its data and its font.
    if (!options.plain) headers['access-control-allow-origin'] = '*';
    if (ext === '.html') headers['content-security-policy'] = CSP;
    let notModified = false;
    if (options.plain) {
      const modified = options.keepBuildTimes || info.mtime;
      headers['last-modified'] = modified.toUTCString();
      const since = Date.parse(req.headers['if-modified-since'] || '');
      notModified = since >= Math.floor(modified.getTime() / 1000) * 1000;
    } else {
      // The names carry no version: every file is revalidated, and unchanged ones cost a 304.
      const etag = '"' + createHash('sha256').update(body).digest('base64url').slice(0, 22) + '"';
      headers.etag = etag;
      headers['cache-control'] = 'no-cache';
      notModified = req.headers['if-none-match'] === etag;
    }
    if (notModified) { entry.status = 304; res.writeHead(304, headers).end(); return; }
    const accepts = req.headers['accept-encoding'] || '';
    if (!options.plain && COMPRESSIBLE.has(ext) && body.length > 512) {
      const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
      if (encoding) {
        body = encode(file, body, encoding, info.mtimeMs);
        headers['content-encoding'] = encoding;
      }
    }
    headers['content-length'] = body.length;
    entry.status = 200;
    entry.bytes = req.method === 'HEAD' ? 0 : body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.on('error', fail);
    server.listen(options.port || 0, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        offline: () => { down = true; server.closeAllConnections(); },
        online: () => { down = false; },
        // Deploys another build in place of the served one (with its own build time, for `plain`).
        deploy: (dir, buildTime) => { root = resolve(dir); if (buildTime) options.keepBuildTimes = buildTime; },
        close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
      });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir = 'build/web', port = '8017'] = process.argv.slice(2);
  const site = await serveSite(dir, { port: +port });
  console.log(`web: serving ${dir} on ${site.url}`);
}
