// Shared by the browser tests and benchmarks: the page served on a loopback
// port and the system's Chromium driven by playwright-core (no browser of its
// own is ever downloaded).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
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
  execFileSync(process.execPath, [path.join(repo, "frontend/web/make_sw.mjs"), dir, path.join(repo, "frontend/web/page/sw.js")]);
  return dir;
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
