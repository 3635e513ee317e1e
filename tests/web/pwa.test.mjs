// The page as an installed phone app, in the system's Chromium: offline play
// and updates through the worker, installability, the safe area, Back and
// Escape, the turn screen, and fingers other than the first.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { serve, launch, launchWithProfile, copyOfBuild, writeWorker, chromiumSession, touchTrack, fingerPath, dist } from "./browser.mjs";
import { engineRun, addHook, painted, offlineReady, dump, script, toBoard, waitFor, cellPoints, pagePoints, until, problems } from "./play.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
const SEEDED = "?seed=1&screen=1080x2340&dpi=420";

// A built page of its own on its own server, with the console hook.
async function ownBuild(change = () => {}) {
  const dir = copyOfBuild((d) => {
    addHook(d);
    change(d);
  });
  const server = await serve({ dir });
  return {
    dir,
    server,
    async stop() {
      await server.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

test("Chromium: level 1 by mouse, the next level, a reload, an offline reload, no console error", async () => {
  await engineRun(() => chromiumSession(browser, { viewport: { width: 540, height: 1000 } }), (b) => b.mouseDrag, "mouse");
});

test("installable: no installability errors; the manifest and worker go out with their types", async () => {
  const { server } = await ownBuild();
  const context = await launchWithProfile(PHONE);
  const page = context.pages()[0] ?? (await context.newPage());
  const b = { evaluate: (expr) => page.evaluate(`(async () => (${expr}))()`) };
  try {
    await page.goto(server.url);
    await painted(b);
    await offlineReady(b);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const m = JSON.parse(manifest.data);
    assert.equal(m.name, "Number Trail");
    assert.equal(m.display, "standalone");
    assert.equal(m.orientation, "portrait");
    assert.deepEqual(m.icons.map((i) => [i.src, i.sizes, i.purpose]), [
      ["icon-192.png", "192x192", "any"],
      ["icon-512.png", "512x512", "any"],
      ["icon-maskable-512.png", "512x512", "maskable"],
    ]);
    await cdp.detach();
    // The icons are pictures of the sizes they are declared at.
    const sizes = await b.evaluate(`Promise.all(["icon-180.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]
      .map((src) => { const i = new Image(); i.src = src; return i.decode().then(() => i.naturalWidth + "x" + i.naturalHeight); }))`);
    assert.deepEqual(sizes, ["180x180", "192x192", "512x512", "512x512"]);
    for (const [file, type] of [
      ["manifest.webmanifest", /^application\/manifest\+json/],
      ["sw.js", /^text\/javascript/],
      ["icon-180.png", /^image\/png/],
    ]) {
      const r = await fetch(server.url + file);
      assert.equal(r.status, 200, file);
      assert.match(r.headers.get("content-type"), type, file);
    }
    // Every file of the build is in the worker's list, and in its cache
    // (the precompressed copies are the same files).
    const listed = await b.evaluate(`caches.keys().then((k) => caches.open(k[0])).then((c) => c.keys())
      .then((reqs) => reqs.map((r) => new URL(r.url).pathname.slice(1)).sort())`);
    const files = fs.readdirSync(dist, { recursive: true, withFileTypes: true })
      .filter((e) => e.isFile())
      .map((e) => path.relative(dist, path.join(e.parentPath ?? e.path, e.name)))
      .filter((f) => f !== "sw.js" && !/\.(br|gz)$/.test(f));
    for (const f of files) assert.ok(listed.includes(f), f + " is cached");
  } finally {
    await context.close();
    await server.stop();
  }
});

test("a new build reaches the player at the next launch, and the old cache goes", async () => {
  const build = await ownBuild();
  const b = await chromiumSession(browser, { viewport: { width: 540, height: 1000 } });
  const mark = `document.querySelector('meta[name="numtrail-test-build"]')?.content ?? null`;
  try {
    await b.goto(build.server.url + SEEDED);
    await painted(b);
    await offlineReady(b);
    const [first] = await b.evaluate("caches.keys()");
    assert.equal(await b.evaluate(mark), null);

    // The next release: a changed page, its worker written anew.
    const page = path.join(build.dir, "index.html");
    fs.writeFileSync(page, fs.readFileSync(page, "utf8").replace("<head>", '<head>\n<meta name="numtrail-test-build" content="2">'));
    writeWorker(build.dir);

    // A launch: the worker finds the new build and makes it ready.
    const p2 = await b.context.newPage();
    await b.page.close();
    await p2.goto(build.server.url + SEEDED);
    await p2.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    await until("the new build's cache alone", () =>
      p2.evaluate((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), first)
    );
    // The launch after it is the new build.
    const p3 = await b.context.newPage();
    await p2.close();
    await p3.goto(build.server.url + SEEDED);
    await p3.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    assert.equal(await p3.evaluate(mark), "2");
    const keys = await p3.evaluate(() => caches.keys());
    assert.equal(keys.length, 1);
    assert.notEqual(keys[0], first);
    assert.deepEqual(await p3.evaluate(() => JSON.parse(localStorage.getItem("numtrail.test.problems") || "[]")), []);
  } finally {
    await b.close();
    await build.stop();
  }
});

// One server for the tests below, which leave it running.
let shared;
before(async () => {
  shared = await ownBuild();
});
after(async () => {
  await shared?.stop();
});
const TITLE = "StartScene";

// Insets as a notched phone has them: CDP's override where the browser has
// it, else the page's own hook for them (CSS variables over env()).
async function withInsets(b, insets) {
  const cdp = await b.context.newCDPSession(b.page);
  try {
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    return "CDP";
  } catch {
    await b.context.addInitScript((i) => {
      for (const side of ["top", "right", "bottom", "left"])
        document.documentElement.style.setProperty("--nt-inset-" + side, (i[side] || 0) + "px");
    }, insets);
    return "CSS variables";
  }
}

test("with 47/34 px insets the game's screen and every button lie inside the safe area", async () => {
  const b = await chromiumSession(browser, PHONE);
  try {
    const how = await withInsets(b, { top: 47, bottom: 34, left: 0, right: 0 });
    console.log("safe-area insets set through " + how);
    await b.goto(shared.server.url + "?seed=12");
    await painted(b);
    const v = await b.evaluate(`(() => {
      const r = document.getElementById("game").getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, h: innerHeight, w: innerWidth,
               bg: getComputedStyle(document.body).backgroundColor };
    })()`);
    assert.deepEqual([v.top, v.bottom, v.left, v.right], [47, v.h - 34, 0, v.w], "the canvas (insets through " + how + ")");
    assert.equal(v.bg, "rgb(18, 24, 38)", "the page's colour fills the insets");
    let d = await dump(b);
    assert.deepEqual([d.screen.w, d.screen.h], [Math.round(412 * 2.625), Math.round((915 - 81) * 2.625)]);
    const states = [
      ["the title", ""],
      ["the board", "click btnPlay\nwait 0.6"],
      ["the hint offer", "click btnHint\nwait 0.3"],
      ["the settings", "click btnClose\nwait 0.3\nclick btnSetting\nwait 0.3"],
    ];
    for (const [name, steps] of states) {
      if (steps) [d] = await script(b, steps + "\ndump");
      assert.ok(d.buttons.length > 0, name);
      for (const btn of d.buttons) {
        const [x, y, w, h] = btn.rect;
        const [a, c] = await pagePoints(b, d, [[x, y + h], [x + w, y]]);
        assert.ok(a.y >= 47 && c.y <= v.h - 34 && a.x >= 0 && c.x <= v.w, `${name}: ${btn.name} at ${JSON.stringify([a, c])}`);
      }
    }
  } finally {
    await b.close();
  }
});

// Escape and the browser's history back against the script's `key back`
// from the same state: the same panels and scene afterwards.
test("Escape and history back do what key back does; Back on the title leaves the page", async () => {
  const b = await chromiumSession(browser, { viewport: { width: 540, height: 1000 } });
  const { page } = b;
  const state = (d) => ({ scene: d.scene, ...Object.fromEntries(Object.entries(d.ui || {}).filter(([k]) => k.startsWith("canvas"))) });
  try {
    await b.goto(shared.server.url + SEEDED);
    await painted(b);
    // The page keeps its history entry from the first gesture on.
    await page.mouse.click(3, 3);
    await until("the page's history entry", () => b.evaluate("!!(history.state && history.state.numtrailBack)"));
    const cases = [
      ["the hint offer", "click btnPlay\nwait 0.6\nclick btnHint\nwait 0.3"],
      ["the settings", "click btnPlay\nwait 0.6\nclick btnSetting\nwait 0.3"],
      ["the guide", "click btnPlay\nwait 0.6\nclick btnSetting\nwait 0.3\nclick btnHowToPlay\nwait 0.3"],
      ["the board", "click btnPlay\nwait 0.6"],
    ];
    const ways = [
      ["Escape", () => page.keyboard.press("Escape")],
      ["history back", () => page.evaluate(() => history.back())],
    ];
    for (const [name, setup] of cases) {
      const [expected] = await script(b, `scene ${TITLE}\nwait 0.3\n${setup}\nkey back\nwait 0.5\ndump`);
      for (const [way, act] of ways) {
        const [before] = await script(b, `scene ${TITLE}\nwait 0.3\n${setup}\ndump`);
        assert.notDeepEqual(state(before), state(expected), `${name}: key back changes something`);
        await act();
        // history back arrives as an event after the call: wait for the game to take it.
        const after = await until(`${way} on ${name}`, async () => {
          const [d] = await script(b, "wait 0.5\ndump");
          return JSON.stringify(state(d)) !== JSON.stringify(state(before)) && d;
        });
        assert.deepEqual(state(after), state(expected), `${way} on ${name}`);
      }
      assert.equal(await b.evaluate("!!(history.state && history.state.numtrailBack)"), true, "the entry is kept");
    }
    // The title: Escape leaves the game as it is; Back leaves the page.
    await script(b, `scene ${TITLE}\nwait 0.3`);
    await page.keyboard.press("Escape");
    assert.equal((await dump(b)).scene, TITLE);
    await page.evaluate(() => history.back());
    await page.waitForURL("about:blank");
    assert.deepEqual(await problems(b).catch(() => []), []);
  } finally {
    await b.close();
  }
});

// A phone opened sideways: the game waits under the turn screen and starts
// once the phone is upright, on the phone's own screen (not the default one
// letterboxed in it); turned sideways again, it stands still.
test("a phone held sideways shows the turn screen, the game upright on its own screen; a tablet keeps landscape", async () => {
  const b = await chromiumSession(browser, { ...PHONE, viewport: { width: 915, height: 412 } });
  const turn = `(() => { const t = document.getElementById("nt-turn");
    return getComputedStyle(t).display !== "none" && t.textContent.includes("Turn your phone upright"); })()`;
  const steps = "window.numtrail.stats().steps";
  const frames = (n) => b.evaluate(`new Promise((r) => { let k = ${n}; const f = () => (--k ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); })`);
  const ownScreen = `(() => { const r = document.getElementById("game").getBoundingClientRect();
    return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)]; })()`;
  try {
    await b.goto(shared.server.url + "?seed=13");
    await b.page.waitForFunction(() => window.numtrailPage && window.numtrail);
    await until("the turn screen", () => b.evaluate(turn));
    await b.page.setViewportSize({ width: 412, height: 915 });
    await until("the turn screen gone", async () => !(await b.evaluate(turn)));
    await painted(b);
    const d = await dump(b);
    assert.deepEqual([d.screen.w, d.screen.h], await b.evaluate(ownScreen), "the phone's own screen");
    assert.equal(d.screen.dpi, 420);
    await b.page.setViewportSize({ width: 915, height: 412 });
    await until("the turn screen again", () => b.evaluate(turn));
    const s0 = await b.evaluate(steps);
    await frames(10);
    assert.equal(await b.evaluate(steps), s0, "the game is paused");
    await b.page.setViewportSize({ width: 412, height: 915 });
    await until("the game going on", async () => (await b.evaluate(steps)) > s0);
  } finally {
    await b.close();
  }
  const tablet = await chromiumSession(browser, { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true });
  try {
    await tablet.goto(shared.server.url + "?seed=13");
    await painted(tablet);
    assert.equal(await tablet.evaluate(turn), false);
  } finally {
    await tablet.close();
  }
});

// The board of seed 14, ready for a trail, and one of its targets of three
// cells or more.
async function onBoardWithATarget(b) {
  await b.goto(shared.server.url + "?seed=14");
  await painted(b);
  await toBoard(b);
  const d = await waitFor(b, (x) => x.board.touchAllowed, "the board to take a trail");
  return { d, t: d.board.targets.find((x) => x.cells.length >= 3) };
}

// Only the first finger traces: a second finger put down and moved across
// other cells while the first holds its trail changes nothing.
test("a second finger's moves do not steer the first finger's trail", async () => {
  const b = await chromiumSession(browser, PHONE);
  try {
    const { d, t } = await onBoardWithATarget(b);
    const own = new Set(t.cells.map((c) => c.join()));
    // The second finger's track: a row of cells far from the target's.
    const row = t.cells[0][0] < 5 ? 9 : 0;
    const other = [0, 1, 2, 3, 4, 5].map((j) => [row, j]).filter((c) => !own.has(c.join()));
    const first = fingerPath(await cellPoints(b, d, t.cells), 1);
    const second = fingerPath(await cellPoints(b, d, other), 2);
    const hold = 4; // the first finger's points before the second comes down
    const frames = [
      ...first.slice(0, hold).map((p) => [p]),
      ...second.map((q) => [first[hold - 1], q]),
      ...first.slice(hold).map((p) => [p]),
    ];
    await touchTrack(b.page, frames);
    const after = await waitFor(b, (x) => x.board.touchPath.length === 0, "the trail let go");
    assert.equal(after.board.targets.find((x) => x.str === t.str).found, true, "the first finger's target is found");
  } finally {
    await b.close();
  }
});

// A browser may cancel one pointer alone (a palm on the glass, a touch the
// system takes for itself): the first finger's trail goes on. The driver can
// cancel only every finger at once, so that one pointer's cancel is sent to
// the canvas as the browser sends it.
test("another pointer's cancel leaves the first finger's trail alone", async () => {
  const b = await chromiumSession(browser, PHONE);
  const cdp = await b.context.newCDPSession(b.page);
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: [p] });
  try {
    const { d, t } = await onBoardWithATarget(b);
    const path = fingerPath(await cellPoints(b, d, t.cells), 1);
    const half = Math.ceil(path.length / 2);
    await touch("touchStart", path[0]);
    for (const p of path.slice(1, half)) await touch("touchMove", p);
    await until("the trail held", async () => (await dump(b)).board.touchPath.length > 0);
    await b.evaluate(`(document.getElementById("game").dispatchEvent(new PointerEvent("pointercancel",
      { pointerId: 4321, pointerType: "touch", isPrimary: false, bubbles: true })), 0)`);
    for (const p of path.slice(half)) await touch("touchMove", p);
    await touch("touchEnd", path[path.length - 1]);
    const after = await waitFor(b, (x) => x.board.touchPath.length === 0, "the trail let go");
    assert.equal(after.sound.misses, 0, "no trail let go half-way");
    assert.equal(after.board.targets.find((x) => x.str === t.str).found, true, "the first finger's target is found");
  } finally {
    await b.close();
  }
});

test("the screen is kept on over a board and let go on the title", async () => {
  const b = await chromiumSession(browser, { viewport: { width: 540, height: 1000 } });
  try {
    await b.goto(shared.server.url + SEEDED);
    await painted(b);
    assert.equal(await b.evaluate("numtrailPage.pwa.wakeLocked()"), false);
    await toBoard(b);
    await until("the wake lock", () => b.evaluate("numtrailPage.pwa.wakeLocked()"));
    await script(b, `scene ${TITLE}\nwait 0.3`);
    await until("the wake lock let go", async () => !(await b.evaluate("numtrailPage.pwa.wakeLocked()")));
  } finally {
    await b.close();
  }
});

// A call or a hidden tab suspends the sound; the next touch brings it back.
test("every touch resumes a suspended sound", async () => {
  const b = await chromiumSession(browser, { viewport: { width: 540, height: 1000 } });
  const state = "numtrailPage.audio() && numtrailPage.audio().state";
  try {
    await b.goto(shared.server.url + SEEDED);
    await painted(b);
    await b.page.mouse.click(3, 3);
    await until("the sound running", async () => (await b.evaluate(state)) === "running");
    for (let k = 0; k < 2; ++k) {
      await b.evaluate("numtrailPage.audio().suspend()");
      assert.equal(await b.evaluate(state), "suspended");
      await b.page.mouse.click(3, 3);
      await until(`the sound running again (${k + 1})`, async () => (await b.evaluate(state)) === "running");
    }
  } finally {
    await b.close();
  }
});
