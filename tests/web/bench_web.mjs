// Measures the browser build in headless Chromium on a phone (412x915 CSS
// pixels at 2.625, touch), beside a plain canvas page that draws the same
// fonts and a grid with nothing of the game (tests/web/plain_page): the
// first title frame at 1x, 4x and 6x CPU (first visit and warm cache, on
// the loopback and over slow 4G), the dropped frames and the script per
// changed frame of a 6 s drag at 15 cells/s at 4x, the download, and the
// paint cost and idle board of before.
// Run: ./build.sh bench-web (or node tests/web/bench_web.mjs after ./build.sh web).
// REPS=N repetitions (median; default 3); BENCH_CPUS=8-11 pins the browser
// to those cores; NUMTRAIL_WEB_DIST=DIR measures another build, and
// NUMTRAIL_WEB_BEFORE=DIR an earlier one beside it; BENCH_FIRST_CPUS and
// BENCH_DRAG_CPUS (e.g. 4,6) the CPU rates of the first frame and the drag.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { serve, launch, dist, repo } from "./browser.mjs";

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  if (!s.length) return NaN;
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const REPS = Number(process.env.REPS || 3);
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// Slow 4G: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const FRAME_MS = 1000 / 60;

if (process.env.BENCH_CPUS) {
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-bench-")), "chromium");
  const real = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${process.env.BENCH_CPUS} ${real} "$@"\n`, { mode: 0o755 });
  process.env.CHROMIUM = wrapper;
}

// The plain page in a folder of its own with the build's fonts, compressed
// as the build is.
function plainFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-plain-"));
  const src = path.join(repo, "tests/web/plain_page");
  const fonts = path.join(dist, "assets/fonts");
  const ext = fs.existsSync(path.join(fonts, "Roboto-Regular.woff2")) ? "woff2" : "ttf";
  fs.mkdirSync(path.join(dir, "fonts"));
  for (const w of ["Regular", "Bold"])
    fs.copyFileSync(path.join(fonts, `Roboto-${w}.${ext}`), path.join(dir, "fonts", `Roboto-${w}.${ext}`));
  fs.copyFileSync(path.join(src, "plain.js"), path.join(dir, "plain.js"));
  const html = fs.readFileSync(path.join(src, "index.html"), "utf8");
  fs.writeFileSync(path.join(dir, "index.html"), html.replaceAll("@EXT@", ext).replaceAll("@FORMAT@", ext === "ttf" ? "truetype" : "woff2"));
  const compressed = fs.readdirSync(dist).some((f) => f.endsWith(".br"));
  if (compressed) execFileSync(process.execPath, [path.join(repo, "frontend/web/compress.mjs"), dir]);
  return dir;
}

const game = { name: "game", url: (s) => s.url + "?seed=1", mark: "numtrail-first-frame", isGame: true };
const plain = { name: "plain", url: (s) => s.url, mark: "first-frame" };
// NUMTRAIL_WEB_BEFORE=DIR: an earlier build measured beside this one, in the
// same runs.
const before = process.env.NUMTRAIL_WEB_BEFORE ? { ...game, name: "before" } : null;
const kinds = [game, plain, ...(before ? [before] : [])];

async function throttle(page, context, cpu, net) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", net || { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return cdp;
}

const markTime = (page, mark) =>
  page
    .waitForFunction((m) => performance.getEntriesByName(m).length > 0, mark, { timeout: 60000 })
    .then(() => page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark));

// First title frame from navigation: a first visit (a new profile), or a
// warm one (the same page opened again once the first visit is done, its
// worker, if any, holding the build). Also the bytes that came over the wire
// before it.
async function firstFrame(browser, server, kind, cpu, net, warm) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    if (warm) {
      await page.goto(kind.url(server));
      await markTime(page, kind.mark);
      if (kind.isGame)
        await page.waitForFunction(
          () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || caches.keys().then((k) => k.length > 0)),
          null,
          { timeout: 60000 }
        );
      await page.waitForTimeout(500);
    }
    const cdp = await throttle(page, context, cpu, net);
    await page.goto(kind.url(server), { waitUntil: "commit" });
    const ms = await markTime(page, kind.mark);
    const bytes = await page.evaluate(() =>
      [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
        .filter((e) => e.responseEnd <= performance.getEntriesByName(window.numtrail ? "numtrail-first-frame" : "first-frame")[0].startTime)
        .reduce((a, e) => a + (e.transferSize || 0), 0)
    );
    await cdp.detach();
    return { ms, bytes };
  } finally {
    await context.close();
  }
}

// A 6 s touch drag along a row of cells and back at 15 cells/s, at the CPU
// rate given: dropped frames (intervals of the animation frames beyond one
// frame each), the script of each changed frame, the canvas's density at
// the end.
async function drag(browser, server, kind, cpu) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.goto(kind.url(server));
    await markTime(page, kind.mark);
    let row;
    if (kind.isGame) {
      await page.evaluate(() => window.numtrail.script("click btnPlay\nwait 0.6"));
      await page.waitForTimeout(1500);
      row = await page.evaluate(() => {
        const d = window.numtrail.dump();
        const r = document.getElementById("game").getBoundingClientRect();
        const dpr = devicePixelRatio;
        const pw = Math.round(Math.round(r.width) * dpr), ph = Math.round(Math.round(r.height) * dpr);
        const sw = d.screen.w, sh = d.screen.h;
        const s = Math.min(pw / sw, ph / sh), ox = (pw - sw * s) / 2, oy = (ph - sh * s) / 2;
        return d.board.layout.cells[5].map(([x, y]) => ({ x: r.left + (ox + x * s) / dpr, y: r.top + (oy + (sh - y) * s) / dpr }));
      });
    } else {
      await page.waitForTimeout(500);
      row = await page.evaluate(() => window.plain.row(5));
    }
    const cdp = await throttle(page, context, cpu, null);
    await page.evaluate(() => {
      window.__frames = [];
      const tick = (t) => {
        window.__frames.push(t);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      window.__js = () => {
        if (!window.numtrail) return window.plain.stats().paintMs;
        const s = window.numtrail.stats();
        return s.frameMs || s.paintMs; // builds before frameMs: the painter's time alone
      };
      window.__before = window.__js().length;
      window.__paintsBefore = window.numtrail ? window.numtrail.stats().paintMs.length : 0;
    });
    const at = (cells) => {
      const n = row.length - 1;
      const u = cells % (2 * n);
      const k = u <= n ? u : 2 * n - u;
      const a = Math.floor(k);
      const b = Math.min(n, a + 1);
      const f = k - a;
      return { x: row[a].x + (row[b].x - row[a].x) * f, y: row[a].y + (row[b].y - row[a].y) * f };
    };
    const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
    const t0 = Date.now();
    const startFrames = await page.evaluate(() => window.__frames.length);
    await touch("touchStart", at(0));
    for (;;) {
      const t = (Date.now() - t0) / 1000;
      if (t >= 6) break;
      await touch("touchMove", at(t * 15));
      await new Promise((r) => setTimeout(r, 8));
    }
    await touch("touchEnd", null);
    const r = await page.evaluate((from) => {
      const f = window.__frames.slice(from);
      let dropped = 0;
      for (let i = 1; i < f.length; ++i) dropped += Math.max(0, Math.round((f[i] - f[i - 1]) / (1000 / 60)) - 1);
      const js = window.__js();
      const changed = js.slice(Math.max(0, js.length - (js.length - window.__before)));
      const m = [...changed].sort((a, b) => a - b);
      return {
        frames: f.length,
        dropped,
        js: m.length ? m[m.length >> 1] : NaN,
        changed: m.length,
        density: (window.numtrail && window.numtrail.stats().density) || 1,
        drops: window.numtrailDensity ? window.numtrailDensity.drops() : 0,
        paint: (() => {
          if (!window.numtrail) return NaN;
          const p = window.numtrail.stats().paintMs;
          const q = p.slice(Math.max(0, p.length - (p.length - window.__paintsBefore))).sort((a, b) => a - b);
          return q.length ? q[q.length >> 1] : NaN;
        })(),
      };
    }, startFrames);
    await cdp.detach();
    return { droppedPct: (100 * r.dropped) / (r.dropped + r.frames), ...r };
  } finally {
    await context.close();
  }
}

// The board's paint cost at 1080x2340 and an idle board, as measured before.
async function paintCost(browser, server) {
  const context = await browser.newContext({ viewport: { width: 540, height: 1170 }, deviceScaleFactor: 2 });
  try {
    const page = await context.newPage();
    await page.goto(server.url + "?seed=1&screen=1080x2340&dpi=420");
    await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
    await page.evaluate(() => window.numtrail.script("click btnPlay\nwait 0.6"));
    await page.waitForTimeout(300);
    const r = await page.evaluate(() => {
      const calls = window.numtrail.paintRepeatedly(100);
      const g = document.getElementById("game").getContext("2d");
      const whole = [];
      for (let i = 0; i < 100; ++i) {
        const t = performance.now();
        window.numtrail.paintRepeatedly(1);
        g.getImageData(0, 0, 1, 1);
        whole.push(performance.now() - t);
      }
      const m = (a) => a.sort((x, y) => x - y)[a.length >> 1];
      return { calls: m(calls), whole: m(whole) };
    });
    const s0 = await page.evaluate(() => window.numtrail.stats());
    await page.waitForTimeout(2000);
    const s1 = await page.evaluate(() => window.numtrail.stats());
    return { ...r, steps: s1.steps - s0.steps, paints: s1.paints - s0.paints };
  } finally {
    await context.close();
  }
}

// Every file of the build as a browser accepting gzip downloads it from
// ./build.sh serve: the precompressed FILE.gz where there is one and it is
// smaller, else the file itself (PNG and WOFF2 are sent as they are); the
// same with brotli beside it. The copies themselves are not counted.
const GROUPS = [
  ["wasm", /\.wasm$/],
  ["glue", /^numtrail\.js$/],
  ["page", /^(index\.html|page\.js|sw\.js|manifest\.webmanifest|[a-z_]+\.js)$/],
  ["levels", /^levels\.txt$/],
  ["sounds", /\.(wav|ogg|mp3)$/],
  ["icons", /\.png$/],
  ["fonts", /\.(woff2|ttf)$/],
];
function download() {
  const rows = [];
  const sent = (p, ext, raw) => (fs.existsSync(p + ext) ? Math.min(raw, fs.statSync(p + ext).size) : raw);
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (!/\.(br|gz)$/.test(e.name)) {
        const raw = fs.statSync(p).size;
        const file = path.relative(dist, p);
        const group = (GROUPS.find(([, re]) => re.test(path.basename(file))) || ["other"])[0];
        rows.push({ file, group, raw, gz: sent(p, ".gz", raw), br: sent(p, ".br", raw) });
      }
    }
  };
  walk(dist);
  rows.sort((a, b) => b.gz - a.gz);
  const sum = (list, k) => list.reduce((a, r) => a + r[k], 0);
  const groups = [...new Set(rows.map((r) => r.group))].map((g) => {
    const of = rows.filter((r) => r.group === g);
    return { group: g, files: of.length, raw: sum(of, "raw"), gz: sum(of, "gz"), br: sum(of, "br") };
  });
  groups.sort((a, b) => b.gz - a.gz);
  return { rows, groups, raw: sum(rows, "raw"), gz: sum(rows, "gz"), br: sum(rows, "br") };
}

const kb = (n) => (n / 1024).toFixed(0) + " KB";
const only = (process.env.BENCH_ONLY || "first,slow,drag,paint,download").split(",");

const servers = { game: await serve(), plain: await serve({ dir: plainFolder() }) };
if (before) servers.before = await serve({ dir: process.env.NUMTRAIL_WEB_BEFORE });
const browser = await launch();
try {
  console.log(`build: ${dist}${process.env.BENCH_CPUS ? ", browser on cores " + process.env.BENCH_CPUS : ""}; medians of ${REPS}`);
  const runs = [];
    const firstCpus = (process.env.BENCH_FIRST_CPUS || "1,4,6").split(",").map(Number);
  if (only.includes("first")) for (const cpu of firstCpus) for (const warm of [false, true]) runs.push({ cpu, net: null, warm });
  if (only.includes("slow")) for (const warm of [false, true]) runs.push({ cpu: 4, net: SLOW_4G, warm });
  for (const { cpu, net, warm } of runs) {
    // The pages take turns, so that a busy moment of the machine falls on each.
    const got = Object.fromEntries(kinds.map((k) => [k.name, []]));
    for (let k = 0; k < REPS; ++k)
      for (const kind of kinds) got[kind.name].push(await firstFrame(browser, servers[kind.name], kind, cpu, net, warm));
    const out = {};
    for (const kind of kinds) {
      const g = got[kind.name];
      out[kind.name] = { ms: median(g.map((x) => x.ms)), bytes: median(g.map((x) => x.bytes)), all: g.map((x) => x.ms.toFixed(0)) };
    }
    const was = before ? `; before ${out.before.ms.toFixed(0)} ms (${out.before.all.join(", ")}), ratio ${(out.before.ms / out.plain.ms).toFixed(2)}` : "";
    console.log(
      `first title frame, ${cpu}x CPU, ${net ? "slow 4G" : "loopback"}, ${warm ? "warm cache" : "first visit"}: ` +
        `game ${out.game.ms.toFixed(0)} ms (${out.game.all.join(", ")}; ${kb(out.game.bytes)} over the wire), ` +
        `plain page ${out.plain.ms.toFixed(0)} ms (${out.plain.all.join(", ")}), ratio ${(out.game.ms / out.plain.ms).toFixed(2)}` +
        was
    );
  }
  if (only.includes("drag"))
    for (const cpu of (process.env.BENCH_DRAG_CPUS || "1,4,6").split(",").map(Number)) {
      const out = Object.fromEntries(kinds.map((k) => [k.name, []]));
      for (let k = 0; k < REPS; ++k) for (const kind of kinds) out[kind.name].push(await drag(browser, servers[kind.name], kind, cpu));
      const f = (g) =>
        `${median(g.map((x) => x.droppedPct)).toFixed(1)} % dropped (${g.map((x) => x.droppedPct.toFixed(0)).join(", ")}), ` +
        `script per changed frame ${median(g.map((x) => x.js)).toFixed(2)} ms over ${median(g.map((x) => x.changed))} frames`;
      const dens = (g) =>
        g.map((x) => `${x.density.toFixed(2)} after ${x.drops} steps down`).join(", ") +
        `; of the script, the painter ${median(g.map((x) => x.paint)).toFixed(2)} ms`;
      const was = before ? `; before ${f(out.before)}, density at the end ${dens(out.before)}` : "";
      console.log(
        `6 s drag at 15 cells/s, ${cpu}x CPU: game ${f(out.game)}, density at the end ${dens(out.game)}; plain page ${f(out.plain)}` + was
      );
    }
  if (only.includes("paint")) {
    const r = await paintCost(browser, servers.game);
    console.log(`board frame at 1080x2340: draw calls ${r.calls.toFixed(2)} ms, with rasterisation ${r.whole.toFixed(2)} ms`);
    console.log(`idle board for 2 s: ${r.steps} game steps, ${r.paints} frames painted`);
  }
} finally {
  await browser.close();
  for (const s of Object.values(servers)) await s.stop();
}
if (only.includes("download")) {
  const d = download();
  for (const r of d.rows.slice(0, 8)) console.log(`  ${r.file}: ${r.raw} bytes, ${r.gz} gzipped, ${r.br} brotli`);
  for (const g of d.groups)
    console.log(`  ${g.group} (${g.files} files): ${kb(g.raw)}, gzipped ${(g.gz / 1024).toFixed(1)} KB, brotli ${(g.br / 1024).toFixed(1)} KB`);
  console.log(
    `download: ${d.rows.length} files, ${kb(d.raw)}, gzipped ${kb(d.gz)} (${d.gz} bytes), brotli ${kb(d.br)} (${d.br} bytes)`
  );
}
