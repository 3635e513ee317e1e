// Shared by the browser tests and benchmarks: the page served on a loopback
// port and the system's Chromium driven by playwright-core (no browser of its
// own is ever downloaded).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");
export const dist = process.env.NUMTRAIL_WEB_DIST || path.join(repo, "build/web/dist");

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {
      /* next */
    }
  }
  throw new Error("no chromium on PATH");
}

// Serves a built page (dist unless told) on a loopback port, a free one
// unless told; resolves with { url, port, stop }. stop() resolves once the
// server is gone, so the same port can serve again (a server back online).
export function serve({ dir = dist, port = 0 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(repo, "frontend/web/serve.mjs"), dir, String(port)], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const gone = new Promise((r) => child.once("exit", r));
    child.on("error", reject);
    child.stdout.once("data", (d) => {
      const url = d.toString().trim();
      resolve({
        url,
        port: Number(new URL(url).port),
        stop: () => {
          child.kill();
          return gone;
        },
      });
    });
  });
}

// A copy of the built page in a fresh folder, its worker written anew
// (make_sw.mjs) after `change` edits the copy: a build of its own, as the
// next release would be. Resolves with the folder.
export function copyOfBuild(change = () => {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-dist-"));
  fs.cpSync(dist, dir, { recursive: true });
  change(dir);
  writeWorker(dir);
  return dir;
}

// Writes a built folder's worker anew and then its precompressed copies, as
// the build does after its files (a copy left stale would be sent in place
// of its changed file).
export function writeWorker(dir) {
  execFileSync(process.execPath, [path.join(repo, "frontend/web/make_sw.mjs"), dir, path.join(repo, "frontend/web/page/sw.js")]);
  execFileSync(process.execPath, [path.join(repo, "frontend/web/compress.mjs"), dir]);
}

export const CHROMIUM_FLAGS = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];

export async function launch() {
  // The machine's network is closed: nothing may reach out on its own.
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: CHROMIUM_FLAGS,
  });
}

// One server and one Chromium shared by the tests of a file: made before the
// first test, ended after the last. Read `server` and `browser` inside a test.
export function servedChromium() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

// A browser with a profile of its own (in a fresh folder): installability
// is only checked outside an incognito context. Resolves with the context.
export async function launchWithProfile(contextOptions = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "numtrail-profile-"));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: CHROMIUM_FLAGS,
    ...contextOptions,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    fs.rmSync(dir, { recursive: true, force: true });
  };
  return context;
}

// A page with its console errors, failed requests and page errors collected.
export async function openPage(browser, url, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const problems = [];
  const logs = [];
  page.on("console", (m) => {
    logs.push(m.type() + ": " + m.text());
    if (m.type() === "error") problems.push("console error: " + m.text());
  });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => problems.push("request failed: " + r.url()));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push("HTTP " + r.status() + ": " + r.url());
  });
  await page.goto(url);
  await page.waitForFunction(() => window.numtrail && window.numtrail.stats().paints > 0, null, { timeout: 15000 });
  return { context, page, problems, logs };
}

export async function dump(page) {
  return page.evaluate(() => window.numtrail.dump());
}

export async function script(page, text) {
  const lines = await page.evaluate((t) => window.numtrail.script(t), text);
  return lines.map((l) => JSON.parse(l));
}

// A page of its own context as a session of play.mjs (evaluate, mouseDrag,
// touchDrag, goto, reload, close), with playwright's page and context.
export async function chromiumSession(browser, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  return {
    name: "Chromium " + browser.version(),
    page,
    context,
    evaluate: (expr) => page.evaluate(`(async () => (${expr}))()`),
    async mouseDrag(points) {
      await page.mouse.move(points[0].x, points[0].y);
      await page.mouse.down();
      for (const p of points.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
      await page.mouse.up();
    },
    touchDrag: (points) => touchTrack(page, fingerPath(points).map((p) => [p])),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    close: () => context.close(),
  };
}

// Touch through CDP: `frames` is the fingers down at each step, as lists of
// { x, y, id }; a finger that appears is pressed (touchStart lists all that
// are down), one that goes is lifted (touchEnd lists those lifted).
export async function touchTrack(page, frames) {
  const cdp = await page.context().newCDPSession(page);
  let prev = [];
  for (const now of [...frames, []]) {
    const ids = new Set(now.map((p) => p.id));
    const lifted = prev.filter((p) => !ids.has(p.id));
    if (lifted.length) await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: lifted });
    if (now.length) {
      const type = now.some((p) => !prev.find((q) => q.id === p.id)) ? "touchStart" : "touchMove";
      await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: now });
    }
    prev = now;
  }
  await cdp.detach();
}

// One finger through points, three moves between each two.
export function fingerPath(points, id = 1) {
  const out = [{ ...points[0], id }];
  for (let k = 1; k < points.length; ++k) {
    const a = points[k - 1];
    const b = points[k];
    for (const t of [1 / 3, 2 / 3, 1]) out.push({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id });
  }
  return out;
}
