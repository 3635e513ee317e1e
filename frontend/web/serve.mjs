// A plain static server for the page on the loopback interface: no special
// headers, as any static host. A file with a precompressed copy beside it
// (FILE.br, FILE.gz, written by the build) is sent as that copy when the
// browser accepts its encoding. Usage: node serve.mjs DIR [PORT] (0: any
// free port). Prints "http://127.0.0.1:PORT/" once listening.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8080);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".svg": "image/svg+xml",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".wav": "audio/wav",
  ".txt": "text/plain; charset=utf-8",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
};

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (rel.endsWith("/")) rel += "index.html";
  const file = path.join(root, path.normalize(rel));
  // Nothing outside the served folder.
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    };
    let send = file;
    const copies = ENCODINGS.filter((e) => fs.existsSync(file + e.ext));
    if (copies.length) {
      // Caches keep one answer per encoding the browser asked for.
      headers["Vary"] = "Accept-Encoding";
      const accepted = acceptedEncodings(req.headers["accept-encoding"]);
      const pick = copies.find((e) => accepted.has(e.name));
      if (pick) {
        send = file + pick.ext;
        headers["Content-Encoding"] = pick.name;
      }
    }
    fs.readFile(send, (err2, data) => {
      if (err2) {
        res.writeHead(500).end();
        return;
      }
      headers["Content-Length"] = data.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : data);
    });
  });
});

// Best first.
const ENCODINGS = [
  { name: "br", ext: ".br" },
  { name: "gzip", ext: ".gz" },
];

// The encodings an Accept-Encoding header takes ("gzip, br;q=1.0"); one
// given with q=0 is refused.
function acceptedEncodings(header) {
  const out = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name.trim());
  }
  return out;
}
server.listen(port, "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
