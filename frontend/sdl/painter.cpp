/*
 * Paints a draw list through an SDL renderer, either item by item in list order (Paint) or as a
 * whole screen with hidden parts left out (PaintScreen). The screen pass works out the colour
 * beneath everything, folds full-screen translucent rectangles into the other colours and lists
 * the items left. It may then run them twice: once dry to note bounds, opaque areas and wanted
 * tints, and once to draw. Triangles gather in a shared mesh that must be flushed before a picture
 * is copied over them. While a frame is kept in bands, the draws here become recorded operations,
 * painted at Finish.
 */
#include "frontend/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/painter_impl.h"

namespace eng::sdl {

// A texture belongs to the renderer that made it, so a new renderer means dropping the old ones
// first. This also resets `drawn` to the full output, so a caller that narrows it must do so
// afterwards.
void Painter::Impl::Begin(SDL_Renderer* r) {
  if (owner != r) {
    ReleaseTextures();
    owner = r;
  }
  // If the size cannot be read, a large square stands in: a zero size would make Copy reject
  // nearly every picture.
  if (SDL_GetRendererOutputSize(r, &targetW, &targetH) != 0) targetW = targetH = 16384;
  drawn = SDL_Rect{0, 0, targetW, targetH};
  mesh.Clear();
  occlusion.Forget();
}

// Sends the gathered triangles as one draw, in the order they were added. Anything drawn by other
// means must come after a flush, or the older triangles would land on top of it.
void Painter::Impl::Flush() {
  if (mesh.empty()) return;
  if (bands.keeping()) {
    // The vertices and indices are copied into the kept frame, so the mesh can be emptied and
    // refilled at once.
    bands.Geometry(mesh.vertices(), mesh.indices());
    mesh.Clear();
    return;
  }
  SDL_SetRenderDrawBlendMode(owner, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(owner, nullptr, mesh.vertices().data(), static_cast<int>(mesh.vertices().size()),
                     mesh.indices().data(), static_cast<int>(mesh.indices().size()));
  mesh.Clear();
}

void Painter::Impl::Copy(Picture& p, int x, int y, int w, int h) {
  if (dry) return;
  // Edges are half-open: with `drawn` spanning 0 to 100, a picture at x = 100 is out, and so is
  // one at x = -10 with width 10. Testing before the flush keeps the mesh whole when nothing is
  // copied.
  if (x >= drawn.x + drawn.w || y >= drawn.y + drawn.h || x + w <= drawn.x || y + h <= drawn.y) return;
  Flush();
  const SDL_Rect dst{x, y, w, h};
  // Only the pointer is recorded, so the pixels must last until the bands are painted; those given
  // to DropPixels meanwhile are held until then. The source starts at column 0 here, unlike the
  // texture path below.
  if (bands.keeping() && p.pixels()) {
    const SDL_Rect src{0, 0, w, h};
    bands.CopyPixels(p.pixels(), p.w(), p.h(), p.w() * 4, p.format(),
                     p.opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, src, dst);
    return;
  }
  SDL_Texture* t = p.Texture(owner);
  if (!t) return;
  // Opaque textures carry a spare first column.
  const SDL_Rect src{p.opaque() ? kOpaqueMargin : 0, 0, w, h};
  if (bands.keeping())
    bands.Copy(t, src, dst);
  else
    SDL_RenderCopy(owner, t, &src, &dst);
}

// Pending triangles are not flushed here; a caller that needs them underneath must flush first.
void Painter::Impl::FillRect(const SDL_Rect& rect, eng::Color c, SDL_BlendMode mode) {
  if (bands.keeping()) return bands.Fill(rect, c, mode);
  SDL_SetRenderDrawBlendMode(owner, mode);
  SDL_SetRenderDrawColor(owner, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(owner, &rect);
}

void Painter::Impl::FillExcept(const SDL_Rect& area, eng::Color c, const std::vector<SDL_Rect>& holes) {
  occlusion.Uncovered(area, holes, fills);
  for (const SDL_Rect& f : fills) FillArea(f.x, f.y, static_cast<long>(f.x) + f.w, static_cast<long>(f.y) + f.h, c);
}

// Draws one item, with `fold` applied to its colours in place of the veils that lie over it. The
// planning and drawing passes share this code, so that both reach the same decisions; `dry` keeps
// the notes but stops the drawing.
void Painter::Impl::DrawItem(const eng::DrawItem& d, const Fold& fold, float scale, float offsetX, float offsetY,
                             float screenH) {
  // List coordinates grow upwards and target rows downwards. With screenH 100, scale 2 and offsetY
  // 10, y = 30 lands at 10 + 70 * 2 = 150.
  auto toTarget = [&](eng::Vec2 p) { return SDL_FPoint{offsetX + p.x * scale, offsetY + (screenH - p.y) * scale}; };
  switch (d.kind) {
    case eng::DrawItem::Kind::Shape: {
      const float ow = d.color2.a > 0 ? d.outlineWidth * scale : 0.0f;
      if (d.color.a == 0 && ow <= 0.0f) break;
      const SDL_FPoint c = toTarget(d.a);
      const float w = d.w * scale;
      const float h = d.h * scale;
      // Written as a negation so that a size that is not a number is rejected too.
      if (!(w > 0.0f && h > 0.0f)) break;
      const eng::Color fill = fold.Apply(d.color);
      // A corner under half a pixel does not show, so a radius of 2 at scale 0.2 (0.4 pixels)
      // takes the plain rectangle path.
      if (d.shape == eng::Shape::RoundedRect && d.radius * scale < 0.5f && ow <= 0.0f) {
        FillRectCovered(c.x - w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f, fill);
      } else {
        DrawBox(d.shape == eng::Shape::Ellipse, c.x - w * 0.5f, c.y - h * 0.5f, w, h, d.radius * scale, fill,
                fold.Apply(d.color2), ow);
      }
      break;
    }
    case eng::DrawItem::Kind::Line:
      if (d.color.a == 0 && d.color2.a == 0) break;
      // Stroke widths are passed as half-widths in pixels, with negative ones taken as zero.
      DrawStroke(toTarget(d.a), toTarget(d.b), std::max(d.wa, 0.0f) * scale * 0.5f, std::max(d.wb, 0.0f) * scale * 0.5f,
                 fold.Apply(d.color), fold.Apply(d.color2), d.roundCaps);
      break;
    case eng::DrawItem::Kind::Text: {
      TextKeyView key;
      if (d.color.a == 0 || !KeyOf(d, scale, key)) break;
      TextEntry* e = text.Get(key, !dry);
      if (!e || e->mask.empty()) break;
      const SDL_FPoint anchor = toTarget(d.a);
      float x = anchor.x;
      if (d.align == eng::Align::Center) x -= e->w * 0.5f;
      if (d.align == eng::Align::Right) x -= static_cast<float>(e->w);
      // Whole pixels keep glyph edges as the rasteriser made them.
      const int left = static_cast<int>(RoundToLong(x));
      const int top = static_cast<int>(RoundToLong(anchor.y)) - e->top;
      const int w = e->w;
      const int h = e->h;
      if (OffTarget(left, top, left + w, top + h)) break;
      // Over a known opaque colour the text is tinted together with its backdrop, so its whole box
      // is overwritten and counts as opaque. Otherwise it is blended.
      const eng::Color under = Beneath(left, top, left + w, top + h);
      if (under.a == 255) Opaque(left, top, left + w, top + h);
      Mark(left, top, left + w, top + h);
      // `current` ties the wish to its step, so PrepareTints can skip it if that step proves
      // hidden.
      if (planning && !TextCache::HasTint(*e, fold.Apply(d.color), under))
        tintWants.push_back(TintWanted{current, key, fold.Apply(d.color), under});
      if (dry) break;
      if (Picture* t = text.TintOf(*e, fold.Apply(d.color), under, owner, shapes.layout(), shapes.pixelFormat(),
                                   bands.keeping())) {
        Copy(*t, left, top, w, h);
      } else if (under.a == 255) {
        // The background fill left this box out because it was noted as opaque. If no tint could
        // be made, the box must still be filled or old pixels would show.
        FillArea(left, top, left + w, top + h, under);  // as the planning pass expected
      }
      break;
    }
  }
}

Painter::Painter(eng::Log& log) : impl_(std::make_unique<Impl>(log)) {}
Painter::~Painter() = default;

bool Painter::LoadFonts(const std::string& regularTtf, const std::string& boldTtf) {
  Impl& m = *impl_;
  m.ReleaseTextures();
  return m.text.LoadFonts(regularTtf, boldTtf);
}

// Setting the same format again returns early, which keeps the cached textures.
void Painter::SetPixelFormat(std::uint32_t sdlPixelFormat) {
  if (sdlPixelFormat == impl_->shapes.pixelFormat()) return;
  impl_->ReleaseTextures();
  impl_->shapes.SetPixelFormat(sdlPixelFormat);
}

void Painter::ReleaseTextures() { impl_->ReleaseTextures(); }

// Zero, or anything negative, lets PaintScreen choose the count by painted size; 1 turns banding
// off.
void Painter::SetBands(int bands) { impl_->bandCount = std::max(bands, 0); }

Painter::Stats Painter::stats() const {
  Stats s;
  s.textRenders = impl_->text.renders();
  s.textHits = impl_->text.hits();
  s.cachedTexts = impl_->text.entries();
  s.cachedFonts = impl_->text.fonts();
  const ShapeCache::Stats c = impl_->shapes.stats();
  s.shapeRenders = c.renders;
  s.shapeHits = c.hits;
  s.cachedShapes = c.entries;
  s.shapeBytes = c.bytes;
  return s;
}

// The direct path: no background, clip or planning, and nothing folded. The scale test also turns
// away a value that is not a number.
void Painter::Paint(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY) {
  if (!r || !(scale > 0.0f)) return;
  Impl& m = *impl_;
  m.Begin(r);
  m.RenderTextsAhead(list, 0, scale);
  const Fold none;
  for (const eng::DrawItem& d : list.items) m.DrawItem(d, none, scale, offsetX, offsetY, list.screenH);
  m.Flush();
}

namespace {

// Position and size are rounded separately: 101 units at scale 1.5 give 151.5, so 152 pixels.
// PaintFrame and PaintScreen both use this, so the bars and the screen agree on the edges.
SDL_Rect DeviceRect(const eng::DrawList& list, float scale, float offsetX, float offsetY) {
  return SDL_Rect{static_cast<int>(std::lround(offsetX)), static_cast<int>(std::lround(offsetY)),
                  static_cast<int>(std::lround(list.screenW * scale)),
                  static_cast<int>(std::lround(list.screenH * scale))};
}

// A plain rectangle that covers every pixel of the device screen.
bool CoversScreen(const eng::DrawItem& d, const SDL_Rect& device, float scale, float offsetX, float offsetY,
                  float screenH) {
  if (d.kind != eng::DrawItem::Kind::Shape || d.shape != eng::Shape::RoundedRect || d.color.a == 0) return false;
  if (d.radius * scale >= 0.5f || (d.color2.a > 0 && d.outlineWidth * scale > 0.0f)) return false;
  // Compared with the rounded device rectangle, so a near miss counts as not covering: at offsetX
  // 0.4 the device starts at 0 but a full-width rectangle at 0.4. Such an item is simply drawn
  // like the others.
  const float x0 = offsetX + (d.a.x - d.w * 0.5f) * scale;
  const float x1 = offsetX + (d.a.x + d.w * 0.5f) * scale;
  const float y0 = offsetY + (screenH - d.a.y - d.h * 0.5f) * scale;
  const float y1 = offsetY + (screenH - d.a.y + d.h * 0.5f) * scale;
  return x0 <= static_cast<float>(device.x) && y0 <= static_cast<float>(device.y) &&
         x1 >= static_cast<float>(device.x + device.w) && y1 >= static_cast<float>(device.y + device.h);
}

}  // namespace

// Returns the colour beneath the first item to draw, with all remaining veils applied. It also
// sets `pass.first`, `veils` and `folds`, which ListSteps and PaintItems rely on.
eng::Color Painter::Impl::Underlay(Pass& pass, const SDL_Rect& device) {
  const eng::DrawList& list = pass.list;
  // What lies beneath is known only over an opaque background.
  eng::Color background = list.clear;
  pass.first = 0;
  veils.clear();
  // With a translucent clear colour no veil is folded and drawing starts at item 0; `folds` still
  // gets its one neutral entry.
  if (background.a == 255) {
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const eng::DrawItem& d = list.items[i];
      if (!CoversScreen(d, device, pass.scale, pass.offsetX, pass.offsetY, list.screenH)) continue;
      if (d.color.a == 255) {
        // Hides everything before it.
        background = d.color;
        pass.first = i + 1;
        veils.clear();
      } else {
        veils.push_back(i);
      }
    }
  }
  // folds[k]: what veils k and later do to a colour beneath them.
  folds.assign(veils.size() + 1, Fold{});
  // Built from the back, each entry adding its veil before the later ones. With veils at items 4
  // and 9, folds[0] applies both, folds[1] only the one at 9, and folds[2] none.
  for (std::size_t k = veils.size(); k-- > 0;) folds[k] = Fold::Veil(list.items[veils[k]].color).Then(folds[k + 1]);
  return folds[0].Apply(background);
}

void Painter::Impl::ListSteps(const Pass& pass) {
  // The items the pass goes through, each with the veils over it.
  steps.clear();
  // `next` only moves forward, so items must arrive in ascending order. With veils at 4 and 9,
  // item 3 gets 0, item 6 gets 1 and item 12 gets 2, while 4 and 9 themselves get no step.
  std::size_t next = 0;
  auto step = [&](std::size_t i) {
    while (next < veils.size() && veils[next] < i) ++next;
    if (next < veils.size() && veils[next] == i) return;  // folded into what lies beneath
    steps.push_back(Step{i, next});
  };
  if (pass.reach) {
    for (std::size_t i : pass.reach->items()) step(i);
  } else {
    for (std::size_t i = pass.first; i < pass.list.items.size(); ++i) step(i);
  }
}

// Runs the steps in order. While planning it fills `itemBounds` and `opaqueEnd`; a later drawing
// run reads them, so `steps` must not change in between.
void Painter::Impl::PaintItems(const Pass& pass) {
  const eng::DrawList& list = pass.list;
  const float scale = pass.scale, offsetX = pass.offsetX, offsetY = pass.offsetY;
  const bool planned = occlusion.tracking();
  const bool drawing = !dry;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const std::size_t i = steps[k].item;
    const eng::DrawItem& d = list.items[i];
    const Fold& fold = folds[steps[k].veils];
    if (planning) {
      current = k;
      DrawItem(d, fold, scale, offsetX, offsetY, list.screenH);
      itemBounds[k] = pass.bounds ? (*pass.bounds)[i] : Bounds(d, scale, offsetX, offsetY, list.screenH);
      // A running count: after counts of 2, 2 and 5, step 1 added no opaque area and step 2 added
      // entries 2 to 4.
      opaqueEnd[k] = occlusion.opaque().size();
      continue;
    }
    // A hidden item, or one off the clip, is only planned: what it leaves
    // beneath the items after it must stay as a whole paint has it.
    if (drawing) {
      bool off = false;
      if (pass.clip) {
        const SDL_Rect b = planned       ? itemBounds[k]
                           : pass.bounds ? (*pass.bounds)[i]
                                         : Bounds(d, scale, offsetX, offsetY, list.screenH);
        off = !SDL_HasIntersection(&b, &pass.painted);
      }
      dry = off || (planned && hidden[k]);
      // Only the planning pass's notes: hidden steps note theirs again.
      if (planned) {
        // Marks the opaque areas that the planning pass noted for steps after this one.
        laterFrom = static_cast<long>(opaqueEnd[k]);
        laterTo = opaqueEnd.empty() ? 0 : opaqueEnd[steps.size() - 1];
      }
    }
    DrawItem(d, fold, scale, offsetX, offsetY, list.screenH);
  }
  laterFrom = -1;
  // The last item may have left `dry` set, which would make later copies do nothing.
  if (drawing) dry = false;
}

void Painter::Impl::PlanThenFill(SDL_Renderer* r, const Pass& pass, eng::Color background) {
  dry = true;
  planning = true;
  occlusion.ClearOpaque();
  wants.clear();
  tintWants.clear();
  // Every step writes its own.
  itemBounds.resize(steps.size());
  opaqueEnd.resize(steps.size());
  PaintItems(pass);
  planning = false;
  dry = false;
  // Must come before the tints and shapes are prepared: it fills `hidden`, which PrepareTints
  // reads, and passes on the shapes still wanted.
  FindHidden(pass.painted);
  // Tints and shapes new to this frame, made side by side before drawing:
  // kept as pixels for a frame painted in bands, where the shapes' pixels
  // are made while the frame is kept (see PaintScreen).
  PrepareTints(r);
  if (!bands.keeping() || !shapes.PrepareAhead(r)) shapes.Prepare(r, bands.keeping());
  // The drawing pass has to build up what lies beneath again from the start. The opaque areas from
  // planning are still needed, as holes in the fill that follows.
  occlusion.Forget();
  FillExcept(pass.painted, background, occlusion.opaque());
}

void Painter::PaintScreen(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                          const SDL_Rect* clip, const std::vector<SDL_Rect>* bounds, SDL_Surface* target) {
  if (!r || !(scale > 0.0f)) return;
  Impl& m = *impl_;
  const SDL_Rect device = DeviceRect(list, scale, offsetX, offsetY);
  Impl::Pass pass{list, scale, offsetX, offsetY, clip, device};
  // A clip that misses the device screen ends here, before the renderer is touched.
  if (clip && !SDL_IntersectRect(&device, clip, &pass.painted)) return;
  const eng::Color background = m.Underlay(pass, device);
  // Bounds are looked up by item index, so a list of another length is ignored and bounds are
  // worked out per item instead.
  if (bounds && bounds->size() == list.items.size()) {
    pass.bounds = bounds;
    if (clip) {
      m.reach.Find(*bounds, pass.first, m.veils, pass.painted, device);
      pass.reach = &m.reach;
    }
  }

  m.ListSteps(pass);

  m.Begin(r);
  m.RenderTextsAhead(list, pass.first, scale, pass.reach);
  // With the items reduced to those the part needs, what lies beneath is
  // asked only within the hull of those that draw there.
  m.occlusion.Start(pass.reach ? m.reach.reached() : device, background);
  SDL_RenderSetClipRect(r, &pass.painted);
  // Begin has just set this to the whole target, so it can only be narrowed now.
  m.drawn = pass.painted;
  if (target) {
    const int n = m.bandCount > 0 ? m.bandCount : PaintBands::Auto(pass.painted);
    // If Start refuses, nothing is kept and the same calls below draw straight through the
    // renderer.
    if (n > 1) m.bands.Start(r, target, pass.painted, n);
  }
  if (m.occlusion.tracking()) {
    // Plan first, then fill the background only where no item will cover
    // it with opaque colour: a full-screen fill is a good part of a frame.
    m.PlanThenFill(r, pass, background);
  } else {
    m.FillRect(pass.painted, background, SDL_BLENDMODE_NONE);
  }
  m.PaintItems(pass);
  // The order matters: the last triangles join the kept frame, the shapes' pixels are completed,
  // and only then do the bands read them. The clip is lifted last, as painting without bands still
  // needs it.
  m.Flush();
  m.shapes.FinishAhead();
  m.bands.Finish();
  m.occlusion.Stop();
  SDL_RenderSetClipRect(r, nullptr);
}

// Marks the steps that need no drawing. It walks from the topmost step down, so `covers` holds
// only areas of later items. A step is hidden when its painted part is empty or lies inside one
// cover; two covers that hide it only together do not count.
void Painter::Impl::FindHidden(const SDL_Rect& painted) {
  // Only big opaque areas are worth testing against (bars, panels, cards):
  // the cores of the board's cells would make every test a long one and
  // hide nothing, each drawn before what lies over it.
  constexpr long kCoverArea = 160 * 160;
  const std::size_t n = steps.size();
  hidden.assign(n, 0);
  covers.clear();
  const std::vector<SDL_Rect>& opaque = occlusion.opaque();
  const long px1 = static_cast<long>(painted.x) + painted.w, py1 = static_cast<long>(painted.y) + painted.h;
  for (std::size_t i = n; i-- > 0;) {
    // What of the item lies in the part painted.
    const SDL_Rect& ib = itemBounds[i];
    const long x0 = std::max(ib.x, painted.x), y0 = std::max(ib.y, painted.y);
    const long x1 = std::min(static_cast<long>(ib.x) + ib.w, px1), y1 = std::min(static_cast<long>(ib.y) + ib.h, py1);
    if (x1 <= x0 || y1 <= y0) {
      hidden[i] = 1;
    } else {
      for (const SDL_Rect& c : covers)
        if (x0 >= c.x && y0 >= c.y && x1 <= static_cast<long>(c.x) + c.w && y1 <= static_cast<long>(c.y) + c.h) {
          hidden[i] = 1;
          break;
        }
    }
    // Added after the step's own test, so an item never hides itself. The limit is 25600 pixels:
    // 200 x 128 just qualifies, 200 x 100 does not.
    const std::size_t from = i > 0 ? opaqueEnd[i - 1] : 0;
    for (std::size_t k = from; k < opaqueEnd[i]; ++k)
      if (static_cast<long>(opaque[k].w) * opaque[k].h >= kCoverArea) covers.push_back(opaque[k]);
  }
  for (const Wanted& w : wants)
    if (!hidden[w.item]) shapes.Want(w.key);
  wants.clear();
}

// Makes the tints noted while planning, leaving out hidden steps, tints already cached and repeats
// within the batch.
void Painter::Impl::PrepareTints(SDL_Renderer* r) {
  tintJobs.clear();
  std::size_t pixels = 0;
  for (const TintWanted& w : tintWants) {
    if (hidden[w.item]) continue;
    TextEntry* e = text.Find(w.key);
    if (!e || e->mask.empty() || TextCache::HasTint(*e, w.colour, w.backdrop)) continue;
    const bool again = std::any_of(tintJobs.begin(), tintJobs.end(), [&](const TintJob& j) {
      return j.entry == e && j.colour == w.colour && j.backdrop == w.backdrop;
    });
    if (again) continue;
    tintJobs.push_back(TintJob{e, w.colour, w.backdrop, nullptr});
    pixels += e->mask.size();
  }
  tintWants.clear();
  // A few strings are tinted as they are drawn; a new scene's many are
  // worked out side by side, each kept here once its pixels are.
  constexpr std::size_t kWidePixels = 48 * 1024;
  // Small batches stop here and are tinted by DrawItem. Three masks of 12000 pixels (36000) fall
  // below the limit of 49152; five (60000) do not.
  if (tintJobs.size() < 2 || pixels < kWidePixels) return;
  for (TintJob& j : tintJobs) j.pixels = Picture::Alloc(j.entry->w, j.entry->h, j.backdrop.a == 255);
  const PixelLayout& layout = shapes.layout();
  const bool asPixels = bands.keeping();
  // No string leaves the cache until every one of the batch has its tint.
  PaintHelpers().RunInOrder(
      tintJobs.size(),
      [&](std::size_t k) {
        // Each job writes only to its own pixels, allocated beforehand; the cache is changed in
        // the second callback.
        const TintJob& j = tintJobs[k];
        TextCache::TintPixels(*j.entry, j.colour, j.backdrop, layout, Picture::Start(j.pixels, j.backdrop.a == 255));
      },
      true,
      [&](std::size_t k) {
        TintJob& j = tintJobs[k];
        text.AddTint(*j.entry, j.colour, j.backdrop, r, shapes.pixelFormat(), std::move(j.pixels), asPixels, false);
      });
  // Trimming may drop entries the jobs point to, so it waits until the whole batch is added.
  text.Trim();
  tintJobs.clear();
}

// Clears the target to the bar colour where needed, then paints the whole screen over it. The
// clear has to come first, as it covers the full target and not just the bars.
void PaintFrame(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                eng::Color bars, SDL_Surface* target) {
  const SDL_Rect device = DeviceRect(list, scale, offsetX, offsetY);
  int w = 0;
  int h = 0;
  // When the size is unknown the target is cleared anyway, since uncovered edges cannot be ruled
  // out.
  const bool sized = SDL_GetRendererOutputSize(r, &w, &h) == 0;
  // Bars only where the device screen leaves the target uncovered.
  if (!sized || device.x > 0 || device.y > 0 || device.x + device.w < w || device.y + device.h < h) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, bars.a);
    SDL_RenderClear(r);
  }
  painter.PaintScreen(r, list, scale, offsetX, offsetY, nullptr, nullptr, target);
}

}  // namespace eng::sdl
