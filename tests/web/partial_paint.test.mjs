// The canvas painted in part against a whole repaint (partial_paint.mjs) in
// Chromium on a phone, at the device's density and at a lower one, whose
// boxes fall between the canvas's pixels, and letterboxed on a tablet. Firefox ESR and WebKitGTK run the
// same check in their own files.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedChromium, chromiumSession } from "./browser.mjs";
import { partialMatchesWhole, againstWhole } from "./partial_paint.mjs";
import { painted, script, toBoard } from "./play.mjs";

const shared = servedChromium();

const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
const TABLET = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The letterboxed screen puts the items between the canvas's pixels too.
for (const [name, device, options] of [
  ["at the device's density", PHONE, { density: 0 }],
  ["at a lower canvas density", PHONE, { density: 2 }],
  ["with the phone's screen letterboxed on a landscape tablet", TABLET, { query: "&screen=1080x2340&dpi=420" }],
])
  test(`painted in part, the canvas matches a whole repaint after every kind of change, ${name}`, async (t) => {
    const b = await chromiumSession(shared.browser, device);
    const errors = [];
    b.page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    b.page.on("pageerror", (e) => errors.push(e.message));
    try {
      await partialMatchesWhole(b, shared.server.url, { ...options, log: (line) => t.diagnostic(line) });
      assert.deepEqual(errors, []);
    } finally {
      await b.close();
    }
  });

// A text painted among fewer items than a whole paint draws before it must
// land on the same pixels: on this board the count's new text after the
// last find is painted in part, next to items left out of the boxes.
test("painted in part on a letterboxed tablet, the count after the last find matches a whole repaint", async () => {
  const b = await chromiumSession(shared.browser, TABLET);
  try {
    await b.goto(shared.server.url + "?seed=3");
    await painted(b);
    await b.evaluate("window.numtrailDensity.hold(true, 0)");
    const d = await toBoard(b);
    await new Promise((r) => setTimeout(r, 300));
    // Each find painted on its own frames, as a player's would be.
    for (const t of d.board.targets) await script(b, "trace " + t.cells.flat().join(" ") + "\nwait 0.3");
    for (let k = 0; k < 8; ++k) {
      await new Promise((r) => setTimeout(r, 80));
      const r = await againstWhole(b);
      assert.equal(r.stale, 0, `${r.stale} pixels off a whole repaint (by up to ${r.max}), the first at ${r.first}`);
    }
  } finally {
    await b.close();
  }
});
