// The page's server sends a file's precompressed copy when the browser takes
// its encoding, with the file's own type and Vary: Accept-Encoding; the
// build's copies are the files' bytes, and the offline worker lists the
// files, not the copies.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { serve, dist } from "./browser.mjs";

const JS = "console.log('the page');\n".repeat(20);
let server;
before(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-serve-"));
  fs.writeFileSync(path.join(dir, "a.js"), JS);
  fs.writeFileSync(path.join(dir, "a.js.br"), zlib.brotliCompressSync(JS));
  fs.writeFileSync(path.join(dir, "a.js.gz"), zlib.gzipSync(JS));
  fs.writeFileSync(path.join(dir, "b.wasm"), "plain");
  fs.writeFileSync(path.join(dir, "b.wasm.gz"), zlib.gzipSync("plain"));
  fs.writeFileSync(path.join(dir, "c.txt"), "no copies");
  server = await serve({ dir });
});
after(() => server?.stop());

function get(file, accept, method = "GET") {
  return new Promise((resolve, reject) => {
    const headers = accept === null ? {} : { "Accept-Encoding": accept };
    const req = http.request(server.url + file, { method, headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on("error", reject);
    req.end();
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };

test("each file is sent in the best encoding the browser takes", async () => {
  const cases = [
    { name: "brotli first", file: "a.js", accept: "gzip, deflate, br", enc: "br", body: JS },
    { name: "gzip only", file: "a.js", accept: "gzip", enc: "gzip", body: JS },
    { name: "brotli refused with q=0", file: "a.js", accept: "br;q=0, gzip", enc: "gzip", body: JS },
    { name: "no header", file: "a.js", accept: null, enc: "none", body: JS },
    { name: "identity only", file: "a.js", accept: "identity", enc: "none", body: JS },
    { name: "only a gzip copy", file: "b.wasm", accept: "br, gzip", enc: "gzip", body: "plain" },
    { name: "no copies", file: "c.txt", accept: "br, gzip", enc: "none", body: "no copies", vary: false },
    { name: "a copy asked for by name", file: "a.js.gz", accept: "gzip", enc: "none", body: zlib.gzipSync(JS), vary: false },
  ];
  for (const c of cases) {
    const r = await get(c.file, c.accept);
    assert.equal(r.status, 200, c.name);
    assert.equal(r.headers["content-encoding"] ?? "none", c.enc, c.name);
    assert.equal(r.headers["vary"], c.vary === false ? undefined : "Accept-Encoding", c.name);
    assert.equal(Number(r.headers["content-length"]), r.body.length, c.name);
    if (typeof c.body === "string") assert.equal(decode[c.enc](r.body).toString(), c.body, c.name);
    else assert.equal(r.body.length, c.body.length, c.name);
  }
  const wasm = await get("b.wasm", "gzip");
  assert.equal(wasm.headers["content-type"], "application/wasm", "the file's own type, not the copy's");
  const head = await get("a.js", "br", "HEAD");
  assert.equal(head.headers["content-encoding"], "br");
  assert.equal(head.body.length, 0);
  assert.equal((await get("missing.js", "br")).status, 404);
});

test("the build's copies hold their files' bytes and the worker lists only the files", () => {
  const files = [];
  const walk = (d, rel = "") => {
    for (const e of fs.readdirSync(path.join(d, rel), { withFileTypes: true })) {
      const name = rel ? rel + "/" + e.name : e.name;
      if (e.isDirectory()) walk(d, name);
      else files.push(name);
    }
  };
  walk(dist);
  const copies = files.filter((f) => /\.(br|gz)$/.test(f));
  for (const big of ["numtrail.wasm", "numtrail.js", "index.html", "sw.js"]) assert.ok(copies.includes(big + ".br"), big + ".br");
  for (const c of copies) {
    const original = c.replace(/\.(br|gz)$/, "");
    assert.ok(files.includes(original), c + " has its file");
    const unpack = c.endsWith(".br") ? zlib.brotliDecompressSync : zlib.gunzipSync;
    assert.ok(unpack(fs.readFileSync(path.join(dist, c))).equals(fs.readFileSync(path.join(dist, original))), c);
  }
  const sw = fs.readFileSync(path.join(dist, "sw.js"), "utf8");
  const listed = JSON.parse(/const FILES = (\[.*?\]);/s.exec(sw)[1]);
  assert.deepEqual(listed.sort(), files.filter((f) => !copies.includes(f) && f !== "sw.js").sort());
});
