// The canvas painted in part against a whole repaint (partial_paint.mjs) in
// Chromium on a phone, at the device's density and at a lower one, whose
// boxes fall between the canvas's pixels. Firefox ESR and WebKitGTK run the
// same check in their own files.
import { test } from "node:test";
import assert from "node:assert/strict";
import { servedChromium, chromiumSession } from "./browser.mjs";
import { partialMatchesWhole } from "./partial_paint.mjs";

const shared = servedChromium();

const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };

for (const [name, density] of [
  ["at the device's density", 0],
  ["at a lower canvas density", 2],
])
  test(`painted in part, the canvas matches a whole repaint after every kind of change, ${name}`, async (t) => {
    const b = await chromiumSession(shared.browser, PHONE);
    const errors = [];
    b.page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    b.page.on("pageerror", (e) => errors.push(e.message));
    try {
      await partialMatchesWhole(b, shared.server.url, { density, log: (line) => t.diagnostic(line) });
      assert.deepEqual(errors, []);
    } finally {
      await b.close();
    }
  });
