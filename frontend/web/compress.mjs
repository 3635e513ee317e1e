// Writes FILE.br and FILE.gz beside every file of a built page, for servers
// that send a precompressed copy to a browser that accepts it (serve.mjs
// does): node compress.mjs DIST. The fonts and the icons are compressed
// already (WOFF2, PNG) and get no copy, nor does a file a copy would save
// under 5 % of; siblings whose file is gone are removed, so the folder holds
// no stale copy.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const dist = process.argv[2];
if (!dist) {
  console.error("usage: node compress.mjs DIST");
  process.exit(2);
}
const KINDS = [
  [".br", (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
  [".gz", (b) => zlib.gzipSync(b, { level: 9 })],
];
const PACKED = /\.(png|woff2)$/;
const isCopy = (name) => KINDS.some(([ext]) => name.endsWith(ext));

function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else if (!e.isFile()) continue;
    else if (isCopy(e.name)) {
      if (!fs.existsSync(p.replace(/\.(br|gz)$/, ""))) fs.rmSync(p);
    } else {
      const bytes = fs.readFileSync(p);
      for (const [ext, pack] of KINDS) {
        const packed = PACKED.test(e.name) ? null : pack(bytes);
        if (packed && packed.length < bytes.length * 0.95) fs.writeFileSync(p + ext, packed);
        else fs.rmSync(p + ext, { force: true });
      }
    }
  }
}
walk(dist);
