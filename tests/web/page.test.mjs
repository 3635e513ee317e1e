// The browser build in the system's Chromium: the page as a player meets it,
// with real mouse drags and touch pointer events, against the same dumps the
// headless runs give.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { servedChromium, openPage, dump, script, repo } from "./browser.mjs";

const shared = servedChromium();

const DESKTOP = { viewport: { width: 540, height: 1170 }, deviceScaleFactor: 2 };
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
const LEVEL_1 = fs.readFileSync(path.join(repo, "assets/Data/lst_0.txt"), "utf8").trim().split(",");

// Where a device screen point (pixels, y up) lands on the page, in CSS
// pixels: the device screen fitted into the canvas, centred, as the desktop
// window letterboxes it.
async function toPage(page, d, [x, y]) {
  const v = await page.evaluate(() => {
    const r = document.getElementById("game").getBoundingClientRect();
    return { left: r.left, top: r.top, w: r.width, h: r.height, dpr: devicePixelRatio };
  });
  const pw = Math.round(Math.round(v.w) * v.dpr);
  const ph = Math.round(Math.round(v.h) * v.dpr);
  const s = Math.min(pw / d.screen.w, ph / d.screen.h);
  const ox = (pw - d.screen.w * s) / 2;
  const oy = (ph - d.screen.h * s) / 2;
  return { x: v.left + (ox + x * s) / v.dpr, y: v.top + (oy + (d.screen.h - y) * s) / v.dpr };
}

async function cellPoints(page, d, cells) {
  const out = [];
  for (const [i, j] of cells) out.push(await toPage(page, d, d.board.layout.cells[i][j]));
  return out;
}

async function mouseDrag(page, points) {
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  for (const p of points.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
  await page.mouse.up();
}

async function touchDrag(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
  for (let k = 1; k < points.length; ++k) {
    const a = points[k - 1];
    const b = points[k];
    for (const t of [1 / 3, 2 / 3, 1])
      await cdp.send("Input.dispatchTouchEvent", {
        type: "touchMove",
        touchPoints: at({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }),
      });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Lets the page run its own frames for a while.
const settle = (page, ms = 400) => page.waitForTimeout(ms);

async function toBoard(page) {
  await script(page, "click btnPlay\nwait 0.6");
  await settle(page, 100);
  const d = await dump(page);
  assert.equal(d.scene, "GameScene");
  assert.ok(d.board, "the board is built");
  return d;
}

async function waitFor(page, pred, what, ms = 6000) {
  const end = Date.now() + ms;
  for (;;) {
    const d = await dump(page);
    if (pred(d)) return d;
    if (Date.now() > end) assert.fail("timed out waiting for " + what);
    await page.waitForTimeout(100);
  }
}

// A loaded machine gives the page few animation frames, so the game's own
// time runs slow: wait for the board to take a trail, and for the match.
async function traceAll(page, drag) {
  let d = await dump(page);
  for (const t of d.board.targets) {
    d = await waitFor(page, (x) => x.board.touchAllowed, "the board to take a trail");
    await drag(page, await cellPoints(page, d, t.cells));
    d = await waitFor(page, (x) => x.board.targets.find((y) => y.str === t.str).found, `target ${t.str} found`);
  }
  return d;
}

// An ad on screen at a level's end is closed as a player would (its close
// button takes presses from the ad's first second on).
async function closeAds(page) {
  const d = await dump(page);
  if (d.ads && d.ads.showing) await script(page, "wait 1\nclick btnAdClose").catch(() => {});
}

test("title, play, level 1 traced with the mouse, the next level, and no console error", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=1&screen=1080x2340&dpi=420", DESKTOP);
  try {
    const title = await dump(page);
    assert.equal(title.board ?? null, null);
    const d = await toBoard(page);
    assert.deepEqual(
      d.board.labels.map((l) => l.text),
      LEVEL_1
    );
    assert.equal(d.board.level, 0);
    await traceAll(page, mouseDrag);
    const done = await waitFor(page, (x) => x.ui.canvasSS, "the level-complete panel");
    assert.ok(done.ui.txtContent.length > 0);
    await closeAds(page);
    await script(page, "click btnNext\nwait 0.6");
    const next = await waitFor(page, (x) => x.board && x.board.level === 1 && !x.ui.canvasSS, "level 2");
    assert.equal(next.store.RQ_CURR_LEVEL, 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The page downloads no sound: the game renders each clip from its recipe.
// They must be the desktop's files sample for sample, become audio once a
// gesture allows it, and play.
test("the sounds are made in the page, the desktop's samples, and play after a touch", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=1", DESKTOP);
  try {
    await page.waitForFunction(() => window.numtrail.sounds().every((s) => s.samples), null, { timeout: 10000 });
    const sounds = await page.evaluate(() => window.numtrail.sounds());
    assert.deepEqual(sounds.map((s) => s.name).sort(), fs.readdirSync(path.join(repo, "assets/sounds")).sort());
    for (const s of sounds) {
      const wav = fs.readFileSync(path.join(repo, "assets/sounds", s.name));
      assert.equal(s.rate, wav.readUInt32LE(24), s.name + ": rate");
      const want = [];
      for (let at = 44; at + 1 < wav.length; at += 2) want.push(wav.readInt16LE(at));
      assert.equal(s.samples.length, want.length, s.name + ": length");
      const off = s.samples.filter((v, i) => v !== want[i]).length;
      assert.equal(off, 0, `${s.name}: ${off} samples differ from the desktop's file`);
      assert.equal(s.buffered, false, s.name + ": no audio before a gesture");
    }
    const box = await page.locator("#game").boundingBox();
    await page.mouse.click(box.x + 4, box.y + 4);
    await page.waitForFunction(() => window.numtrail.sounds().every((s) => s.buffered), null, { timeout: 5000 });
    await script(page, "click btnPlay\nwait 0.2");
    const played = await page.evaluate(() => window.numtrail.sounds().find((s) => s.name === "click.wav").started);
    assert.ok(played >= 1, "the click was played");
    assert.equal((await dump(page)).sound.clicks, played);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("level 1 traced with touch pointer events on a phone screen", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=2", PHONE);
  try {
    const d = await toBoard(page);
    // The phone's own screen: its viewport in device pixels.
    assert.equal(d.screen.w, Math.round(412 * 2.625));
    await traceAll(page, touchDrag);
    await waitFor(page, (x) => x.ui.canvasSS, "the level-complete panel");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Under load the canvas drops to fewer pixels; the game's screen, its
// layout and where a finger lands stay the same, and at rest the full
// density comes back.
test("at a lower canvas density the game and the pointer are unchanged", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=2", PHONE);
  try {
    const full = await toBoard(page);
    const size = () => page.evaluate(() => [document.getElementById("game").width, window.numtrail.stats().density]);
    const [fullW] = await size();
    await page.evaluate(() => window.numtrailDensity.hold(true, 9)); // as far down as it goes
    await page.waitForFunction(() => window.numtrail.stats().density < 1);
    const [lowW, ratio] = await size();
    assert.equal(lowW, Math.round(412 * 1.5), "the lowest density is 1.5");
    assert.ok(Math.abs(ratio - 1.5 / 2.625) < 0.01, `density ${ratio}`);
    const low = await dump(page);
    assert.deepEqual([low.screen, low.board.layout], [full.screen, full.board.layout]);
    await traceAll(page, touchDrag);
    await waitFor(page, (x) => x.ui.canvasSS, "the level-complete panel");
    await page.evaluate(() => window.numtrailDensity.hold(false));
    await page.waitForFunction(() => window.numtrail.stats().density === 1, null, { timeout: 10000 });
    assert.equal((await size())[0], fullW);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a diagonal drag finds a diagonal target", async () => {
  const { context, page } = await openPage(shared.browser, shared.server.url + "?seed=3&screen=1080x2340&dpi=420", DESKTOP);
  try {
    await toBoard(page);
    const diagonal = (t) => t.cells.some((c, k) => k > 0 && c[0] !== t.cells[k - 1][0] && c[1] !== t.cells[k - 1][1]);
    let found = null;
    for (let level = 0; level < 30 && !found; ++level) {
      const [d] = await script(page, `store RQ_CURR_LEVEL ${level}\nscene GameScene\nwait 0.6\ndump`);
      const t = d.board.targets.find(diagonal);
      if (t) found = { d, t };
    }
    assert.ok(found, "some early level has a diagonal target");
    await mouseDrag(page, await cellPoints(page, found.d, found.t.cells));
    await waitFor(page, (x) => x.board.targets.find((y) => y.str === found.t.str).found, "the diagonal target found");
  } finally {
    await context.close();
  }
});

test("a paid hint costs 150 coins and colours a label; an open panel blocks the board", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=4&screen=1080x2340&dpi=420", DESKTOP);
  try {
    await toBoard(page);
    const [withHint] = await script(page, "store TOTAL_COIN 300\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.5\ndump");
    assert.equal(withHint.store.TOTAL_COIN, 150);
    assert.ok(withHint.board.labels.some((l) => l.color.join() !== "255,255,255,255"), "a label shows the hint");

    const [panel] = await script(page, "click btnSetting\nwait 0.3\ndump");
    assert.equal(panel.ui.canvasSetting, true);
    const t = panel.board.targets.find((x) => !x.found);
    await mouseDrag(page, await cellPoints(page, panel, t.cells));
    await settle(page);
    const d = await dump(page);
    assert.equal(d.board.targets.find((x) => x.str === t.str).found, false);
    assert.deepEqual(d.board.touchPath, []);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("after a resize and a rotation the pointer still lands on the cells", async () => {
  const { context, page } = await openPage(shared.browser, shared.server.url + "?seed=5&screen=1080x2340&dpi=420", DESKTOP);
  try {
    await toBoard(page);
    for (const size of [{ width: 1000, height: 640 }, { width: 300, height: 900 }]) {
      await page.setViewportSize(size);
      await settle(page, 200);
      const d = await waitFor(page, (x) => x.board.touchAllowed, "the board to take a trail");
      const t = d.board.targets.find((x) => !x.found);
      await mouseDrag(page, await cellPoints(page, d, t.cells));
      await waitFor(page, (x) => x.board.targets.find((y) => y.str === t.str).found, `found at ${size.width}x${size.height}`);
    }
    // The canvas changes size with no resize event yet (as a phone's address
    // bar or a rotation may do): the next drag is mapped with its new size.
    await page.evaluate(() => {
      const c = document.getElementById("game");
      c.style.width = "260px";
      c.style.height = "700px";
    });
    const d = await waitFor(page, (x) => x.board.touchAllowed, "the board to take a trail");
    const t = d.board.targets.find((x) => !x.found);
    await mouseDrag(page, await cellPoints(page, d, t.cells));
    await waitFor(page, (x) => x.board.targets.find((y) => y.str === t.str).found, "found on a canvas resized without an event");
  } finally {
    await context.close();
  }
});

// The board as the desktop's offscreen painter draws it, against the page's
// canvas at 1:1: the mean absolute difference per channel over the screen.
test("the board looks like the desktop's offscreen shot", async () => {
  const native = process.env.NUMTRAIL_BINARY || path.join(repo, "build/release/numtrail");
  if (!fs.existsSync(native)) return; // no desktop build to compare with
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-web-"));
  const shot = path.join(dir, "board.png");
  const scriptFile = path.join(dir, "board.txt");
  fs.writeFileSync(scriptFile, `frames 2\nclick btnPlay\nwait 0.6\ndump\nshot ${shot}\n`);
  const out = execFileSync(native, ["--headless", "--script", scriptFile, "--data", dir, "--seed", "7"], {
    stdio: ["ignore", "pipe", "ignore"],
  }).toString();
  const nativeDump = JSON.parse(out.split("\n")[0]);
  const png = fs.readFileSync(shot).toString("base64");

  const { context, page } = await openPage(shared.browser, shared.server.url + "?seed=7&screen=1080x2340&dpi=420", DESKTOP);
  try {
    const d = await toBoard(page);
    assert.deepEqual(d.board.grid, nativeDump.board.grid);
    assert.deepEqual(d.board.layout, nativeDump.board.layout);
    assert.deepEqual(d.board.labels, nativeDump.board.labels);
    assert.deepEqual(d.board.targets, nativeDump.board.targets);
    // The same screen, camera and interface state (which panels and buttons are up, their texts).
    assert.deepEqual([d.screen, d.camera, d.ui], [nativeDump.screen, nativeDump.camera, nativeDump.ui]);
    // At the device's full density, whatever the load did to it meanwhile.
    await page.evaluate(() => window.numtrailDensity.hold(true, 0));
    await settle(page, 200);
    const diff = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const x = c.getContext("2d");
      x.drawImage(img, 0, 0);
      const a = x.getImageData(0, 0, c.width, c.height).data;
      const game = document.getElementById("game");
      const b = game.getContext("2d").getImageData(0, 0, game.width, game.height).data;
      if (a.length !== b.length) return { size: [c.width, c.height, game.width, game.height] };
      let sum = 0;
      let n = 0;
      for (let i = 0; i < a.length; i += 4)
        for (let k = 0; k < 3; ++k) {
          sum += Math.abs(a[i + k] - b[i + k]);
          ++n;
        }
      return { mean: sum / n };
    }, png);
    assert.equal(diff.size, undefined, "same size: " + diff.size);
    console.log(`board vs desktop shot: mean absolute difference ${diff.mean.toFixed(3)} per channel (0-255)`);
    assert.ok(diff.mean < 3, `mean difference ${diff.mean}`);
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("a reload continues at the stored level with the same coins", async () => {
  const url = shared.server.url + "?seed=8&screen=1080x2340&dpi=420";
  const { context, page, problems } = await openPage(shared.browser, url, DESKTOP);
  try {
    await toBoard(page);
    await traceAll(page, mouseDrag);
    await waitFor(page, (x) => x.ui.canvasSS, "the level-complete panel");
    await closeAds(page);
    await script(page, "click btnNext\nwait 0.6");
    const before = await waitFor(page, (x) => x.board && x.board.level === 1, "level 2");
    await page.reload();
    await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    const title = await dump(page);
    assert.deepEqual(title.store, before.store);
    const d = await toBoard(page);
    assert.equal(d.board.level, 1);
    assert.equal(d.store.TOTAL_COIN, before.store.TOTAL_COIN);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What the player would find again on a board in progress.
const kept = (d) => {
  const b = d.board;
  return { grid: b.grid, digitColors: b.digitColors, targets: b.targets, labels: b.labels, lines: b.lines,
    lineGroupIndex: b.lineGroupIndex, testIndex: b.testIndex };
};

test("a found trail and a paid hint come back after a reload and after the tab is closed", async () => {
  const url = shared.server.url + "?seed=6&screen=1080x2340&dpi=420";
  const { context, page, problems } = await openPage(shared.browser, url, DESKTOP);
  try {
    let d = await toBoard(page);
    const t = d.board.targets[0];
    await mouseDrag(page, await cellPoints(page, d, t.cells));
    await waitFor(page, (x) => x.board.targets[0].found, "the first target found");
    const [before] = await script(page, "store TOTAL_COIN 300\nclick btnHint\nwait 0.3\nclick btnOK\nwait 0.5\ndump");
    assert.equal(before.store.TOTAL_COIN, 150);
    assert.deepEqual(before.kept, { level: 0 });
    assert.ok(before.board.labels.some((l) => l.color.join() === "19,255,0,255"), "a label shows the hint");

    await page.reload();
    await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    d = await toBoard(page);
    assert.deepEqual(kept(d), kept(before));
    assert.equal(d.store.TOTAL_COIN, 150);

    // Closed at once after a match, at a few moments: the next tab shows it.
    let shown = d;
    for (const ms of [0, 30, 120]) {
      const next = shown.board.targets.find((x) => !x.found);
      const tab = (await context.pages())[0];
      await waitFor(tab, (x) => x.board && x.board.touchAllowed, "the board to take a trail");
      await mouseDrag(tab, await cellPoints(tab, shown, next.cells));
      const found = await waitFor(tab, (x) => x.board.targets.find((y) => y.str === next.str).found, "the match");
      if (ms) await tab.waitForTimeout(ms);
      await tab.close();
      const again = await context.newPage();
      await again.goto(url);
      await again.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
      shown = await toBoard(again);
      assert.deepEqual(kept(shown), kept(found));
      if (shown.board.targets.filter((x) => !x.found).length < 2) break;
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a damaged stored value is reported in the console and play goes on", async () => {
  const context = await shared.browser.newContext(DESKTOP);
  await context.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("numtrail.progress", "TOTAL_COIN=12\nRQ_CURR_LEVEL=oops\n");
    }
  });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  try {
    await page.goto(shared.server.url + "?seed=9&screen=1080x2340&dpi=420");
    await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    assert.equal(errors.length, 1, errors.join("\n"));
    assert.match(errors[0], /damaged/);
    const d = await toBoard(page);
    assert.equal(d.store.TOTAL_COIN, 12);
    assert.equal(d.board.level, 0);
  } finally {
    await context.close();
  }
});

test("storage the browser refuses is reported once and play goes on", async () => {
  const context = await shared.browser.newContext(DESKTOP);
  await context.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      get() {
        throw new DOMException("storage is off", "SecurityError");
      },
    });
  });
  const page = await context.newPage();
  const warnings = [];
  page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
  try {
    await page.goto(shared.server.url + "?seed=10&screen=1080x2340&dpi=420");
    await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    await toBoard(page);
    await script(page, "store TOTAL_COIN 5\nframes 2");
    const refused = warnings.filter((w) => /keeps no progress/.test(w));
    assert.equal(refused.length, 1, warnings.join("\n"));
    assert.equal((await dump(page)).store.TOTAL_COIN, 5);
    assert.ok(await page.locator("#nt-not-saved").isVisible(), "the page says progress is not saved");
  } finally {
    await context.close();
  }
});

// The shipped rate address is the store's market: address, which a page
// cannot open: it is refused with one log line, and the store's web page
// opens instead, in a tab without a handle on the game's page.
test("RATE US opens the store's web page; the market: address is refused with one line", async () => {
  const { context, page, problems } = await openPage(shared.browser, shared.server.url + "?seed=11&screen=1080x2340&dpi=420", DESKTOP);
  try {
    await page.evaluate(() => {
      window.__opened = [];
      window.open = (...a) => {
        window.__opened.push(a);
        return null;
      };
    });
    await toBoard(page);
    await traceAll(page, mouseDrag);
    await waitFor(page, (x) => x.ui.canvasSS, "the level-complete panel");
    await closeAds(page);
    const [d] = await script(page, "click btnRate\nframes 2\ndump");
    const opened = await page.evaluate(() => window.__opened);
    assert.equal(opened.length, 1);
    assert.match(opened[0][0], /^https:\/\//);
    assert.deepEqual(opened[0].slice(1), ["_blank", "noopener"]);
    const lines = d.log.filter((l) => /not opening "market:/.test(l));
    assert.equal(lines.length, 1, d.log.join(" | "));
    assert.match(lines[0], /^WARN: /);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
