// The page in Firefox ESR (WebDriver BiDi): played with touch actions.
import { test } from "node:test";
import { launchFirefox } from "./firefox.mjs";
import { engineRun } from "./play.mjs";
import { twoTabs, fullQuota, withServer } from "./tabs_quota.mjs";
import { partialMatchesWhole } from "./partial_paint.mjs";

test("Firefox ESR: level 1 by touch, the next level, a reload, an offline reload, no console error", async () => {
  const name = await engineRun(launchFirefox, (b) => b.touchDrag, "touch");
  console.log("played in " + name);
});

test("Firefox ESR: one tab holds the game, Play here takes it over, the newer tab's progress outlives the older", async () => {
  await withServer(launchFirefox, twoTabs);
});

test("Firefox ESR: with the storage full, the stored level and coins are played and the page says so", async () => {
  await withServer(launchFirefox, fullQuota);
});

test("Firefox ESR: painted in part, the canvas matches a whole repaint after every kind of change", async (t) => {
  await withServer(launchFirefox, (b, url) =>
    // The phone's screen letterboxed in the window: the bars stay as they are.
    partialMatchesWhole(b, url, { query: "&screen=1080x2340&dpi=420", log: (line) => t.diagnostic(line) }));
});
