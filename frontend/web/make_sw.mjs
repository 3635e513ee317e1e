// Writes the offline worker of a built page: node make_sw.mjs DIST TEMPLATE.
// Every file of DIST is listed, and the cache is named by a hash of their
// names and contents, so any change to the build is a new cache. The
// precompressed copies (.br, .gz) are not: the server sends one in place of
// its file, and the cache keeps what the browser decoded.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [dist, template] = process.argv.slice(2);
if (!dist || !template) {
  console.error("usage: node make_sw.mjs DIST TEMPLATE");
  process.exit(2);
}
const OUT = "sw.js";

function walk(dir, rel = "") {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const name = rel ? rel + "/" + e.name : e.name;
    if (e.isDirectory()) out.push(...walk(dir, name));
    else if (e.isFile() && name !== OUT && !/\.(br|gz)$/.test(name)) out.push(name);
  }
  return out;
}

const files = walk(dist).sort();
const hash = crypto.createHash("sha256");
for (const f of files) {
  hash.update(f + "\0");
  hash.update(fs.readFileSync(path.join(dist, f)));
  hash.update("\0");
}
const text = fs
  .readFileSync(template, "utf8")
  .replace("@BUILD_HASH@", hash.digest("hex").slice(0, 16))
  .replace("@BUILD_FILES@", JSON.stringify(files, null, 1).replace(/\n\s*/g, " "));
fs.writeFileSync(path.join(dist, OUT), text);
