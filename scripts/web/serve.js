// Serves a built web folder over HTTP, for ./play.sh --web and the browser tests: only
// files under the folder, with their content types; the precompressed copy beside a
// file (.br, else .gz) when the browser takes that encoding.
//
//   node scripts/web/serve.js DIR [--port N] [--host ADDR]
//
// Prints "serving DIR at http://HOST:PORT/" once it listens (port 0 picks a free one).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const args = process.argv.slice(2);
let root = null;
let port = 8080;
let host = "127.0.0.1";
for (let i = 0; i < args.length; i++) {
  if (args[i] === "--port") port = Number(args[++i]);
  else if (args[i] === "--host") host = args[++i];
  else if (root === null) root = path.resolve(args[i]);
  else {
    console.error(`serve.js: unexpected argument '${args[i]}'`);
    process.exit(2);
  }
}
if (!root || !Number.isInteger(port) || port < 0 || port > 65535 || !host) {
  console.error("usage: node scripts/web/serve.js DIR [--port N] [--host ADDR]");
  process.exit(2);
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

// Whether an Accept-Encoding header takes `encoding` (named, and not with q=0).
function takes(accept, encoding) {
  return (accept || "").split(",").some((part) => {
    const [name, ...params] = part.trim().split(";");
    if (name.trim().toLowerCase() !== encoding) return false;
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    return !q || Number(q[1]) > 0;
  });
}

const server = http.createServer((req, res) => {
  let file;
  try {
    const url = new URL(req.url, "http://localhost");
    file = path.join(root, decodeURIComponent(url.pathname));
  } catch {
    res.writeHead(400).end("bad request\n");
    return;
  }
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end("forbidden\n");
    return;
  }
  if (file.endsWith(path.sep) || file === root) file = path.join(file, "index.html");
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405).end("method not allowed\n");
    return;
  }
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": "no-cache",
    Vary: "Accept-Encoding",
  };
  let body = file;
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (takes(req.headers["accept-encoding"], encoding) && fs.existsSync(file + suffix)) {
      body = file + suffix;
      headers["Content-Encoding"] = encoding;
      break;
    }
  }
  fs.stat(body, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404).end("not found\n");
      return;
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else fs.createReadStream(body).pipe(res);
  });
});
server.on("error", (e) => {
  console.error(`serve.js: cannot serve on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const a = server.address();
  const shown = a.family === "IPv6" ? `[${a.address}]` : a.address;
  console.log(`serving ${root} at http://${shown}:${a.port}/`);
});
