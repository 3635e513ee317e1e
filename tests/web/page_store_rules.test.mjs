// The page store's write rule on its own, without a browser: a tab writes a
// value only over the text it last read or wrote, a change by anyone else
// stops it, and a damaged value is copied aside before it goes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const SOURCE = readFileSync(
  fileURLToPath(new URL("../../frontend/web/page/page_store.js", import.meta.url)),
  "utf8",
);
const KEY = "numtrail.progress";

// A localStorage as another tab shares it; `full` makes setItem refuse.
class Storage {
  constructor(items = {}) {
    this.items = new Map(Object.entries(items));
    this.full = false;
    this.room = Infinity; // characters of keys and values it holds at most
  }
  get length() {
    return this.items.size;
  }
  key(k) {
    return [...this.items.keys()][k] ?? null;
  }
  getItem(k) {
    return this.items.has(k) ? this.items.get(k) : null;
  }
  setItem(k, v) {
    if (this.full) {
      const e = new Error("full");
      e.name = "QuotaExceededError";
      throw e;
    }
    let used = k.length + String(v).length;
    for (const [key, value] of this.items) if (key !== k) used += key.length + value.length;
    if (used > this.room) {
      const e = new Error("full");
      e.name = "QuotaExceededError";
      throw e;
    }
    this.items.set(k, String(v));
  }
  removeItem(k) {
    this.items.delete(k);
  }
}

// One tab's store over `storage`, allowed to write unless `why` says no.
function tab(storage, why = () => "", now = () => Date.now()) {
  const banner = { hidden: true, style: {}, setAttribute() {} };
  const document = { createElement: () => banner, body: { appendChild() {} } };
  const window = { localStorage: storage };
  vm.runInNewContext(SOURCE, { window, document, Date: { now } });
  const foreign = [];
  window.numtrailStore.setGuard(why, () => foreign.push(true));
  return { store: window.numtrailStore, foreign, banner };
}

test("a value is written only over the text this tab last read or wrote", () => {
  const cases = [
    {
      name: "not read yet",
      items: { [KEY]: "TOTAL_COIN=1\n" },
      steps: (t) => t.store.write(KEY, "TOTAL_COIN=2\n"),
      refused: "the page has not read it yet",
      after: "TOTAL_COIN=1\n",
    },
    {
      name: "read, then written twice",
      items: { [KEY]: "TOTAL_COIN=1\n" },
      steps: (t) => (t.store.read(KEY), t.store.write(KEY, "TOTAL_COIN=2\n") || t.store.write(KEY, "TOTAL_COIN=3\n")),
      refused: "",
      after: "TOTAL_COIN=3\n",
    },
    {
      name: "read as absent, then written",
      items: {},
      steps: (t) => (t.store.read(KEY), t.store.write(KEY, "TOTAL_COIN=2\n")),
      refused: "",
      after: "TOTAL_COIN=2\n",
    },
    {
      name: "changed by another tab since",
      items: { [KEY]: "TOTAL_COIN=1\n" },
      steps: (t, s) => (t.store.read(KEY), s.setItem(KEY, "TOTAL_COIN=999\n"), t.store.write(KEY, "TOTAL_COIN=2\n")),
      refused: "another tab changed it since this one read it",
      foreign: true,
      after: "TOTAL_COIN=999\n",
    },
    {
      name: "created by another tab after it read none",
      items: {},
      steps: (t, s) => (t.store.read(KEY), s.setItem(KEY, "TOTAL_COIN=999\n"), t.store.write(KEY, "TOTAL_COIN=2\n")),
      refused: "another tab changed it since this one read it",
      foreign: true,
      after: "TOTAL_COIN=999\n",
    },
    {
      name: "removed by another tab since",
      items: { [KEY]: "TOTAL_COIN=1\n" },
      steps: (t, s) => (t.store.read(KEY), s.removeItem(KEY), t.store.write(KEY, "TOTAL_COIN=2\n")),
      refused: "another tab changed it since this one read it",
      foreign: true,
      after: null,
    },
    {
      name: "this tab does not hold the game",
      items: { [KEY]: "TOTAL_COIN=1\n" },
      why: () => "another tab holds the game",
      steps: (t) => (t.store.read(KEY), t.store.write(KEY, "TOTAL_COIN=2\n")),
      refused: "another tab holds the game",
      after: "TOTAL_COIN=1\n",
    },
  ];
  for (const c of cases) {
    const storage = new Storage(c.items);
    const t = tab(storage, c.why);
    assert.equal(c.steps(t, storage), c.refused, c.name);
    assert.equal(storage.getItem(KEY), c.after, c.name);
    assert.equal(t.foreign.length > 0, !!c.foreign, c.name + ": the foreign change is reported");
  }
});

test("a full storage shows the banner until a write goes through", () => {
  const storage = new Storage({ [KEY]: "A=1\n" });
  const t = tab(storage);
  t.store.read(KEY);
  storage.full = true;
  assert.equal(t.store.write(KEY, "A=2\n"), "QuotaExceededError");
  assert.equal(t.banner.hidden, false);
  assert.equal(storage.getItem(KEY), "A=1\n");
  storage.full = false;
  // What it last wrote is still what it read: the next write goes on.
  assert.equal(t.store.write(KEY, "A=3\n"), "");
  assert.equal(t.banner.hidden, true);
  assert.equal(storage.getItem(KEY), "A=3\n");
});

test("a damaged value is copied aside whole, the newest three kept", () => {
  const storage = new Storage({
    [KEY]: "bad\n",
    [KEY + ".damaged-10"]: "old 10",
    [KEY + ".damaged-30"]: "old 30",
    [KEY + ".damaged-20"]: "old 20",
  });
  const t = tab(storage);
  t.store.read(KEY);
  const got = t.store.setAside(KEY);
  assert.match(got, /^0localStorage "numtrail\.progress\.damaged-\d+"$/);
  const where = got.slice('0localStorage "'.length, -1);
  assert.equal(storage.getItem(where), "bad\n");
  assert.equal(storage.getItem(KEY), null);
  assert.deepEqual(
    [...storage.items.keys()].filter((k) => k.startsWith(KEY + ".damaged-")).sort(),
    [KEY + ".damaged-20", KEY + ".damaged-30", where].sort(),
  );
  // Gone means read as absent: the good values may be written back.
  assert.equal(t.store.write(KEY, "A=1\n"), "");
});

test("a value another tab changed is not set aside", () => {
  const storage = new Storage({ [KEY]: "bad\n" });
  const t = tab(storage);
  t.store.read(KEY);
  storage.setItem(KEY, "TOTAL_COIN=5\n");
  assert.equal(t.store.setAside(KEY), "1another tab changed it since this one read it");
  assert.equal(storage.getItem(KEY), "TOTAL_COIN=5\n");
  assert.equal(storage.length, 1);
  assert.equal(t.foreign.length, 1);
});

// Where the storage is short of room for the copy: older copies make way
// for the newest; with no room even then the value stays (the good values
// then replace it) and the reply says only room was missing.
test("a damaged value is set aside within the storage's room", () => {
  const bad = "bad".repeat(20); // 60 characters
  const aside = (t) => KEY + ".damaged-" + t;
  const cases = [
    { name: "room to spare", room: Infinity, reply: /^0/, copies: [aside(50), aside(10), aside(20)] },
    { name: "room once the older copies go", room: 220, reply: /^0/, copies: [aside(50)] },
    {
      name: "no room even then",
      room: 130,
      reply: /^2QuotaExceededError: no room for a copy of 60 characters$/,
      copies: [],
      stays: true,
    },
  ];
  for (const c of cases) {
    const storage = new Storage({ [KEY]: bad, [aside(10)]: "old 10", [aside(20)]: "old 20" });
    storage.room = c.room;
    const t = tab(storage, undefined, () => 50);
    t.store.read(KEY);
    assert.match(t.store.setAside(KEY), c.reply, c.name);
    assert.equal(storage.getItem(KEY), c.stays ? bad : null, c.name + ": the live value");
    const copies = [...storage.items.keys()].filter((k) => k.includes(".damaged-"));
    assert.deepEqual(copies.sort(), c.copies.sort(), c.name + ": the copies kept");
    if (!c.stays) assert.equal(storage.getItem(aside(50)), bad, c.name + ": the copy is the value whole");
  }
});

test("two values set aside in the same millisecond are both kept", () => {
  const storage = new Storage({ [KEY]: "bad 1\n" });
  const t = tab(storage, undefined, () => 77);
  t.store.read(KEY);
  assert.match(t.store.setAside(KEY), /^0/);
  assert.equal(t.store.write(KEY, "bad 2\n"), "");
  const second = t.store.setAside(KEY);
  assert.match(second, /^0/);
  const copies = [...storage.items.entries()].filter(([k]) => k.includes(".damaged-")).map(([, v]) => v);
  assert.deepEqual(copies.sort(), ["bad 1\n", "bad 2\n"]);
});
