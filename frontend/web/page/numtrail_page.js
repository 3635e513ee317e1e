// The page side of the browser front end: the canvas (painted by
// canvas_painter.js) and its density, Pointer Events, Web Audio, the frame
// loop, and the numtrail test surface. The wasm side is frontend/web/*.cpp
// (nt_* exports). The page's other scripts (back_key.js, pwa.js) reach the
// game through numtrailPage; its store is page_store.js, and game_tabs.js
// says when this tab holds it.
"use strict";
(function () {
  const FONT = "NTRoboto";
  const STEP_MS = 1000 / 60;

  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });
  const params = new URLSearchParams(location.search);
  // paintMs: the painter's time; frameMs: the whole frame's script (the
  // game's step and the painter) for frames that changed.
  // partialPaints: paints of only the changed boxes.
  const timing = { firstFrameMs: null, paints: 0, partialPaints: 0, paintMs: [], frameMs: [] };
  let running = false;
  let rafId = 0;
  let resolveReady;
  const ready = new Promise((r) => (resolveReady = r));

  // ---- options from the address: ?seed=N&screen=WxH&dpi=N ----
  // The game itself says which values it takes (nt_option_error), so the
  // page takes exactly those; the rest are ignored with one warning.
  function optionError(flag, value) {
    if (value.indexOf("\0") >= 0) return "a NUL in the value";
    const f = Module.lengthBytesUTF8(flag) + 1;
    const v = Module.lengthBytesUTF8(value) + 1;
    const p = Module._malloc(f + v);
    try {
      Module.stringToUTF8(flag, p, f);
      Module.stringToUTF8(value, p + f, v);
      return Module.UTF8ToString(Module._nt_option_error(p, p + f));
    } finally {
      Module._free(p);
    }
  }
  function commandLine() {
    const args = [];
    const ignored = [];
    const take = (name, flag, value, fromAddress) => {
      const error = optionError(flag, value);
      if (!error) args.push(flag, value);
      else if (fromAddress) ignored.push(name + "=" + JSON.stringify(value) + " (" + error + ")");
      return !error;
    };
    const seed = params.get("seed");
    if (seed !== null) take("seed", "--seed", seed, true);
    const screen = params.get("screen");
    const dpi = params.get("dpi");
    const dpiTaken = dpi !== null && take("dpi", "--dpi", dpi, true);
    if (screen === null || !take("screen", "--screen", screen, true)) {
      // A portrait canvas (the viewport inside the safe area) is the device
      // screen itself; a landscape one shows the default phone screen
      // letterboxed.
      const dpr = window.devicePixelRatio || 1;
      const rect = canvas.getBoundingClientRect();
      const w = Math.round(Math.round(rect.width) * dpr);
      const h = Math.round(Math.round(rect.height) * dpr);
      if (h >= w && w >= 200 && take("screen", "--screen", w + "x" + h, false) && !dpiTaken)
        take("dpi", "--dpi", String(Math.round(160 * dpr)), false);
    }
    if (ignored.length) console.warn("numtrail: ignoring " + ignored.join(", ") + " in the address");
    return args;
  }

  // ---- a phone held sideways starts the game once it is upright ----
  // The game's screen is taken at its start and kept: a phone opened
  // sideways (under the turn screen, pwa.js) would otherwise play the
  // default phone screen letterboxed in its own until the page is loaded
  // again. Tablets and desktops keep landscape.
  const PHONE_SIDE = 500; // CSS px
  const phoneSideways = () => innerWidth > innerHeight && Math.min(innerWidth, innerHeight) < PHONE_SIDE;
  function upright() {
    if (params.get("screen") !== null || !phoneSideways()) return Promise.resolve();
    return new Promise((resolve) => {
      const check = () => {
        if (phoneSideways()) return;
        window.removeEventListener("resize", check);
        resolve();
      };
      window.addEventListener("resize", check);
    });
  }

  // ---- log lines: errors and warnings are the console's ----
  function logLine(line) {
    if (line.startsWith("ERROR: ")) console.error(line);
    else if (line.startsWith("WARN: ")) console.warn(line);
    else console.log(line);
  }

  // ---- sound: made in the wasm, played on the first gesture ----
  // Nothing is downloaded: after the first frame the game renders each
  // clip's samples from its recipe (one clip a task, so no frame waits for
  // all of them), and they become audio buffers once a gesture has made
  // the audio context, as autoplay rules ask.
  const clips = new Map();
  let audio = null;
  function toBuffer(clip) {
    if (!audio || !clip.samples || clip.buffer) return;
    try {
      clip.buffer = audio.createBuffer(1, clip.samples.length, clip.rate);
      clip.buffer.getChannelData(0).set(clip.samples);
    } catch (e) {
      console.warn("numtrail: cannot play the sound " + clip.name + ": " + e.message);
    }
  }
  let clipsWaiting = [];
  function loadClip(id, name, rate) {
    const clip = { name, rate, samples: null, buffer: null, started: 0 };
    clips.set(id, clip);
    if (clipsWaiting) clipsWaiting.push(id);
    else setTimeout(() => renderClip(id), 0);
  }
  function renderClipsNow() {
    if (!clipsWaiting) return;
    const waiting = clipsWaiting;
    clipsWaiting = null;
    const next = () => {
      if (!waiting.length) return;
      renderClip(waiting.shift());
      setTimeout(next, 0);
    };
    next();
  }
  function renderClip(id) {
    const clip = clips.get(id);
    if (!clip || clip.samples) return;
    const at = Module._nt_sound(id) >> 1;
    if (!at) return; // the game logged it
    const pcm = Module.HEAP16.subarray(at, at + Module._nt_sound_length());
    const samples = new Float32Array(pcm.length);
    for (let i = 0; i < pcm.length; ++i) samples[i] = pcm[i] / 32768;
    clip.samples = samples;
    toBuffer(clip);
  }
  function playClip(id, volume) {
    const clip = clips.get(id);
    if (!audio || !clip || !clip.buffer) return;
    const src = audio.createBufferSource();
    src.buffer = clip.buffer;
    const gain = audio.createGain();
    gain.gain.value = Math.max(0, Math.min(1, volume));
    src.connect(gain).connect(audio.destination);
    src.start();
    clip.started++;
  }
  // A short buzz on a find, on devices that vibrate.
  function buzz(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  }
  // Every gesture resumes a context that is not running: a call or a hidden
  // tab may have suspended it since the first one.
  function startAudio() {
    if (audio) {
      if (audio.state !== "running") audio.resume().catch(() => {});
      return;
    }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    try {
      audio = new AC();
    } catch (e) {
      return;
    }
    if (audio.state === "suspended") audio.resume().catch(() => {});
    clips.forEach(toBuffer);
  }

  // ---- the canvas follows the viewport at the device's pixel density ----
  // The view the game maps pointers with: the canvas in CSS pixels, and the
  // density it was measured at.
  // The game's pixels (pw, ph) are the device's; the canvas may have fewer
  // under load (density.js), and the painter scales the context to them.
  const view = { cssW: 0, cssH: 0, dpr: 0, pw: 1, ph: 1 };
  const Density = window.numtrailDensity;
  function resize(rect = canvas.getBoundingClientRect()) {
    if (!running) return;
    const dpr = window.devicePixelRatio || 1;
    const cssW = Math.max(1, Math.round(rect.width));
    const cssH = Math.max(1, Math.round(rect.height));
    const pw = Math.max(1, Math.round(cssW * dpr));
    const ph = Math.max(1, Math.round(cssH * dpr));
    view.cssW = cssW;
    view.cssH = cssH;
    view.dpr = dpr;
    view.pw = pw;
    view.ph = ph;
    if (Density) Density.setFull(dpr);
    fitCanvas();
    Module._nt_view(cssW, cssH, pw, ph);
    schedule();
  }
  // The canvas's own pixels: the game's at full density, fewer below it.
  function fitCanvas() {
    const d = Density ? Math.min(view.dpr, Density.density()) : view.dpr;
    const cw = d >= view.dpr ? view.pw : Math.max(1, Math.round(view.cssW * d));
    const ch = d >= view.dpr ? view.ph : Math.max(1, Math.round(view.cssH * d));
    if (canvas.width !== cw) canvas.width = cw;
    if (canvas.height !== ch) canvas.height = ch;
  }
  // A browser may deliver pointer events after the layout changed but before
  // its resize event (a rotation, a window drag): such an event is mapped with
  // the canvas as it is now, never with the size it had.
  function followLayout(rect) {
    const dpr = window.devicePixelRatio || 1;
    if (Math.round(rect.width) !== view.cssW || Math.round(rect.height) !== view.cssH || dpr !== view.dpr)
      resize(rect);
  }

  // ---- painting the draw list (canvas_painter.js) ----
  const painter = window.numtrailCanvasPainter(canvas, ctx, view);
  // The canvas is painted only where the frame changed, unless its pixels
  // may be gone (a restored context, a page shown again).
  let paintWhole = true;
  canvas.addEventListener("contextrestored", () => (paintWhole = true));
  function paint(whole = false) {
    const t0 = performance.now();
    if (painter.paint(whole || paintWhole) > 0) timing.partialPaints++;
    paintWhole = false;
    const ms = performance.now() - t0;
    timing.paints++;
    if (timing.paintMs.length >= 600) timing.paintMs.shift();
    timing.paintMs.push(ms);
    if (timing.firstFrameMs === null) {
      timing.firstFrameMs = performance.now();
      performance.mark("numtrail-first-frame");
      loadLevels();
    }
    return ms;
  }

  // ---- the frame loop ----
  // The game stands still while the page is hidden or something of the
  // page covers it (the turn-your-phone screen).
  let paused = false;
  const stopped = () => !running || document.hidden || paused;
  let lastFrameAt = 0;
  function frame(now) {
    rafId = 0;
    if (stopped()) {
      lastFrameAt = 0;
      return;
    }
    const interval = lastFrameAt && now - lastFrameAt < 250 ? now - lastFrameAt : 0;
    lastFrameAt = now;
    const t0 = performance.now();
    const changed = Module._nt_frame(now) === 1;
    if (timing.firstFrameMs === null) performance.mark("numtrail-first-list"); // the first frame's game step
    const ms = changed ? paint() : 0;
    if (changed) {
      if (timing.frameMs.length >= 600) timing.frameMs.shift();
      timing.frameMs.push(performance.now() - t0);
    }
    if (Density && Density.frame(now, interval, changed, ms)) {
      fitCanvas(); // a new size clears the canvas: the frame is painted again at once
      paint();
    }
    rafId = requestAnimationFrame(frame);
  }
  function schedule() {
    if (!rafId && !stopped()) rafId = requestAnimationFrame(frame);
  }
  let wasStopped = true;
  function followStopped() {
    if (!running) return;
    const now = stopped();
    if (now !== wasStopped) {
      if (now) pointer(3, 0, 0, 0, 0); // a trail held as the game stops is let go
      else paintWhole = true;
      Module._nt_hidden(now ? 1 : 0);
    }
    wasStopped = now;
    if (now && rafId) {
      cancelAnimationFrame(rafId);
      rafId = 0;
    }
    schedule();
  }
  document.addEventListener("visibilitychange", followStopped);
  window.addEventListener("pagehide", () => running && Module._nt_hidden(1));

  // ---- the levels: fetched after the first frame, which needs none ----
  // The player's input waits until they are in the game's files, so that
  // no level is read before them (a tap on the title within the moment it
  // takes). A failed fetch lets input go on: each level then reports that
  // it cannot be read.
  let levelsAsked = false;
  let leaving = false;
  window.addEventListener("pagehide", () => (leaving = true));
  window.addEventListener("pageshow", () => (leaving = false));
  let levelsIn = false;
  const heldInput = [];
  let resolveLevels;
  const levels = new Promise((r) => (resolveLevels = r));
  function loadLevels() {
    if (levelsAsked) return;
    levelsAsked = true;
    setTimeout(renderClipsNow, 0); // the levels' fetch goes first
    fetch("levels.txt")
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error("HTTP " + r.status))))
      .then((b) => addFile("/assets/levels.txt", new Uint8Array(b)))
      .catch((e) => {
        // A fetch cut short by leaving the page is no fault of the game's.
        if (!leaving) console.error("numtrail: cannot load the levels: " + e.message);
      })
      .then(() => {
        levelsIn = true;
        const held = heldInput.splice(0);
        if (running) for (const a of held) Module._nt_pointer(a[0], a[1], a[2], a[3], a[4]);
        resolveLevels();
      });
  }
  function pointer(kind, x, y, touch, id) {
    if (levelsIn) Module._nt_pointer(kind, x, y, touch, id);
    else heldInput.push([kind, x, y, touch, id]);
  }

  // ---- input: the primary pointer, first finger only ----
  function send(kind, e) {
    if (!running) return;
    const rect = canvas.getBoundingClientRect();
    followLayout(rect);
    const touch = e.pointerType === "touch" ? 1 : 0;
    pointer(kind, e.clientX - rect.left, e.clientY - rect.top, touch, e.pointerId | 0);
  }
  // The pointer that went down first: a cancel of any other (a palm on the
  // glass, a touch the system takes) leaves its trail alone.
  let firstDown = null;
  canvas.addEventListener("pointerdown", (e) => {
    // Making the sound's context takes a slow phone several frames: it is
    // made as the first touch ends, not as a drag starts.
    if (audio) startAudio();
    if (e.pointerType !== "touch" && e.button !== 0) return;
    if (firstDown === null) firstDown = e.pointerId;
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {
      /* a pointer that is gone already */
    }
    send(0, e);
  });
  canvas.addEventListener("pointermove", (e) => {
    const list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    if (list.length > 1) for (const c of list) send(1, c);
    else send(1, e);
  });
  canvas.addEventListener("pointerup", (e) => {
    startAudio();
    if (e.pointerType !== "touch" && e.button !== 0) return;
    if (e.pointerId === firstDown) firstDown = null;
    send(2, e);
  });
  canvas.addEventListener("pointercancel", (e) => {
    if (firstDown !== null && e.pointerId !== firstDown) return;
    firstDown = null;
    send(3, e);
  });
  // A pointer whose release never came (it went with the capture) holds nothing.
  canvas.addEventListener("lostpointercapture", (e) => e.pointerId === firstDown && (firstDown = null));
  window.addEventListener("blur", () => {
    firstDown = null;
    if (running) pointer(3, 0, 0, 0, 0);
  });
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    canvas.addEventListener(type, (e) => e.preventDefault());
  window.addEventListener("keydown", startAudio);
  window.addEventListener("resize", () => resize());
  if (window.visualViewport) window.visualViewport.addEventListener("resize", () => resize());

  // Hands the game a file it reads (the page has no file system).
  function addFile(name, bytes) {
    const n = Module.lengthBytesUTF8(name) + 1;
    const at = Module._malloc(n);
    const data = Module._malloc(Math.max(1, bytes.length));
    try {
      Module.stringToUTF8(name, at, n);
      Module.HEAPU8.set(bytes, data); // the view after the allocations: memory may have grown
      Module._nt_add_file(at, data, bytes.length);
    } finally {
      Module._free(data);
      Module._free(at);
    }
  }

  // ---- the test surface: numtrail.script(text), numtrail.dump() ----
  function callWithString(fn, str) {
    const n = Module.lengthBytesUTF8(str) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(str, p, n);
    try {
      return Module.UTF8ToString(fn(p));
    } finally {
      Module._free(p);
    }
  }
  window.numtrail = {
    ready,
    script(textOfScript) {
      if (numtrailTabs.away()) return Promise.reject(new Error("the game is open in another tab"));
      return ready.then(() => {
        if (!running) throw new Error("the game is open in another tab");
        const reply = callWithString(Module._nt_script, String(textOfScript));
        const body = reply.slice(1);
        if (reply[0] !== "0") throw new Error(body.trim());
        schedule();
        return body.split("\n").filter((l) => l.length > 0);
      });
    },
    dump() {
      return running ? JSON.parse(Module.UTF8ToString(Module._nt_dump())) : null;
    },
    // Measurements for the benchmarks: paint times in ms, game steps, frames painted.
    stats() {
      return {
        firstFrameMs: timing.firstFrameMs,
        paints: timing.paints,
        partialPaints: timing.partialPaints,
        paintMs: timing.paintMs.slice(),
        frameMs: timing.frameMs.slice(),
        steps: running ? Module._nt_steps() : 0,
        density: canvas.width / view.pw, // the canvas's pixels per game pixel (1: full density)
      };
    },
    // The clips as the page holds them: the samples rendered (as 16-bit
    // values), whether they are an audio buffer yet, and how many played.
    sounds() {
      return [...clips.values()].map((c) => ({
        name: c.name,
        rate: c.rate,
        samples: c.samples && Array.from(c.samples, (v) => Math.round(v * 32768)),
        buffered: !!c.buffer,
        started: c.started,
      }));
    },
    // Paints the current frame n times, for the paint-cost benchmark.
    paintRepeatedly(n) {
      const times = [];
      for (let k = 0; k < n; ++k) {
        const t = performance.now();
        paint(true);
        times.push(performance.now() - t);
      }
      return times;
    },
  };

  // ---- for the page's other scripts ----
  window.numtrailPage = {
    ready,
    // The game's back key; false when there is nothing left to go back from.
    back() {
      if (!running) return false;
      startAudio();
      const went = Module._nt_back() === 1;
      schedule();
      return went;
    },
    scene: () => (running ? Module.UTF8ToString(Module._nt_scene()) : ""),
    phoneSideways,
    audio: () => audio, // for the tests: the sound's context once a gesture made it
    setPaused(on) {
      paused = !!on;
      followStopped();
    },
  };

  // ---- start ----
  const fonts = document.fonts
    ? Promise.all([document.fonts.load("16px " + FONT), document.fonts.load("bold 16px " + FONT)]).catch(() => {
        console.warn("numtrail: the bundled font did not load");
      })
    : Promise.resolve();
  // A tab that is no longer the game's stops at once: no step, no write.
  function stop() {
    running = false;
    if (rafId) cancelAnimationFrame(rafId);
    rafId = 0;
  }
  // The game starts only once this tab holds it (page/game_tabs.js), so it
  // reads the store after any other tab has stopped writing.
  window.Module = {
    noInitialRun: true,
    print: (line) => console.log(line),
    printErr: logLine,
    numtrailPage: { loadClip, playClip, buzz },
    postRun: [
      () => {
        // Marks of the start-up's stages, for the benchmarks.
        performance.mark("numtrail-wasm-ready");
        numtrailTabs.onLost(stop);
        upright().then(() => numtrailTabs.claim()).then(() => {
          if (!numtrailTabs.holds()) return;
          Module.callMain(commandLine());
          performance.mark("numtrail-main-done");
          if (!Module._nt_running()) return; // the game did not start (its reason is in the log)
          fonts.then(() => {
            performance.mark("numtrail-fonts-ready");
            if (!numtrailTabs.holds()) return;
            running = true;
            wasStopped = false;
            resize();
            // The first frame at once rather than at the next animation
            // frame: it is ready a frame sooner.
            if (rafId && !stopped()) {
              cancelAnimationFrame(rafId);
              frame(performance.now());
            }
            levels.then(resolveReady);
            setTimeout(loadLevels, 1000); // a page started hidden paints no first frame
            followStopped();
          });
        });
      },
    ],
  };
})();
