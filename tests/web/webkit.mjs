// WebKitGTK for the browser tests: the system's WebKitWebDriver starting its
// MiniBrowser on a virtual X display (Xvfb), driven through a small client
// of the WebDriver HTTP protocol.
import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";

// Debian puts the browser in the architecture's library folder.
function miniBrowser() {
  if (process.env.WEBKIT_MINIBROWSER) return process.env.WEBKIT_MINIBROWSER;
  for (const d of fs.readdirSync("/usr/lib")) {
    const f = path.join("/usr/lib", d, "webkit2gtk-4.1/MiniBrowser");
    if (fs.existsSync(f)) return f;
  }
  throw new Error("no WebKitGTK MiniBrowser (Debian's libwebkit2gtk-4.1-0)");
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Xvfb picks a free display and writes its number on fd 3.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const child = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    child.once("error", reject);
    child.once("exit", (code) => reject(new Error("Xvfb exited with " + code)));
    let text = "";
    child.stdio[3].on("data", (d) => {
      text += d.toString();
      if (text.includes("\n")) resolve({ display: ":" + text.trim(), stop: () => child.kill() });
    });
  });
}

async function until(what, fn, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn().catch(() => undefined);
    if (v) return v;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A browser session: { evaluate, actions, goto, reload, close }.
export async function launchWebKit() {
  const x = await startXvfb();
  const port = await freePort();
  // The browser's own chatter (no sound card, no session bus) is not the page's.
  const driver = spawn("WebKitWebDriver", ["--port=" + port], {
    stdio: "ignore",
    env: { ...process.env, DISPLAY: x.display },
  });
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const r = await fetch(base + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`${method} ${path}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  }
  await until("WebKitWebDriver", () => call("GET", "/status").then((v) => v.ready));
  const session = await call("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation"] } } },
  });
  const s = `/session/${session.sessionId}`;
  await call("POST", s + "/window/rect", { width: 540, height: 1000 }).catch(() => {});
  // Each tab switches the session to its window before it acts.
  let current = await call("GET", s + "/window");
  function tabOf(handle) {
    const on = async () => {
      if (current !== handle) await call("POST", s + "/window", { handle });
      current = handle;
    };
    const act = (f) => async (...a) => (await on(), f(...a));
    return {
      // An expression, awaited in the page; its value comes back as JSON.
      evaluate: act(async (expr) => {
        const r = await call("POST", s + "/execute/async", {
          script:
            "const done = arguments[arguments.length - 1];" +
            `Promise.resolve().then(() => (${expr})).then((v) => done({ v }), (e) => done({ e: String(e) }));`,
          args: [],
        });
        if (r.e !== undefined) throw new Error(r.e);
        return r.v;
      }),
      // A mouse drag through points (CSS pixels of the viewport).
      mouseDrag: act(async (points) => {
        const move = (p, duration) => ({ type: "pointerMove", x: Math.round(p.x), y: Math.round(p.y), duration, origin: "viewport" });
        const actions = [move(points[0], 0), { type: "pointerDown", button: 0 }];
        for (const p of points.slice(1)) actions.push(move(p, 60));
        actions.push({ type: "pointerUp", button: 0 });
        const body = { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }] };
        // On a loaded machine the driver now and then drops a chain with an empty
        // "unknown error". Releasing what it pressed ends any half-drawn trail as
        // a miss, which changes nothing stored, so the drag is simply tried again.
        try {
          await call("POST", s + "/actions", body);
        } catch (e) {
          if (!/unknown error/.test(String(e))) throw e;
          await call("DELETE", s + "/actions");
          await call("POST", s + "/actions", body);
        }
        await call("DELETE", s + "/actions");
      }),
      goto: act((url) => call("POST", s + "/url", { url })),
      reload: act(() => call("POST", s + "/refresh", {})),
      click: act(async (selector) => {
        const el = await call("POST", s + "/element", { using: "css selector", value: selector });
        await call("POST", `${s}/element/${Object.values(el)[0]}/click`, {});
      }),
      closeTab: act(async () => {
        await call("DELETE", s + "/window");
        current = null;
      }),
    };
  }
  return {
    ...tabOf(current),
    name: "WebKitGTK " + session.capabilities.browserVersion,
    // Another window of the same session (its storage is the session's).
    async newTab() {
      const w = await call("POST", s + "/window/new", { type: "window" });
      await call("POST", s + "/window", { handle: w.handle });
      current = w.handle;
      await call("POST", s + "/window/rect", { width: 540, height: 1000 }).catch(() => {});
      return tabOf(w.handle);
    },
    async close() {
      await call("DELETE", s).catch(() => {});
      driver.kill();
      x.stop();
    },
  };
}
