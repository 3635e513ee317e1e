// Measures the browser build in headless Chromium on this machine: the time
// to the first title frame, the cost of painting a board frame at
// 1080x2340, what an idle board paints, and the download size.
// Run: ./build.sh bench-web (or node tests/web/bench_web.mjs after ./build.sh web).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { serve, launch, dist } from "./browser.mjs";

const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const REPS = Number(process.env.REPS || 5);

const server = await serve();
const browser = await launch();
try {
  // First title frame after navigation (performance mark set by the page).
  const first = [];
  for (let k = 0; k < REPS; ++k) {
    const context = await browser.newContext({ viewport: { width: 540, height: 1170 }, deviceScaleFactor: 2 });
    const page = await context.newPage();
    await page.goto(server.url + "?seed=1&screen=1080x2340&dpi=420");
    await page.waitForFunction(() => performance.getEntriesByName("numtrail-first-frame").length > 0);
    first.push(await page.evaluate(() => performance.getEntriesByName("numtrail-first-frame")[0].startTime));
    await context.close();
  }
  console.log(`first title frame after navigation: median ${median(first).toFixed(1)} ms (${first.map((x) => x.toFixed(0)).join(", ")})`);

  // A board frame painted at 1080x2340 (the canvas at 1:1 with the screen).
  const context = await browser.newContext({ viewport: { width: 540, height: 1170 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(server.url + "?seed=1&screen=1080x2340&dpi=420");
  await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0);
  await page.evaluate(() => window.numtrail.script("click btnPlay\nwait 0.6"));
  await page.waitForTimeout(300);
  const costs = [];
  for (let k = 0; k < REPS; ++k) {
    const r = await page.evaluate(() => {
      const calls = window.numtrail.paintRepeatedly(100);
      // The same, each frame rasterised before the next (a one-pixel read
      // waits for the canvas to finish drawing).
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
    costs.push(r);
  }
  console.log(
    `board frame at 1080x2340: draw calls median ${median(costs.map((c) => c.calls)).toFixed(2)} ms, ` +
      `with rasterisation median ${median(costs.map((c) => c.whole)).toFixed(2)} ms`
  );

  // An idle board: game steps go on, nothing is painted.
  const s0 = await page.evaluate(() => window.numtrail.stats());
  await page.waitForTimeout(2000);
  const s1 = await page.evaluate(() => window.numtrail.stats());
  console.log(`idle board for 2 s: ${s1.steps - s0.steps} game steps, ${s1.paints - s0.paints} frames painted`);
  await context.close();
} finally {
  await browser.close();
  server.stop();
}

// Download: every file of dist/ gzipped, summed.
let raw = 0;
let gz = 0;
const rows = [];
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else {
      const b = fs.readFileSync(p);
      const z = zlib.gzipSync(b, { level: 9 }).length;
      raw += b.length;
      gz += z;
      rows.push([path.relative(dist, p), b.length, z]);
    }
  }
};
walk(dist);
rows.sort((a, b) => b[2] - a[2]);
for (const [f, r, z] of rows.slice(0, 6)) console.log(`  ${f}: ${r} bytes, ${z} gzipped`);
console.log(`download: ${rows.length} files, ${raw} bytes, ${gz} bytes gzipped (${(gz / 1048576).toFixed(2)} MiB)`);
