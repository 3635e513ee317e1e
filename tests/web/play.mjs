// A player's run of the page in any engine, through a session that offers
// evaluate(expression), mouseDrag(points) (touchDrag where the engine has
// touch), goto(url) and reload(). Waits poll the page: no fixed sleeps.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { repo } from "./browser.mjs";

export const LEVEL_1 = fs.readFileSync(path.join(repo, "assets/Data/lst_0.txt"), "utf8").trim().split(",");

// A script that keeps the page's console errors and uncaught errors in
// localStorage, where they outlive reloads and any engine can read them.
export const PROBLEMS_KEY = "numtrail.test.problems";
export const HOOK = `(function () {
  const note = (s) => {
    try {
      const a = JSON.parse(localStorage.getItem("${PROBLEMS_KEY}") || "[]");
      a.push(String(s));
      localStorage.setItem("${PROBLEMS_KEY}", JSON.stringify(a));
    } catch (e) {}
  };
  const error = console.error.bind(console);
  console.error = (...a) => { note("console error: " + a.join(" ")); error(...a); };
  addEventListener("error", (e) => note("page error: " + e.message));
  addEventListener("unhandledrejection", (e) => note("unhandled rejection: " + (e.reason && e.reason.message || e.reason)));
})();
`;

// Puts the hook first in the page of a copied build (see copyOfBuild).
export function addHook(dir) {
  fs.writeFileSync(path.join(dir, "test_hook.js"), HOOK);
  const page = path.join(dir, "index.html");
  fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<head>", '<head>\n<script src="test_hook.js"></script>'));
}

export async function problems(b) {
  return b.evaluate(`JSON.parse(localStorage.getItem("${PROBLEMS_KEY}") || "[]")`);
}

export async function until(what, fn, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn().catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) assert.fail("timed out waiting for " + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

export const dump = (b) => b.evaluate("window.numtrail.dump()");
export const script = async (b, text) =>
  (await b.evaluate(`window.numtrail.script(${JSON.stringify(text)})`)).map((l) => JSON.parse(l));
export const painted = (b) => until("the first frame", () => b.evaluate("!!(window.numtrail && window.numtrail.stats().paints > 0)"));
// A reload or another address, then the new page's first frame. The page
// before is marked first: a session whose call can come back while the old
// page is still there (Firefox's, on a loaded machine) must not take the old
// page's frame for the new one's.
export async function freshPage(b, go) {
  await b.evaluate("(window.__numtrailPageBefore = true)").catch(() => {});
  await go();
  await until("the new page's first frame", () =>
    b.evaluate("!window.__numtrailPageBefore && !!(window.numtrail && window.numtrail.stats().paints > 0)")
  );
}
export const waitFor = (b, pred, what) => until(what, async () => {
  const d = await dump(b);
  return pred(d) && d;
});

// The worker controls the page and its cache holds the build.
export const offlineReady = (b) =>
  until("the worker's cache", () =>
    b.evaluate(`navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)
      .then((c) => c && caches.keys()).then((k) => !!k && k.some((n) => n.startsWith("numtrail-")))`)
  );

// Cell centres of a dumped board as points of the viewport (CSS pixels).
export function cellPoints(b, d, cells) {
  return pagePoints(b, d, cells.map(([i, j]) => d.board.layout.cells[i][j]));
}

// Device screen points (pixels, y up) as points of the viewport: the screen
// fitted into the canvas, centred, as the page letterboxes it.
export function pagePoints(b, d, pts) {
  return b.evaluate(`(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    const dpr = devicePixelRatio;
    const pw = Math.round(Math.round(r.width) * dpr), ph = Math.round(Math.round(r.height) * dpr);
    const sw = ${d.screen.w}, sh = ${d.screen.h};
    const s = Math.min(pw / sw, ph / sh), ox = (pw - sw * s) / 2, oy = (ph - sh * s) / 2;
    return ${JSON.stringify(pts)}.map(([x, y]) => ({ x: r.left + (ox + x * s) / dpr, y: r.top + (oy + (sh - y) * s) / dpr }));
  })()`);
}

export async function toBoard(b) {
  await script(b, "click btnPlay\nwait 0.6");
  return waitFor(b, (d) => d.scene === "GameScene" && d.board, "the board");
}

// Traces every target of the board with drag(points).
export async function traceAll(b, drag) {
  let d = await dump(b);
  for (const t of d.board.targets) {
    d = await waitFor(b, (x) => x.board.touchAllowed, "the board to take a trail");
    await drag(await cellPoints(b, d, t.cells));
    d = await waitFor(b, (x) => x.board.targets.find((y) => y.str === t.str).found, `target ${t.str} found`);
  }
  return d;
}

// Level 1 traced, the next level; returns the dump at level 2.
export async function playLevel1(b, drag) {
  const d = await toBoard(b);
  assert.deepEqual(d.board.labels.map((l) => l.text), LEVEL_1);
  assert.equal(d.board.level, 0);
  await traceAll(b, drag);
  const done = await waitFor(b, (x) => x.ui.canvasSS, "the level-complete panel");
  // An ad's close button takes presses from its first second on.
  if (done.ads && done.ads.showing) await script(b, "wait 1\nclick btnAdClose").catch(() => {});
  await script(b, "click btnNext\nwait 0.6");
  return waitFor(b, (x) => x.board && x.board.level === 1 && !x.ui.canvasSS, "level 2");
}

// What every engine must do: level 1 played, the next level, a reload at
// level 2, a reload with the server gone (the worker serves the game), and
// no console error on the way. `drag` is the session's pointer of choice.
export async function engineRun(launch, dragOf, pointerType) {
  const { serve, copyOfBuild } = await import("./browser.mjs");
  const dir = copyOfBuild(addHook);
  const server = await serve({ dir });
  const b = await launch();
  try {
    await b.goto(server.url + "?seed=1&screen=1080x2340&dpi=420");
    await painted(b);
    await offlineReady(b);
    await b.evaluate(`(window.__pointerTypes = [], addEventListener("pointerdown", (e) => __pointerTypes.push(e.pointerType), true), 0)`);
    const level2 = await playLevel1(b, dragOf(b));
    assert.deepEqual([...new Set(await b.evaluate("__pointerTypes"))], [pointerType], "the pointers the page saw");
    // The sounds the game made in the page are this engine's audio, and
    // the finds were heard (where the engine gives the page audio at all).
    const sounds = await b.evaluate(
      `numtrailPage.audio() ? numtrail.sounds().map((s) => [s.name, s.buffered, s.started]) : "no audio"`
    );
    if (sounds !== "no audio") {
      for (const [name, buffered] of sounds) assert.ok(buffered, name + " became an audio buffer");
      assert.ok(sounds.find(([name]) => name === "find.wav")[2] >= 1, "a find was heard");
    }
    assert.equal(level2.store.RQ_CURR_LEVEL, 1);

    await freshPage(b, () => b.reload());
    assert.deepEqual((await dump(b)).store, level2.store);
    assert.equal((await toBoard(b)).board.level, 1);

    // Offline: the server is gone, the page comes from the worker's cache.
    await server.stop();
    await freshPage(b, () => b.reload());
    assert.deepEqual((await dump(b)).store, level2.store);
    const board = await toBoard(b);
    assert.equal(board.board.level, 1);
    const t = board.board.targets[0];
    await waitFor(b, (x) => x.board.touchAllowed, "the board to take a trail");
    await dragOf(b)(await cellPoints(b, board, t.cells));
    await waitFor(b, (x) => x.board.targets[0].found, "a target found offline");
    // The page under other addresses of it: the folder, another query, the
    // page named with a query.
    for (const address of ["", "?seed=5", "index.html?seed=5"]) {
      await freshPage(b, () => b.goto(server.url + address));
      assert.equal((await dump(b)).store.RQ_CURR_LEVEL, 1, "offline at " + (address || "the folder"));
    }
    assert.deepEqual(await problems(b), []);
    return b.name;
  } finally {
    await b.close().catch(() => {});
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
