// Writes the level files of a folder as one text the page reads once:
// node make_levels.mjs DATA_DIR OUT. Line N is the first line of lst_N.txt
// (the only line the game reads), without a byte-order mark or carriage
// returns. The levels must run from lst_0 without a gap.
import fs from "node:fs";
import path from "node:path";

const [dir, out] = process.argv.slice(2);
if (!dir || !out) {
  console.error("usage: node make_levels.mjs DATA_DIR OUT");
  process.exit(2);
}

const numbers = [];
for (const name of fs.readdirSync(dir)) {
  const m = /^lst_(0|[1-9]\d*)\.txt$/.exec(name);
  if (m) numbers.push(Number(m[1]));
}
numbers.sort((a, b) => a - b);
numbers.forEach((n, k) => {
  if (n !== k) {
    console.error(`make_levels: ${path.join(dir, "lst_" + k + ".txt")} is missing`);
    process.exit(1);
  }
});
if (numbers.length === 0) {
  console.error(`make_levels: no level files in ${dir}`);
  process.exit(1);
}

const lines = numbers.map((n) => {
  let text = fs.readFileSync(path.join(dir, `lst_${n}.txt`), "latin1");
  if (text.startsWith("\xEF\xBB\xBF")) text = text.slice(3);
  return text.split("\n", 1)[0].replace(/\r/g, "");
});
fs.writeFileSync(out, Buffer.from(lines.join("\n") + "\n", "latin1"));
