// Firefox ESR for the browser tests, driven over WebDriver BiDi by
// puppeteer-core (the system's browser; none is downloaded). The session
// offers what webkit.mjs offers, and touch.
import puppeteer from "puppeteer-core";

const FIREFOX = process.env.FIREFOX || "/usr/bin/firefox-esr";

export async function launchFirefox() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: FIREFOX,
    headless: true,
    // Nothing reaches out on its own: the machine's network is closed.
    extraPrefsFirefox: { "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false },
  });
  const first = await tabOf(await browser.newPage());
  return {
    ...first,
    name: "Firefox " + (await browser.version()),
    // Another tab of the same profile.
    newTab: async () => tabOf(await browser.newPage()),
    close: () => browser.close(),
  };
}

// A tab: the page's session calls, and its own click and close.
async function tabOf(page) {
  await page.setViewport({ width: 540, height: 1000, hasTouch: true });
  return {
    evaluate: (expr) => page.evaluate(`(async () => (${expr}))()`),
    async mouseDrag(points) {
      await page.mouse.move(points[0].x, points[0].y);
      await page.mouse.down();
      for (const p of points.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
      await page.mouse.up();
    },
    // Touch actions of one finger. Firefox ESR refuses the altitudeAngle
    // field in touch actions; puppeteer's touchscreen leaves it out.
    async touchDrag(points) {
      const finger = await page.touchscreen.touchStart(points[0].x, points[0].y);
      for (let k = 1; k < points.length; ++k) {
        const a = points[k - 1];
        const b = points[k];
        for (const t of [1 / 3, 2 / 3, 1]) await finger.move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
      }
      await finger.end();
    },
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    // The player looks at the tab, then presses.
    async click(selector) {
      await page.bringToFront();
      await page.click(selector);
    },
    closeTab: () => page.close({ runBeforeUnload: true }),
  };
}
