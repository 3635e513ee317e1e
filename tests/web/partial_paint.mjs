// The page repaints only the boxes of what changed: after every kind of
// change the canvas must look as a whole repaint of the same frame looks.
// A pixel left from an earlier frame (an item gone, a colour changed, a
// box too small for what an item paints) differs from the whole repaint by
// far more than the anti-aliasing of an edge that a box's border crosses,
// which the raster may shade a little differently when clipped. Runs on a
// session of play.mjs in any engine.
import assert from "node:assert/strict";
import { painted, dump, script } from "./play.mjs";

// A channel this far from the whole repaint is a stale pixel, not shading.
const STALE = 48;

// The canvas as it is, against the same frame painted whole (in one task,
// so that no frame comes between).
const AGAINST_WHOLE = `(() => {
  const c = document.getElementById("game");
  const g = c.getContext("2d");
  const a = g.getImageData(0, 0, c.width, c.height).data;
  window.numtrail.paintRepeatedly(1);
  const b = g.getImageData(0, 0, c.width, c.height).data;
  let max = 0, stale = 0, first = null;
  for (let i = 0; i < a.length; i += 4) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (d > max) max = d;
    if (d > ${STALE}) {
      stale++;
      if (!first) first = [(i / 4) % c.width, Math.floor(i / 4 / c.width)];
    }
  }
  return { max, stale, first };
})()`;

// The canvas against a whole repaint of the same frame: { max, stale, first }.
export const againstWhole = (b) => b.evaluate(AGAINST_WHOLE);

const partialPaints = (b) => b.evaluate("window.numtrail.stats().partialPaints");

// Each step is a script on the board of seed 1 (its target 401 on cells
// 0 0, 1 0, 1 1); the page paints what the step changed on its next frames.
const STEPS = [
  { name: "the ad banner appears at the foot", run: "ads B banner loaded\nwait 0.3" },
  { name: "a trail grows and its cells change colour", run: "cell-down 5 0\ncell-move 5 1\ncell-move 5 2\ncell-move 5 3" },
  { name: "the trail steps back: its last segments are gone", run: "cell-move 5 2\ncell-move 5 1" },
  { name: "the finger lifts on a miss and the trail clears", run: "up\nwait 1" },
  { name: "a target found: its label and the count change", run: "trace 0 0 1 0 1 1\nwait 0.4" },
  { name: "a paid hint colours a label", run: "store coins 500\ncall GameScene.ShowAHint\nwait 0.5" },
];

// query: the address's options after the seed (a screen letterboxed in the
// window, or the window's own); density: steps below the device's pixel
// density, pinned (a step down on a busy machine would paint whole); log:
// where the largest differences go.
export async function partialMatchesWhole(b, url, { query = "", density = 0, log = () => {} } = {}) {
  await b.goto(url + "?seed=1" + query);
  await painted(b);
  await b.evaluate(`window.numtrailDensity.hold(true, ${density})`);
  await script(b, "ads B init\nwait 0.3\nclick btnPlay\nwait 0.6");
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await dump(b)).scene, "GameScene");
  for (const step of STEPS) {
    const before = await partialPaints(b);
    await script(b, step.run);
    await new Promise((r) => setTimeout(r, 300));
    assert.ok((await partialPaints(b)) > before, `${step.name}: painted in part`);
    const r = await againstWhole(b);
    log(`${step.name}: largest difference ${r.max}`);
    assert.equal(r.stale, 0, `${step.name}: ${r.stale} stale pixels, the first at ${r.first}`);
  }
  assert.ok((await dump(b)).board.targets.find((x) => x.str === "401").found, "the target was found");
}
