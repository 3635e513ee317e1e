// The game's draw list painted on the page's canvas (numtrail_page.js
// calls it): the list's words read straight from wasm memory (the layout
// of DrawEncoder), texts decoded once per distinct string, shapes as paths
// made once per size, nothing allocated per item. The canvas may have fewer
// pixels than the game's screen (density.js): the context is scaled to it.
"use strict";
window.numtrailCanvasPainter = function (canvas, ctx, view) {
  const BARS = "rgb(6,8,12)";
  const FONT = "NTRoboto";
  // Item layout of DrawEncoder: header words, then words per item.
  const HEADER = 4;
  const WORDS = 17;
  const colours = new Map();
  function colour(c) {
    let s = colours.get(c);
    if (s === undefined) {
      s = "rgba(" + (c >>> 24) + "," + ((c >>> 16) & 255) + "," + ((c >>> 8) & 255) + "," + (c & 255) / 255 + ")";
      if (colours.size > 4096) colours.clear();
      colours.set(c, s);
    }
    return s;
  }
  const decoder = new TextDecoder();
  // Texts decoded once per distinct string: found by a hash of their bytes,
  // the bytes kept to tell two strings of one hash apart. Bounded: a full
  // cache starts again.
  const texts = new Map();
  function textAt(u8, off, len) {
    let h = 2166136261;
    for (let i = off, end = off + len; i < end; ++i) h = Math.imul(h ^ u8[i], 16777619);
    h = (h ^ len) >>> 0;
    const e = texts.get(h);
    if (e !== undefined && e.bytes.length === len) {
      let i = 0;
      while (i < len && e.bytes[i] === u8[off + i]) ++i;
      if (i === len) return e;
    }
    if (texts.size >= 1024) texts.clear();
    const bytes = u8.slice(off, off + len);
    const str = decoder.decode(bytes);
    const multi = str.indexOf("\n") >= 0;
    // lines and linesWidth: as wrapped for linesFont and linesWrap; width:
    // of a single line in widthFont.
    const entry = { bytes, str, multi, lines: null, linesFont: "", linesWrap: 0, linesWidth: 0, width: 0, widthFont: "" };
    texts.set(h, entry);
    return entry;
  }
  const fontNames = new Map();
  function fontName(px, bold) {
    const key = px * 2 + (bold ? 1 : 0);
    let f = fontNames.get(key);
    if (f === undefined) {
      f = (bold ? "bold " : "") + px + "px " + FONT;
      fontNames.set(key, f);
    }
    return f;
  }
  const fontMetrics = new Map();
  // The font's vertical metrics at a pixel size, rounded as the desktop's
  // font rasteriser rounds them (Roboto: ascender 1900, descender 500, capital
  // height 1456 per 2048 units).
  function metrics(px) {
    let m = fontMetrics.get(px);
    if (!m) {
      const ascent = Math.ceil((px * 1900) / 2048);
      const descent = Math.ceil((px * 500) / 2048);
      m = { ascent, height: ascent + descent, cap: Math.round((px * 1456) / 2048) };
      fontMetrics.set(px, m);
    }
    return m;
  }

  // The context's scale from the game's pixels to the canvas's.
  const scaleTo = { x: 1, y: 1 };
  // Shapes as paths made once at the origin and drawn moved: a board's
  // cells are one path, their outlines another. r < 0 is an ellipse; an
  // outline of width ow is the path inset by half of it. A few dozen at most.
  const shapes = [];
  function shapePath(w, h, r, ow) {
    for (let i = 0; i < shapes.length; ++i) {
      const s = shapes[i];
      if (s.w === w && s.h === h && s.r === r && s.ow === ow) return s.path;
    }
    const p = new Path2D();
    const o = ow / 2;
    const iw = w - ow;
    const ih = h - ow;
    const ir = r < 0 ? -1 : Math.max(0, r - o);
    if (ir < 0) p.ellipse(o + iw / 2, o + ih / 2, iw / 2, ih / 2, 0, 0, 2 * Math.PI);
    else if (ir === 0) p.rect(o, o, iw, ih);
    else {
      p.moveTo(o + ir, o);
      p.arcTo(o + iw, o, o + iw, o + ih, ir);
      p.arcTo(o + iw, o + ih, o, o + ih, ir);
      p.arcTo(o, o + ih, o, o, ir);
      p.arcTo(o, o, o + iw, o, ir);
      p.closePath();
    }
    if (shapes.length >= 64) shapes.shift();
    shapes.push({ w, h, r, ow, path: p });
    return p;
  }
  // Where the context's origin is, in the game's pixels: a path is drawn by
  // moving the origin to it, rectangles relative to wherever it is, texts
  // from the canvas's origin.
  const origin = { x: 0, y: 0 };
  function place(x, y) {
    if (x === origin.x && y === origin.y) return;
    origin.x = x;
    origin.y = y;
    ctx.setTransform(scaleTo.x, 0, 0, scaleTo.y, x * scaleTo.x, y * scaleTo.y);
  }

  function shape(ellipse, cx, cy, w, h, radius, fill, outline, ow) {
    const x = cx - w / 2;
    const y = cy - h / 2;
    const r = ellipse ? -1 : Math.max(0, Math.min(radius, w / 2, h / 2));
    if (fill & 255) {
      ctx.fillStyle = colour(fill);
      if (r >= 0 && r < 0.5) ctx.fillRect(x - origin.x, y - origin.y, w, h);
      else {
        place(x, y);
        ctx.fill(shapePath(w, h, r, 0));
      }
    }
    if (ow > 0) {
      // The outline lies inside the shape.
      ow = Math.min(ow, w / 2, h / 2);
      ctx.lineWidth = ow;
      ctx.strokeStyle = colour(outline);
      place(x, y);
      ctx.stroke(shapePath(w, h, r, ow));
    }
  }

  // A trail's segments are the same from frame to frame: their gradients
  // are kept (in the game's pixels, whatever the canvas's density).
  const gradients = [];
  let nextGradient = 0;
  function gradient(ax, ay, bx, by, ca, cb) {
    for (let i = 0; i < gradients.length; ++i) {
      const g = gradients[i];
      if (g.ax === ax && g.ay === ay && g.bx === bx && g.by === by && g.ca === ca && g.cb === cb) return g.g;
    }
    const g = ctx.createLinearGradient(ax, ay, bx, by);
    g.addColorStop(0, colour(ca));
    g.addColorStop(1, colour(cb));
    const entry = { ax, ay, bx, by, ca, cb, g };
    if (gradients.length < 64) gradients.push(entry);
    else gradients[nextGradient++ % 64] = entry;
    return g;
  }

  // A stroke from a to b whose half width runs from ra to rb and colour from
  // ca to cb: with round caps the hull of the two end discs.
  function stroke(ax, ay, bx, by, ra, rb, ca, cb, roundCaps) {
    const dx = bx - ax;
    const dy = by - ay;
    const d = Math.hypot(dx, dy);
    place(0, 0); // the gradients are kept in the game's pixels
    ctx.fillStyle = ca === cb || d === 0 ? colour(ca) : gradient(ax, ay, bx, by, ca, cb);
    ctx.beginPath();
    if (roundCaps) {
      if (d <= Math.abs(ra - rb)) {
        const big = ra >= rb;
        ctx.arc(big ? ax : bx, big ? ay : by, Math.max(ra, rb), 0, 2 * Math.PI);
      } else {
        const t = Math.atan2(dy, dx);
        const phi = Math.acos((ra - rb) / d);
        ctx.arc(bx, by, rb, t + phi, t - phi, true);
        ctx.arc(ax, ay, ra, t - phi, t + phi - 2 * Math.PI, true);
        ctx.closePath();
      }
    } else {
      if (d === 0) return;
      const nx = -dy / d;
      const ny = dx / d;
      ctx.moveTo(ax + nx * ra, ay + ny * ra);
      ctx.lineTo(bx + nx * rb, by + ny * rb);
      ctx.lineTo(bx - nx * rb, by - ny * rb);
      ctx.lineTo(ax - nx * ra, ay - ny * ra);
      ctx.closePath();
    }
    ctx.fill();
  }

  // Lines of a text block: hard breaks, then words wrapped at wrap pixels.
  function wrapLines(text, wrap) {
    const out = [];
    for (const para of text.split("\n")) {
      if (wrap <= 0) {
        out.push(para);
        continue;
      }
      let line = "";
      for (const word of para.split(" ")) {
        const next = line ? line + " " + word : word;
        if (line && ctx.measureText(next).width > wrap) {
          out.push(line);
          line = word;
        } else line = next;
      }
      out.push(line);
    }
    return out;
  }

  // A text's lines, kept with it for the font and width they were wrapped
  // at, and the widest line's width.
  function linesOf(t, font, wrap) {
    if (t.lines === null || t.linesFont !== font || t.linesWrap !== wrap) {
      ctx.font = font;
      t.lines = wrapLines(t.str, wrap);
      let w = 0;
      for (const line of t.lines) w = Math.max(w, ctx.measureText(line).width);
      t.linesFont = font;
      t.linesWrap = wrap;
      t.linesWidth = w;
    }
    return t.lines;
  }
  // The top of a text block of `count` lines anchored at the vertical middle
  // of its capitals, as the desktop places it.
  function textTop(ay, m, count) {
    const h = count * m.height;
    return Math.round(ay) - (Math.floor(h / 2) + (m.ascent - Math.floor(m.cap / 2)) - Math.floor(m.height / 2));
  }

  // The anchor is the block's left edge, centre or right edge (align 0, 1,
  // 2) and the vertical middle of its capitals.
  function text(t, ax, ay, px, bold, align, wrap, c) {
    // A text is placed from the canvas's own origin, never from the last
    // path's: which paths come before it differs between a whole paint and
    // a paint in part, and the raster may round its glyphs to another pixel
    // for the same place reached through another transform.
    place(0, 0);
    const font = fontName(px, bold);
    const one = !(wrap > 0 || t.multi);
    const lines = one ? null : linesOf(t, font, wrap);
    ctx.font = font;
    ctx.fillStyle = colour(c);
    ctx.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    ctx.textBaseline = "alphabetic";
    const m = metrics(px);
    const count = one ? 1 : lines.length;
    const x = ax;
    const y = textTop(ay, m, count) + m.ascent;
    if (one) ctx.fillText(t.str, x, y);
    else for (let k = 0; k < count; ++k) ctx.fillText(lines[k], x, y + k * m.height);
  }

  // ---- where each item leaves pixels, for painting only what changed ----
  // Boxes in the game's pixels (x, y, w, h), all 0 for an item that paints
  // nothing. They hold every pixel the item can touch: anti-aliasing and
  // whole-pixel rounding stay within the margin, a glyph's ink within its
  // line's ascent and descent and a quarter of its size beyond its advance.
  const MARGIN = 2;
  const FAR = 1 << 24; // a box past this (or not a number) is the whole screen
  function putBox(out, o, x0, y0, x1, y1) {
    if (!(x0 > -FAR && y0 > -FAR && x1 < FAR && y1 < FAR)) {
      x0 = y0 = -FAR;
      x1 = y1 = FAR;
    }
    const l = Math.floor(x0 - MARGIN);
    const t = Math.floor(y0 - MARGIN);
    out[o] = l;
    out[o + 1] = t;
    out[o + 2] = Math.ceil(x1 + MARGIN) - l;
    out[o + 3] = Math.ceil(y1 + MARGIN) - t;
  }
  function putNothing(out, o) {
    out[o] = out[o + 1] = out[o + 2] = out[o + 3] = 0;
  }
  function textWidth(t, font, one, wrap) {
    if (!one) {
      linesOf(t, font, wrap);
      return t.linesWidth;
    }
    if (t.widthFont !== font) {
      ctx.font = font;
      t.width = ctx.measureText(t.str).width;
      t.widthFont = font;
    }
    return t.width;
  }
  // The texts of the items, found once a frame for both passes.
  const itemTexts = [];
  // Writes every item's box at out[4 * index]; the same tests as paint()'s
  // say what paints nothing.
  function measure(out, at, u32, f32, u8, p, n, textBase, ox, top, scale) {
    for (let i = 0; i < n; ++i, p += WORDS) {
      const o = at + 4 * i;
      const flags = u32[p];
      const kind = flags & 15;
      itemTexts[i] = null;
      if (kind === 0) {
        const ow = u32[p + 11] & 255 ? f32[p + 12] * scale : 0;
        const w = f32[p + 5] * scale;
        const h = f32[p + 6] * scale;
        if ((!(u32[p + 10] & 255) && ow <= 0) || !(w > 0 && h > 0)) putNothing(out, o);
        else {
          const cx = ox + f32[p + 1] * scale;
          const cy = top - f32[p + 2] * scale;
          putBox(out, o, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
        }
      } else if (kind === 1) {
        if (!(u32[p + 10] & 255) && !(u32[p + 11] & 255)) {
          putNothing(out, o);
          continue;
        }
        const ax = ox + f32[p + 1] * scale;
        const ay = top - f32[p + 2] * scale;
        const bx = ox + f32[p + 3] * scale;
        const by = top - f32[p + 4] * scale;
        const r = (Math.max(0, f32[p + 8], f32[p + 9]) * scale) / 2;
        putBox(out, o, Math.min(ax, bx) - r, Math.min(ay, by) - r, Math.max(ax, bx) + r, Math.max(ay, by) + r);
      } else {
        const len = u32[p + 16];
        const pxf = f32[p + 13] * scale;
        if (!len || !(u32[p + 10] & 255) || !(pxf >= 1)) {
          putNothing(out, o);
          continue;
        }
        const t = textAt(u8, textBase + u32[p + 15], len);
        itemTexts[i] = t;
        const px = Math.min(1024, Math.round(pxf));
        const wrap = f32[p + 14] > 0 ? Math.max(1, Math.round(f32[p + 14] * scale)) : 0;
        const one = !(wrap > 0 || t.multi);
        const font = fontName(px, (flags >> 8) & 1);
        const w = textWidth(t, font, one, wrap);
        const m = metrics(px);
        const y0 = textTop(top - f32[p + 2] * scale, m, one ? 1 : t.lines.length);
        const align = (flags >> 12) & 15;
        const ax = ox + f32[p + 1] * scale;
        const x0 = align === 0 ? ax : align === 2 ? ax - w : ax - w / 2;
        const padX = Math.ceil(px / 4);
        const padY = Math.ceil(px / 10);
        putBox(out, o, x0 - padX, y0 - padY, x0 + w + padX, y0 + (one ? 1 : t.lines.length) * m.height + padY);
      }
    }
  }

  // Views of the wasm memory, made again only when it grows.
  let heapF32 = null;
  let heapI32 = null;
  function views() {
    const u32 = Module.HEAPU32;
    if (heapF32 === null || heapF32.buffer !== u32.buffer) {
      heapF32 = new Float32Array(u32.buffer);
      heapI32 = new Int32Array(u32.buffer);
    }
  }
  // The boxes painted this frame, in the game's pixels: each the plan's box
  // widened to whole pixels of the canvas, so that the clip has no soft edge.
  const clipBoxes = new Float64Array(4 * 16);
  let clipCount = 0;
  function hits(b, o) {
    const x0 = b[o];
    const y0 = b[o + 1];
    const x1 = x0 + b[o + 2];
    const y1 = y0 + b[o + 3];
    if (!(x1 > x0 && y1 > y0)) return false;
    for (let k = 0; k < clipCount; ++k) {
      const c = 4 * k;
      if (x0 < clipBoxes[c + 2] && x1 > clipBoxes[c] && y0 < clipBoxes[c + 3] && y1 > clipBoxes[c + 1]) return true;
    }
    return false;
  }

  // Paints the list the game built last: only where it differs from what
  // the canvas shows, or all of it (whole: the canvas lost its pixels, or
  // the caller wants a whole paint). Returns the number of boxes painted,
  // -1 for the whole canvas.
  let paintedW = 0;
  let paintedH = 0;
  function paint(whole) {
    // A canvas given a new size has lost its pixels.
    if (canvas.width !== paintedW || canvas.height !== paintedH) {
      whole = true;
      paintedW = canvas.width;
      paintedH = canvas.height;
    }
    views();
    let u32 = Module.HEAPU32;
    let f32 = heapF32;
    const base = Module._nt_words() >> 2;
    const textBase = Module._nt_text();
    const n = u32[base];
    const screenW = f32[base + 2];
    const screenH = f32[base + 3];
    const scale = Module._nt_scale();
    const ox = Module._nt_offset_x();
    const oy = Module._nt_offset_y();
    const top = oy + screenH * scale;
    measure(heapI32, Module._nt_bounds() >> 2, u32, f32, Module.HEAPU8, base + HEADER, n, textBase, ox, top, scale);
    const planAt = Module._nt_plan(whole ? 1 : 0) >> 2;
    views(); // the plan may have grown the memory
    u32 = Module.HEAPU32;
    f32 = heapF32;
    const plan = heapI32;
    const boundsAt = Module._nt_bounds() >> 2;
    const count = plan[planAt];
    scaleTo.x = canvas.width / view.pw;
    scaleTo.y = canvas.height / view.ph;
    clipCount = 0;
    if (count === 0) return 0; // nothing changed
    if (count > 0) {
      // Only the plan's boxes, each widened to whole canvas pixels.
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.save();
      ctx.beginPath();
      for (let k = 0; k < count && k < 16; ++k) {
        const q = planAt + 1 + 4 * k;
        const x0 = Math.floor(plan[q] * scaleTo.x);
        const y0 = Math.floor(plan[q + 1] * scaleTo.y);
        const x1 = Math.ceil((plan[q] + plan[q + 2]) * scaleTo.x);
        const y1 = Math.ceil((plan[q + 1] + plan[q + 3]) * scaleTo.y);
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
        const c = 4 * clipCount++;
        clipBoxes[c] = x0 / scaleTo.x;
        clipBoxes[c + 1] = y0 / scaleTo.y;
        clipBoxes[c + 2] = x1 / scaleTo.x;
        clipBoxes[c + 3] = y1 / scaleTo.y;
      }
      ctx.clip();
    }
    ctx.setTransform(scaleTo.x, 0, 0, scaleTo.y, 0, 0);
    origin.x = 0;
    origin.y = 0;
    const dx = Math.round(ox);
    const dy = Math.round(oy);
    const dw = Math.round(screenW * scale);
    const dh = Math.round(screenH * scale);
    if (dx > 0 || dy > 0 || dx + dw < view.pw || dy + dh < view.ph) {
      ctx.fillStyle = BARS;
      ctx.fillRect(0, 0, view.pw, view.ph);
    }
    ctx.save();
    ctx.beginPath();
    ctx.rect(dx, dy, dw, dh);
    ctx.clip();
    ctx.fillStyle = colour(u32[base + 1]);
    ctx.fillRect(dx, dy, dw, dh);
    const partial = count > 0;
    for (let i = 0, p = base + HEADER; i < n; ++i, p += WORDS) {
      if (partial && !hits(plan, boundsAt + 4 * i)) continue;
      const flags = u32[p];
      const kind = flags & 15;
      if (kind === 0) {
        const ow = u32[p + 11] & 255 ? f32[p + 12] * scale : 0;
        if (!(u32[p + 10] & 255) && ow <= 0) continue;
        const w = f32[p + 5] * scale;
        const h = f32[p + 6] * scale;
        if (!(w > 0 && h > 0)) continue;
        shape((flags >> 4) & 15, ox + f32[p + 1] * scale, top - f32[p + 2] * scale, w, h, f32[p + 7] * scale,
          u32[p + 10], u32[p + 11], ow);
      } else if (kind === 1) {
        if (!(u32[p + 10] & 255) && !(u32[p + 11] & 255)) continue;
        stroke(ox + f32[p + 1] * scale, top - f32[p + 2] * scale, ox + f32[p + 3] * scale, top - f32[p + 4] * scale,
          (Math.max(0, f32[p + 8]) * scale) / 2,
          (Math.max(0, f32[p + 9]) * scale) / 2, u32[p + 10], u32[p + 11], (flags >> 16) & 1);
      } else {
        const t = itemTexts[i];
        if (t === null) continue;
        const px = Math.min(1024, Math.round(f32[p + 13] * scale));
        const wrap = f32[p + 14] > 0 ? Math.max(1, Math.round(f32[p + 14] * scale)) : 0;
        text(t, ox + f32[p + 1] * scale, top - f32[p + 2] * scale, px, (flags >> 8) & 1, (flags >> 12) & 15, wrap,
          u32[p + 10]);
      }
    }
    ctx.restore();
    if (partial) ctx.restore();
    return count;
  }

  return { paint };
};
