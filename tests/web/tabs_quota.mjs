// One tab holds the game, and a full storage, in any engine: through a
// session of firefox.mjs or webkit.mjs with newTab() (tabs of one profile,
// each with evaluate, goto, click(selector) and closeTab()). Waits poll the
// page: no fixed sleeps.
import assert from "node:assert/strict";
import { until, script } from "./play.mjs";
import { serve } from "./browser.mjs";

const KEY = "numtrail.progress";
const AWAY = "Number Trail is open in another tab";
const QUERY = "?seed=1&screen=1080x2340&dpi=420";

const playing = (t) =>
  until("the game to play", () => t.evaluate("!!(window.numtrail && window.numtrail.dump() && window.numtrail.stats().paints > 0)"));

// The tab shows the words and the button, and runs no game.
async function assertAway(t) {
  const shown = await until("the words of another tab", () =>
    t.evaluate(`(() => {
      const b = document.getElementById("nt-play-here"), box = document.getElementById("nt-away");
      return !!b && !box.hidden && !b.disabled && [box.querySelector("p").textContent.trim(), b.textContent.trim()];
    })()`)
  );
  assert.deepEqual(shown, [AWAY, "Play here"]);
  assert.equal(await t.evaluate("window.numtrail ? window.numtrail.dump() : null"), null);
}

const stored = (t) => t.evaluate(`localStorage.getItem(${JSON.stringify(KEY)})`);

// Two tabs: the newer one is away, Play here takes the game over, the older
// one shows the words; what the newer one wrote outlives the older closed last.
export async function twoTabs(b, url) {
  const old = b;
  await old.goto(url + QUERY);
  await playing(old);
  const fresh = await b.newTab();
  await fresh.goto(url + QUERY);
  await assertAway(fresh);

  await fresh.click("#nt-play-here");
  await playing(fresh);
  await assertAway(old);
  await script(fresh, "store REWARD_COUNT 1\nstore TOTAL_COIN 400\nstore RQ_CURR_LEVEL 1\nframes 2");
  const want = "REWARD_COUNT=1\nRQ_CURR_LEVEL=1\nTOTAL_COIN=400\n";
  assert.equal(await stored(fresh), want);
  assert.equal(await fresh.evaluate(`!!document.getElementById("nt-not-saved")`), false, "no word of unsaved progress");

  // A blank tab keeps the session open while both are closed, the older last.
  const next = await b.newTab();
  await fresh.closeTab();
  await old.closeTab();
  await next.goto(url + QUERY);
  await playing(next);
  assert.deepEqual((await script(next, "dump"))[0].store, { REWARD_COUNT: 1, RQ_CURR_LEVEL: 1, TOTAL_COIN: 400 });
  assert.equal(await stored(next), want);
}

// Fills localStorage from the page to the last character beside what it
// holds: statements, for a script of the page's own or an expression below.
export const FILL_STATEMENTS = `
  let n = 0;
  for (let size = 1 << 20; size >= 1; size >>= 1) {
    const chunk = "x".repeat(size);
    for (;;) {
      try { localStorage.setItem("nt.fill." + n, chunk); ++n; } catch (e) { break; }
    }
  }
  const last = "nt.fill." + (n - 1);
  for (;;) {
    try { localStorage.setItem(last, localStorage.getItem(last) + "x"); } catch (e) { break; }
  }`;
// The same as an expression whose value is the number of keys it wrote.
const FILL = `(() => {${FILL_STATEMENTS}
  return n;
})()`;

// A full storage: the stored level and coins are played, a hint bought in
// memory, and the page says progress is not being saved.
export async function fullQuota(b, url) {
  // Seeded and filled from a plain page of the origin, where no game runs.
  await b.goto(url + "no-such-page");
  await b.evaluate(`(localStorage.clear(), localStorage.setItem(${JSON.stringify(KEY)}, "TOTAL_COIN=999\\nRQ_CURR_LEVEL=99\\n"), 0)`);
  assert.ok((await b.evaluate(FILL)) > 0, "the storage took some junk");
  await b.goto(url + QUERY);
  await playing(b);
  const [d] = await script(b, "click btnPlay\nwait 0.6\ndump");
  assert.equal(d.board.level, 99);
  assert.equal(d.store.TOTAL_COIN, 999);
  const [after] = await script(b, "click btnHint\nwait 0.3\nclick btnOK\nwait 0.5\ndump");
  assert.equal(after.store.TOTAL_COIN, 849, "play goes on with the coins in memory");
  const banner = await until("the word of unsaved progress", () =>
    b.evaluate(`(() => { const e = document.getElementById("nt-not-saved"); return !!e && !e.hidden && e.textContent; })()`)
  );
  assert.equal(banner, "Progress is not being saved in this browser");
  assert.equal(await stored(b), "TOTAL_COIN=999\nRQ_CURR_LEVEL=99\n");
}

// Runs check(session, url) on a fresh browser with the built page served.
export async function withServer(launch, check) {
  const server = await serve();
  const b = await launch();
  try {
    await check(b, server.url);
  } finally {
    await b.close().catch(() => {});
    await server.stop();
  }
}
