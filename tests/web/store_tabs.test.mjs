// The page's progress against what a browser does to it: a second tab, a
// full or refusing storage, damaged values, and address values the game does
// not take. Nothing stored may be lost, and the page always paints.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedChromium, dump, script } from "./browser.mjs";
import { FILL_STATEMENTS as FILL } from "./tabs_quota.mjs";

const shared = servedChromium();

const DESKTOP = { viewport: { width: 540, height: 1170 }, deviceScaleFactor: 2 };
const KEY = "numtrail.progress";
const AWAY = "Number Trail is open in another tab";

// A page of the context with its console lines; resolves once it plays or
// shows that another tab does.
async function open(context, query = "?seed=1&screen=1080x2340&dpi=420") {
  const page = await context.newPage();
  const lines = { error: [], warning: [] };
  page.on("console", (m) => lines[m.type()]?.push(m.text()));
  page.on("pageerror", (e) => lines.error.push("page error: " + e.message));
  await page.goto(shared.server.url + query);
  await page.waitForFunction(
    () => (window.numtrail && window.numtrail.stats().paints > 0) || document.getElementById("nt-play-here"),
    null,
    { timeout: 15000 }
  );
  return { page, lines };
}

const playing = (page) =>
  page.waitForFunction(() => window.numtrail.dump() !== null && window.numtrail.stats().paints > 0, null, {
    timeout: 15000,
  });

// The tab shows the words and the button, and runs no game.
async function assertAway(page) {
  await page.locator("#nt-play-here").waitFor({ state: "visible", timeout: 8000 });
  assert.equal((await page.locator("#nt-away p").textContent()).trim(), AWAY);
  assert.equal((await page.locator("#nt-play-here").textContent()).trim(), "Play here");
  assert.equal(await dump(page).catch(() => null), null);
  await assert.rejects(script(page, "dump"), /another tab/);
}

const stored = (page, key = KEY) => page.evaluate((k) => localStorage.getItem(k), key);
const asideCopies = (page) =>
  page.evaluate((k) => {
    const out = [];
    for (let i = 0; i < localStorage.length; ++i)
      if (localStorage.key(i).startsWith(k + ".damaged-")) out.push(localStorage.getItem(localStorage.key(i)));
    return out;
  }, KEY);

// Scripts every page of a context runs first: the first one seeds the store.
function seedOnce(text, then = "") {
  return `(() => {
    if (!localStorage.getItem("nt.test.seeded")) {
      localStorage.setItem("nt.test.seeded", "1");
      localStorage.setItem(${JSON.stringify(KEY)}, ${JSON.stringify(text)});
      ${then}
    }
  })();`;
}
const NO_LOCKS = "Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });";

const MODES = [
  { name: "Web Locks", init: "" },
  { name: "an owner key in localStorage (no Web Locks)", init: NO_LOCKS },
];

for (const mode of MODES) {
  test(`two tabs with ${mode.name}: one plays, Play here takes over, the older closed last keeps the newer progress`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    if (mode.init) await context.addInitScript(mode.init);
    try {
      const old = await open(context);
      await playing(old.page);
      const fresh = await open(context);
      await assertAway(fresh.page);

      await fresh.page.click("#nt-play-here");
      await playing(fresh.page);
      await assertAway(old.page);
      const owner = JSON.parse((await stored(fresh.page, "numtrail.owner")) || "null");
      assert.equal(owner !== null, !!mode.init, "the owner key is what holds the game without Web Locks");
      await script(fresh.page, "store REWARD_COUNT 1\nstore TOTAL_COIN 400\nstore RQ_CURR_LEVEL 1\nframes 2");
      const want = "REWARD_COUNT=1\nRQ_CURR_LEVEL=1\nTOTAL_COIN=400\n";
      assert.equal(await stored(fresh.page), want);
      assert.equal(await fresh.page.locator("#nt-not-saved").count(), 0, "no word of unsaved progress");

      // The older tab is hidden, shown and closed last: it writes nothing.
      await fresh.page.close({ runBeforeUnload: true });
      await old.page.evaluate(() => {
        Object.defineProperty(document, "hidden", { get: () => true, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
        window.dispatchEvent(new Event("pagehide"));
      });
      await old.page.close({ runBeforeUnload: true });

      const next = await open(context);
      await playing(next.page);
      assert.deepEqual((await dump(next.page)).store, { REWARD_COUNT: 1, RQ_CURR_LEVEL: 1, TOTAL_COIN: 400 });
      assert.equal(await stored(next.page), want);
      assert.deepEqual([...old.lines.error, ...fresh.lines.error, ...next.lines.error], []);
    } finally {
      await context.close();
    }
  });
}

// Without Web Locks an owner key left by a tab that went without letting go
// (a crash, a killed browser) holds the game only while its heartbeat is
// recent: an old one is a tab that is gone, and the new tab plays at once.
test("without Web Locks, an owner key left by a gone tab holds the game only while its beat is recent", async () => {
  for (const c of [
    { name: "a beat a minute old", age: 60000, plays: true },
    { name: "a beat just now", age: 0, plays: false },
  ]) {
    const context = await shared.browser.newContext(DESKTOP);
    await context.addInitScript(
      NO_LOCKS +
        `if (!sessionStorage.getItem("nt.test.owner")) {
          sessionStorage.setItem("nt.test.owner", "1");
          localStorage.setItem("numtrail.owner", JSON.stringify({ id: "gone", beat: Date.now() - ${c.age} }));
        }`
    );
    try {
      const tab = await open(context);
      if (c.plays) await playing(tab.page);
      else await assertAway(tab.page);
      assert.equal(await tab.page.evaluate(() => document.getElementById("nt-play-here") !== null && !document.getElementById("nt-away").hidden), !c.plays, c.name);
    } finally {
      await context.close();
    }
  }
});

// A holder that cannot answer (a tab stuck in a long task, or frozen) is
// taken from after a while; when it runs again it stops.
for (const mode of MODES) {
  test(`with ${mode.name}, Play here takes the game from a tab that does not answer, which stops when it runs again`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    if (mode.init) await context.addInitScript(mode.init);
    try {
      const old = await open(context);
      await playing(old.page);
      await script(old.page, "store TOTAL_COIN 300\nframes 2");
      const fresh = await open(context);
      await assertAway(fresh.page);
      const stuck = old.page.evaluate(() => {
        const end = Date.now() + 5000;
        while (Date.now() < end);
      });
      const t0 = Date.now();
      await fresh.page.click("#nt-play-here");
      await playing(fresh.page);
      assert.ok(Date.now() - t0 >= 2500, "taken after waiting for an answer");
      await script(fresh.page, "store TOTAL_COIN 700\nframes 2");
      await stuck;
      await assertAway(old.page);
      await old.page.close({ runBeforeUnload: true });
      assert.deepEqual((await dump(fresh.page)).store, { TOTAL_COIN: 700 });
      assert.equal(await stored(fresh.page), "TOTAL_COIN=700\n");
    } finally {
      await context.close();
    }
  });
}

// Something else writes the store (an older page, a tab of another build):
// seen from another tab (a storage event), or found by the next write.
for (const c of [
  { name: "another tab", from: "other" },
  { name: "no event before the next write", from: "self", write: "store TOTAL_COIN 5" },
]) {
  test(`a tab whose stored progress changes under it (${c.name}) stops instead of writing over it`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    try {
      const a = await open(context);
      await playing(a.page);
      await script(a.page, "store TOTAL_COIN 300\nframes 2");
      const b = await open(context);
      await assertAway(b.page);
      const writer = c.from === "self" ? a.page : b.page;
      await writer.evaluate((k) => localStorage.setItem(k, "TOTAL_COIN=7\n"), KEY);
      if (c.write) await assert.rejects(script(a.page, c.write), /cannot store/);
      await assertAway(a.page);
      assert.equal(await stored(a.page), "TOTAL_COIN=7\n");
    } finally {
      await context.close();
    }
  });
}

test("two tabs with 150 coins buy one hint between them; the older one takes the game back with the newer coins", async () => {
  const context = await shared.browser.newContext(DESKTOP);
  await context.addInitScript(seedOnce("TOTAL_COIN=150\n"));
  const buy = "click btnHint\nwait 0.3\nclick btnOK\nwait 0.5\ndump";
  const hinted = (d) => d.board.labels.some((l) => l.color.join() !== "255,255,255,255");
  try {
    const a = await open(context);
    await playing(a.page);
    await script(a.page, "click btnPlay\nwait 0.6");
    const b = await open(context);
    await assertAway(b.page);
    await b.page.click("#nt-play-here");
    await playing(b.page);
    await script(b.page, "click btnPlay\nwait 0.6");

    let hints = 0;
    for (const tab of [b, a]) {
      const got = await script(tab.page, buy).catch(() => []);
      if (got.length && hinted(got[0]) && got[0].store.TOTAL_COIN === 0) ++hints;
    }
    assert.equal(hints, 1, "one hint for 150 coins");
    // The coins, and the board with its hint kept beside them in the same write.
    assert.match(await stored(b.page), /^TOTAL_COIN=0\nKEPT_BOARD="v1 L=0 [^"\n]*"\n$/);

    // The older tab played already: Play here starts it anew on the stored coins.
    await a.page.click("#nt-play-here");
    await a.page.waitForFunction(() => window.numtrail && window.numtrail.dump() !== null, null, { timeout: 15000 });
    assert.equal((await dump(a.page)).store.TOTAL_COIN, 0);
    await assertAway(b.page);
  } finally {
    await context.close();
  }
});

test("with storage turned off, a tab that played takes the game back with Play here", async () => {
  const context = await shared.browser.newContext(DESKTOP);
  await context.addInitScript(() => {
    for (const name of ["localStorage", "sessionStorage"])
      Object.defineProperty(window, name, {
        get() {
          throw new DOMException("storage is off", "SecurityError");
        },
      });
  });
  try {
    const a = await open(context);
    await playing(a.page);
    const b = await open(context);
    await assertAway(b.page);
    await b.page.click("#nt-play-here");
    await playing(b.page);
    await assertAway(a.page);
    await a.page.click("#nt-play-here");
    await a.page.waitForFunction(() => window.numtrail && window.numtrail.dump() !== null, null, { timeout: 15000 });
    await assertAway(b.page);
  } finally {
    await context.close();
  }
});

const REFUSE = `
  Storage.prototype.setItem = function () { throw new DOMException("refused", "QuotaExceededError"); };`;

// Finishes the level on the board by tracing every target, and goes on to
// the next one.
async function finishLevel(page) {
  const [d] = await script(page, "dump");
  for (const t of d.board.targets) await script(page, `trace ${t.cells.flat().join(" ")}\nwait 0.2`);
  const [done] = await script(page, "wait 2.5\ndump");
  assert.equal(done.ui.canvasSS, true, "the level-complete panel");
  // An ad's close button takes presses from its first second on.
  if (done.ads && done.ads.showing) await script(page, "wait 1\nclick btnAdClose").catch(() => {});
  const [next] = await script(page, "wait 0.5\nclick btnNext\nwait 0.6\ndump");
  return next;
}

for (const c of [
  { name: "a filled quota", then: FILL, init: "" },
  { name: "a setItem that refuses every write", then: "", init: REFUSE },
]) {
  test(`${c.name}: the stored progress is played, and the page says once that it is not saved`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    await context.addInitScript(seedOnce("TOTAL_COIN=999\nRQ_CURR_LEVEL=99\n", c.then) + c.init);
    try {
      const { page } = await open(context);
      await playing(page);
      const [d] = await script(page, "click btnPlay\nwait 0.6\ndump");
      assert.equal(d.board.level, 99);
      assert.equal(d.store.TOTAL_COIN, 999);
      assert.equal(await page.locator("#nt-not-saved").count(), 0, "nothing failed yet");
      // The next level and a hint: two longer texts the browser refuses, one word on the page.
      const next = await finishLevel(page);
      assert.equal(next.board.level, 100);
      const [after] = await script(page, "click btnHint\nwait 0.3\nclick btnOK\nwait 0.5\ndump");
      assert.equal(after.store.TOTAL_COIN, 849, "play goes on with the coins in memory");
      const banner = page.locator("#nt-not-saved");
      assert.equal(await banner.count(), 1);
      assert.ok(await banner.isVisible());
      assert.match(await banner.textContent(), /not being saved/);
      assert.equal(await stored(page), "TOTAL_COIN=999\nRQ_CURR_LEVEL=99\n");
    } finally {
      await context.close();
    }
  });
}

// Damaged values: the good lines are played, the damaged text is kept aside
// whole (or, with no room for a copy, replaced), reported in one line, and
// saving goes on.
const BIG = "TOTAL_COIN=999\nRQ_CURR_LEVEL=41\n" + "#".repeat(4 << 20);
for (const c of [
  {
    name: "a letter in a number",
    text: "TOTAL_COIN=12\nRQ_CURR_LEVEL=oops\n",
    values: { TOTAL_COIN: 12 },
    aside: true,
    line: /damaged; kept its 1 good value; kept it aside as localStorage "numtrail\.progress\.damaged-\d+"/,
  },
  {
    name: "a NUL",
    text: "TOTAL_COIN=12\n\0\nRQ_CURR_LEVEL=40\n",
    values: { TOTAL_COIN: 12, RQ_CURR_LEVEL: 40 },
    aside: true,
    line: /damaged; kept its 2 good values; kept it aside/,
  },
  {
    name: "a 4 MB damaged value with no room for its copy",
    text: BIG,
    values: { TOTAL_COIN: 999, RQ_CURR_LEVEL: 41 },
    aside: false,
    line: /damaged; kept its 2 good values; no room to keep it aside \(QuotaExceededError.*\), so the good values replace it/,
  },
]) {
  test(`a damaged stored value (${c.name}) is set aside, reported once, and saving goes on`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    await context.addInitScript(seedOnce(c.text));
    try {
      const first = await open(context);
      await playing(first.page);
      assert.deepEqual((await dump(first.page)).store, c.values);
      assert.equal(first.lines.error.length, 1, first.lines.error.join("\n"));
      assert.match(first.lines.error[0], c.line);
      assert.deepEqual(await asideCopies(first.page), c.aside ? [c.text] : []);
      await script(first.page, "store TOTAL_COIN 1000\nframes 2");
      await first.page.close();

      const again = await open(context);
      await playing(again.page);
      assert.deepEqual((await dump(again.page)).store, { ...c.values, TOTAL_COIN: 1000 });
      assert.deepEqual(again.lines.error, []);
      assert.equal(await again.page.locator("#nt-not-saved").count(), 0);
    } finally {
      await context.close();
    }
  });
}

// What the game refuses for --screen, --dpi and --seed is ignored with one
// warning; the page paints either way. What it takes is taken.
const ON_VIEWPORT = { w: 1080, h: 2340, dpi: 320 }; // 540x1170 CSS pixels at 2x
for (const c of [
  { query: "?screen=10x10", screen: ON_VIEWPORT },
  { query: "?screen=00x00", screen: ON_VIEWPORT },
  { query: "?screen=99999x99999", screen: ON_VIEWPORT },
  { query: "?screen=1080x2340%00", screen: ON_VIEWPORT },
  { query: "?dpi=2001", screen: ON_VIEWPORT },
  { query: "?seed=-1&screen=1080x&dpi=4.5", screen: ON_VIEWPORT },
  { query: "?screen=8193x64&dpi=420", screen: { ...ON_VIEWPORT, dpi: 420 } },
  { query: "?seed=18446744073709551615&screen=0064x8192&dpi=2000", screen: { w: 64, h: 8192, dpi: 2000 }, ok: true },
  { query: "?screen=720x1280&dpi=0", screen: { w: 720, h: 1280, dpi: 0 }, ok: true },
]) {
  test(`address ${c.query}: ${c.ok ? "taken" : "ignored with one warning"}, and the page paints`, async () => {
    const context = await shared.browser.newContext(DESKTOP);
    try {
      const { page, lines } = await open(context, c.query);
      await playing(page);
      assert.deepEqual((await dump(page)).screen, c.screen);
      const ignoring = lines.warning.filter((w) => /ignoring/.test(w));
      assert.equal(ignoring.length, c.ok ? 0 : 1, lines.warning.join("\n"));
      assert.deepEqual(lines.error, []);
    } finally {
      await context.close();
    }
  });
}
