// The page in WebKitGTK (WebKitWebDriver under Xvfb). Its WebDriver's touch
// actions reach the page as mouse events, so it is played with the mouse.
import { test } from "node:test";
import { launchWebKit } from "./webkit.mjs";
import { engineRun } from "./play.mjs";

test("WebKitGTK: level 1 by mouse, the next level, a reload, an offline reload, no console error", async () => {
  const name = await engineRun(launchWebKit, (b) => b.mouseDrag, "mouse");
  console.log("played in " + name);
});
