// The page's levels file: line N is what the game reads of lst_N.txt, and a
// folder with a gap in its levels is refused rather than shifting them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { repo } from "./browser.mjs";

function pack(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-levels-"));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(text, "latin1"));
  const out = path.join(dir, "levels.out");
  const r = spawnSync(process.execPath, [path.join(repo, "frontend/web/make_levels.mjs"), dir, out]);
  return { status: r.status, err: r.stderr.toString(), text: fs.existsSync(out) ? fs.readFileSync(out, "latin1") : null };
}

test("each level's first line, as the game reads it, one a line", () => {
  const r = pack({
    "lst_0.txt": "401,445,769\n",
    "lst_1.txt": "\xEF\xBB\xBF12,3\r\n", // a byte-order mark and a carriage return
    "lst_2.txt": "7,8\nsecond line\n",
    "lst_3.txt": "",
    "lst_10.txt.bak": "not a level",
  });
  assert.equal(r.status, 0, r.err);
  assert.equal(r.text, "401,445,769\n12,3\n7,8\n\n");
});

test("a gap or no levels at all fails the build", () => {
  const cases = [
    { name: "gap", files: { "lst_0.txt": "1", "lst_2.txt": "2" }, says: "lst_1.txt is missing" },
    { name: "leading zero is no level", files: { "lst_0.txt": "1", "lst_01.txt": "2", "lst_2.txt": "3" }, says: "lst_1.txt" },
    { name: "empty", files: {}, says: "no level files" },
  ];
  for (const c of cases) {
    const r = pack(c.files);
    assert.notEqual(r.status, 0, c.name);
    assert.ok(r.err.includes(c.says), `${c.name}: ${r.err}`);
    assert.equal(r.text, null, c.name);
  }
});
