// Writes a C++ source holding files the page's game reads at start (the
// configuration), so the wasm needs no file system and no download beside
// it: node embed_files.mjs OUT.cpp NAME=FILE... (NAME is the path the game
// reads, /assets/config.ini). The game reads them through
// frontend/web/bundle_reader.h.
import fs from "node:fs";

const [out, ...pairs] = process.argv.slice(2);
if (!out || !pairs.length || pairs.some((p) => !p.includes("="))) {
  console.error("usage: node embed_files.mjs OUT.cpp NAME=FILE...");
  process.exit(2);
}
const entries = pairs.map((p) => {
  const at = p.indexOf("=");
  const name = p.slice(0, at);
  const bytes = fs.readFileSync(p.slice(at + 1));
  const rows = [];
  for (let i = 0; i < bytes.length; i += 24) rows.push("    " + [...bytes.subarray(i, i + 24)].map((b) => b + ",").join(""));
  return { name, length: bytes.length, rows };
});
const text = [
  "// Written by the build (frontend/web/embed_files.mjs): do not edit.",
  '#include "frontend/web/bundle_reader.h"',
  "",
  "namespace eng::web {",
  "namespace {",
  ...entries.flatMap((e, k) => [`const unsigned char kFile${k}[] = {`, ...e.rows, "    0};"]),
  "}  // namespace",
  "",
  "const BundledFile kBundledFiles[] = {",
  ...entries.map((e, k) => `    {${JSON.stringify(e.name)}, reinterpret_cast<const char*>(kFile${k}), ${e.length}},`),
  "};",
  `const int kBundledFileCount = ${entries.length};`,
  "",
  "}  // namespace eng::web",
  "",
].join("\n");
// Unchanged text is not written again, so nothing rebuilds for nothing.
if (!fs.existsSync(out) || fs.readFileSync(out, "utf8") !== text) fs.writeFileSync(out, text);
