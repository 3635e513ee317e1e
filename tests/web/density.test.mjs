// The canvas density's rule, fed made-up frames: a second of changed frames
// that mostly miss drops a step, down to 1.5 and no further; frames that fit
// for a while, or a screen at rest, bring a step back.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { repo } from "./browser.mjs";

const SOURCE = fs.readFileSync(path.join(repo, "frontend/web/page/density.js"), "utf8");

function governor(dpr) {
  const sandbox = { window: {} };
  vm.runInNewContext(SOURCE, sandbox);
  const d = sandbox.window.numtrailDensity;
  d.setFull(dpr);
  let now = 1000;
  // Runs `ms` of frames `every` ms apart, each changed or not; returns the
  // densities it changed to.
  d.run = (ms, every, changed = true, paintMs = 2) => {
    const seen = [];
    for (const end = now + ms; now < end; ) {
      now += every;
      if (d.frame(now, every, changed, paintMs)) seen.push(+d.density().toFixed(3));
    }
    return seen;
  };
  return d;
}

test("frames that keep missing drop the density step by step to 1.5", () => {
  const cases = [
    { name: "late frames", every: 40, paintMs: 2 },
    { name: "long paints on time", every: 16.7, paintMs: 14 },
  ];
  for (const c of cases) {
    const d = governor(2.625);
    assert.deepEqual(d.run(900, c.every, true, c.paintMs), [], c.name + ": not before a second");
    assert.deepEqual(d.run(200, c.every, true, c.paintMs), [2.1], c.name);
    assert.deepEqual(d.run(6000, c.every, true, c.paintMs), [1.68, 1.5], c.name + ": no lower than 1.5");
  }
});

test("frames that fit keep the density; a few misses do not drop it", () => {
  const d = governor(3);
  assert.deepEqual(d.run(5000, 16.7), []);
  // One frame in five late: under a quarter.
  const seen = [];
  for (let k = 0; k < 60; ++k) seen.push(...d.run(16.7 * 4, 16.7), ...d.run(30, 30));
  assert.deepEqual(seen, []);
});

test("a quarter of the frames late is enough to drop a step", () => {
  const cases = [
    { name: "one in four late", fit: 3, drops: [2.4] },
    { name: "one in five late", fit: 4, drops: [] },
  ];
  for (const c of cases) {
    const d = governor(3);
    const seen = [];
    // Each round: `fit` frames on time, then one late.
    for (let k = 0; k < 16; ++k) seen.push(...d.run(16 * c.fit, 16), ...d.run(30, 30));
    assert.deepEqual(seen.slice(0, 1), c.drops, c.name);
  }
});

test("room to spare or a screen at rest bring the density back", () => {
  const d = governor(2.625);
  d.run(2100, 40);
  assert.equal(+d.density().toFixed(3), 1.68);
  // Changed frames that fit: a step back after three seconds of them (at
  // the end of the second they end).
  assert.deepEqual(d.run(2500, 16.7), []);
  assert.deepEqual(d.run(1600, 16.7), [2.1]);
  // At rest: a step back after a while.
  assert.deepEqual(d.run(1000, 16.7, false), [2.625]);
  assert.deepEqual(d.run(3000, 16.7, false), [], "not above the device's density");
});

test("a device at or under 1.5 keeps its density", () => {
  const d = governor(1.25);
  assert.deepEqual(d.run(4000, 50), []);
  assert.equal(d.density(), 1.25);
});
