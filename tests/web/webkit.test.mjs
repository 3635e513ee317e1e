// The page in WebKitGTK (WebKitWebDriver under Xvfb). Its WebDriver's touch
// actions reach the page as mouse events, so it is played with the mouse.
import { test } from "node:test";
import { launchWebKit } from "./webkit.mjs";
import { engineRun } from "./play.mjs";
import { twoTabs, fullQuota, withServer } from "./tabs_quota.mjs";
import { partialMatchesWhole } from "./partial_paint.mjs";

test("WebKitGTK: level 1 by mouse, the next level, a reload, an offline reload, no console error", async () => {
  const name = await engineRun(launchWebKit, (b) => b.mouseDrag, "mouse");
  console.log("played in " + name);
});

test("WebKitGTK: one window holds the game, Play here takes it over, the newer window's progress outlives the older", async () => {
  await withServer(launchWebKit, twoTabs);
});

test("WebKitGTK: with the storage full, the stored level and coins are played and the page says so", async () => {
  await withServer(launchWebKit, fullQuota);
});

test("WebKitGTK: painted in part, the canvas matches a whole repaint after every kind of change", async (t) => {
  await withServer(launchWebKit, (b, url) =>
    // The phone's screen letterboxed in the window: the bars stay as they are.
    partialMatchesWhole(b, url, { query: "&screen=1080x2340&dpi=420", log: (line) => t.diagnostic(line) }));
});
