// A grid of 11x10 rounded cells with digits, repainted whole on every frame
// the finger moves to another cell, at the device's pixel density.
"use strict";
(function () {
  const canvas = document.getElementById("c");
  const ctx = canvas.getContext("2d", { alpha: false });
  const ROWS = 11;
  const COLS = 10;
  const stats = { paints: 0, paintMs: [] };
  let hot = -1;
  let dirty = true;
  let layout = null;

  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const r = canvas.getBoundingClientRect();
    canvas.width = Math.round(r.width * dpr);
    canvas.height = Math.round(r.height * dpr);
    const cell = Math.floor(canvas.width / (COLS + 0.4));
    layout = { dpr, cell, x0: (canvas.width - cell * COLS) / 2, y0: canvas.height * 0.28 };
    dirty = true;
  }

  function box(x, y, w, h, r) {
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  function paint() {
    const t0 = performance.now();
    const { cell, x0, y0 } = layout;
    ctx.fillStyle = "#121826";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = "#fff";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.font = "bold " + Math.round(cell * 0.6) + "px PlainRoboto";
    ctx.fillText("NUMBER TRAIL", canvas.width / 2, y0 / 2);
    ctx.font = "bold " + Math.round(cell * 0.5) + "px PlainRoboto";
    for (let i = 0; i < ROWS; ++i)
      for (let j = 0; j < COLS; ++j) {
        const x = x0 + j * cell + 2;
        const y = y0 + i * cell + 2;
        box(x, y, cell - 4, cell - 4, cell * 0.18);
        ctx.fillStyle = i * COLS + j === hot ? "#3d7bd9" : "#243049";
        ctx.fill();
        ctx.lineWidth = 2;
        ctx.strokeStyle = "#3a4a6b";
        ctx.stroke();
        ctx.fillStyle = "#fff";
        ctx.fillText(String((i * 7 + j * 3) % 10), x + (cell - 4) / 2, y + (cell - 4) / 2);
      }
    const ms = performance.now() - t0;
    stats.paints++;
    if (stats.paintMs.length >= 600) stats.paintMs.shift();
    stats.paintMs.push(ms);
    if (stats.paints === 1) performance.mark("first-frame");
  }

  function frame() {
    if (dirty) {
      dirty = false;
      paint();
    }
    requestAnimationFrame(frame);
  }

  canvas.addEventListener("pointermove", (e) => {
    const { dpr, cell, x0, y0 } = layout;
    const j = Math.floor((e.clientX * dpr - x0) / cell);
    const i = Math.floor((e.clientY * dpr - y0) / cell);
    const next = i >= 0 && i < ROWS && j >= 0 && j < COLS ? i * COLS + j : -1;
    if (next !== hot) {
      hot = next;
      dirty = true;
    }
  });
  window.plain = {
    stats: () => ({ paints: stats.paints, paintMs: stats.paintMs.slice() }),
    // Centres of a row's cells in CSS pixels, for the drag.
    row(i) {
      const { dpr, cell, x0, y0 } = layout;
      const out = [];
      for (let j = 0; j < COLS; ++j) out.push({ x: (x0 + (j + 0.5) * cell) / dpr, y: (y0 + (i + 0.5) * cell) / dpr });
      return out;
    },
  };
  Promise.all([document.fonts.load("16px PlainRoboto"), document.fonts.load("bold 16px PlainRoboto")]).then(() => {
    resize();
    requestAnimationFrame(frame);
  });
})();
