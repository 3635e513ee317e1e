// The page in Firefox ESR (WebDriver BiDi): played with touch actions.
import { test } from "node:test";
import { launchFirefox } from "./firefox.mjs";
import { engineRun } from "./play.mjs";

test("Firefox ESR: level 1 by touch, the next level, a reload, an offline reload, no console error", async () => {
  const name = await engineRun(launchFirefox, (b) => b.touchDrag, "touch");
  console.log("played in " + name);
});
