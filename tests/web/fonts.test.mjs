// The page's fonts are cut down to the characters the game can show. Every
// text the game can draw must be in them: the string literals of the game's
// code (the interface, the stand-in ad screens, the app's screens), the
// page's own turn screen, the configuration's values, the level files, and
// the digits and signs of numbers. A character written as an escape ("\xEF")
// is a byte, not text, and is left out.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { repo, dist } from "./browser.mjs";

const GAME_DIRS = ["ui", "app", "ads", "board", "play", "common"];

function sources(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...sources(p));
    else if (/\.(cpp|h)$/.test(e.name)) out.push(p);
  }
  return out;
}

// The string literals of C++ text, comments skipped, escapes dropped
// except the plain ones.
export function literals(code) {
  const out = [];
  let i = 0;
  while (i < code.length) {
    const c = code[i];
    if (c === "/" && code[i + 1] === "/") i = code.indexOf("\n", i) < 0 ? code.length : code.indexOf("\n", i);
    else if (c === "/" && code[i + 1] === "*") i = code.indexOf("*/", i + 2) + 2;
    else if (c === "'") {
      i++;
      while (i < code.length && code[i] !== "'") i += code[i] === "\\" ? 2 : 1;
      i++;
    } else if (c === '"') {
      let s = "";
      i++;
      while (i < code.length && code[i] !== '"') {
        if (code[i] === "\\") {
          const e = code[i + 1];
          if (e === "n" || e === "t") s += " ";
          else if (e === '"' || e === "\\" || e === "'") s += e;
          i += 2;
          if (e === "x") while (/[0-9a-fA-F]/.test(code[i])) i++;
        } else s += code[i++];
      }
      i++;
      out.push(s);
    } else i++;
  }
  return out;
}

function shownCharacters() {
  const where = new Map(); // character -> a file it comes from
  const add = (text, file) => {
    for (const ch of text) if (ch >= " " && !where.has(ch)) where.set(ch, file);
  };
  for (const dir of GAME_DIRS)
    for (const file of sources(path.join(repo, dir)))
      for (const s of literals(fs.readFileSync(file, "utf8"))) add(s, path.relative(repo, file));
  const html = fs.readFileSync(path.join(repo, "frontend/web/page/index.html"), "utf8");
  add(/<p>([^<]*)<\/p>/.exec(html)[1], "index.html (the turn screen)");
  for (const line of fs.readFileSync(path.join(repo, "assets/config.ini"), "utf8").split("\n"))
    if (!line.startsWith("#")) add(line, "assets/config.ini");
  const data = path.join(repo, "assets/Data");
  for (const f of fs.readdirSync(data)) add(fs.readFileSync(path.join(data, f), "utf8").replace(/^\uFEFF/, ""), "assets/Data/" + f);
  add("0123456789-+.,%", "numbers");
  return where;
}

function cmap(font) {
  const py = "import sys, json\nfrom fontTools.ttLib import TTFont\nprint(json.dumps(sorted(TTFont(sys.argv[1]).getBestCmap())))";
  return new Set(JSON.parse(execFileSync("/usr/bin/python3", ["-c", py, font]).toString()));
}

test("the literals of C++ text are read as the compiler reads them", () => {
  const code = `// "in a comment"\nf("LEVEL " + g('"'), "a\\"b", "\\xEF\\xBB\\xBFx");\n/* "no" */ h("\\tHINT\\n");`;
  assert.deepEqual(literals(code), ["LEVEL ", 'a"b', "x", " HINT "]);
});

test("every character the game can show is in both of the page's fonts", () => {
  const shown = shownCharacters();
  for (const text of ["NUMBER", "HINT", " FOUND", "LEVEL "]) assert.ok([...text].every((ch) => shown.has(ch)), text);
  for (const weight of ["Regular", "Bold"]) {
    const font = path.join(dist, "assets/fonts", `Roboto-${weight}.woff2`);
    assert.equal(fs.readFileSync(font).subarray(0, 4).toString("latin1"), "wOF2", font + " is WOFF2");
    const have = cmap(font);
    const missing = [...shown].filter(([ch]) => !have.has(ch.codePointAt(0))).map(([ch, file]) => `${JSON.stringify(ch)} (${file})`);
    assert.deepEqual(missing, [], `Roboto-${weight}.woff2 lacks characters the game shows`);
  }
});
