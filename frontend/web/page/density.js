// The canvas's pixel density under load: when changed frames keep missing
// their budget for about a second, the canvas drops a step of density (down
// to MIN), and a step comes back when frames keep fitting or the screen has
// been at rest. Only the canvas's pixels change: the game's screen and its
// draw list stay as they are, and the painter scales the context.
"use strict";
window.numtrailDensity = (function () {
  const MIN = 1.5;
  const STEP = 0.8; // each step keeps 80 % of the density before it
  const WINDOW_MS = 1000; // "about a second" of changed frames
  const MISSED = 0.25; // a window with this share of missed frames drops a step
  const REST_MS = 600; // a screen at rest this long gets a step back
  const ROOM_MS = 3000; // as does a run of changed frames this long with no miss
  // A step back that misses again at once waits twice as long next time.
  let room = ROOM_MS;
  let raisedAt = -1e9;

  let full = 1;
  let level = 0; // steps below full
  let windowStart = 0;
  let frames = 0;
  let misses = 0;
  let lastChanged = 0;
  let calmSince = 0;
  let held = false;
  let pending = false;
  let prevChanged = false;
  let prevPaintMs = 0;
  let drops = 0;

  function density() {
    if (full <= MIN) return full;
    return Math.max(MIN, full * Math.pow(STEP, level));
  }
  function reset(now) {
    windowStart = now;
    frames = 0;
    misses = 0;
  }
  return {
    // The device's density, as the canvas would have without load.
    setFull(dpr) {
      full = dpr;
    },
    density,
    drops: () => drops, // steps down so far, for the benchmarks
    // For the tests: pins the density `steps` steps below full (0: full)
    // until hold(false); the next frame resizes the canvas.
    hold(on, steps = 0) {
      held = !!on;
      if (held && level !== steps) {
        level = steps;
        pending = true;
      }
    },
    // Called on each animation frame with its time, the time since the one
    // before, whether it painted a changed frame and its paint's time.
    // Returns true when the density changed (the canvas must be resized
    // and painted whole).
    frame(now, interval, changed, paintMs) {
      if (pending) {
        pending = false;
        prevChanged = false;
        return true;
      }
      if (held) return false;
      // A changed frame's raster shows in when the next frame comes: a
      // frame at 60 Hz has 16.7 ms, half again more is a missed one.
      const judged = prevChanged;
      const missed = judged && (interval > 25 || prevPaintMs > 12);
      prevChanged = changed;
      prevPaintMs = paintMs;
      if (!judged) {
        if (!changed && level > 0 && lastChanged && now - lastChanged > REST_MS) {
          level--;
          lastChanged = now;
          reset(now);
          return true;
        }
        if (changed && (!lastChanged || now - lastChanged > WINDOW_MS)) {
          // A new run of changes: frames before it say nothing of this one.
          reset(now);
          calmSince = now;
        }
        if (changed) lastChanged = now;
        return false;
      }
      if (changed) lastChanged = now;
      frames++;
      if (missed) {
        misses++;
        calmSince = now;
      }
      if (now - windowStart < WINDOW_MS) return false;
      const drop = frames >= 4 && misses / frames >= MISSED && density() > MIN;
      const raise = !drop && level > 0 && now - calmSince >= room;
      reset(now);
      if (drop) {
        level++;
        drops++;
        room = now - raisedAt < 2 * WINDOW_MS ? Math.min(8 * ROOM_MS, room * 2) : ROOM_MS;
      } else if (raise) {
        level--;
        calmSince = now;
        raisedAt = now;
      }
      return drop || raise;
    },
  };
})();
