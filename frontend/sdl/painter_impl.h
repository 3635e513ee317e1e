#pragma once
// The painter's inside, shared by its parts: painter.cpp (the lists and the
// screen), painter_boxes.cpp (fills and boxes), painter_strokes.cpp.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/sdl/clip_reach.h"
#include "frontend/sdl/geometry.h"
#include "frontend/sdl/occlusion.h"
#include "frontend/sdl/paint_bands.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/pixel_spans.h"
#include "frontend/sdl/rounding.h"
#include "frontend/sdl/shape_cache.h"
#include "frontend/sdl/text_cache.h"
#include "frontend/sdl/veil_fold.h"
#include "frontend/sdl/work_pool.h"

namespace eng::sdl {

static_assert(Painter::kMaxCachedShapes == ShapeCache::kMaxEntries);
static_assert(Painter::kMaxCachedTexts == TextCache::kMaxTexts);

// A shape or stroke whose texture would be bigger than this goes through the
// triangle geometry instead: it would crowd out the cache and cost much to
// rasterise whenever it changes.
constexpr long kMaxTextureArea = 512 * 512;
// Rounded boxes above this area are drawn as corner pieces and filled runs.
constexpr long kWholeBoxArea = 256 * 256;
// Translucent areas from this size are copied from a tile of their colour:
// the software renderer blends a copied texture several times faster than a
// filled rectangle.
constexpr long kTileMinArea = 256;
constexpr int kTileSide = 128;
// Opaque fills at least this wide are filled, narrower ones copied.
constexpr long kLongRow = 512;
// Opaque fills from this size are left out beneath later opaque items (the
// bars and panels over a backdrop); smaller ones are not worth the search.
constexpr long kCutFillArea = 256 * 256;
// Coordinates beyond this (in pixels) are left to the triangle geometry.
constexpr float kMaxCoord = 1 << 20;
constexpr int kMaxPixelSize = 1024;

struct Painter::Impl {
  explicit Impl(eng::Log& l) : text(l) {}
  ~Impl() { ReleaseTextures(); }

  void ReleaseTextures() {
    text.ReleaseTextures();
    shapes.Clear();
    owner = nullptr;
  }

  // ---- drawing (painter.cpp) ----
  void Begin(SDL_Renderer* r);
  void Flush();
  // Copies the top left w x h pixels of a cached picture to (x, y).
  void Copy(Picture& p, int x, int y, int w, int h);
  // Pictures are asked for as pixels while the frame is kept for bands,
  // which read them straight; otherwise as textures.
  Picture* ShapePicture(const ShapeKey& key) { return shapes.Find(owner, key, bands.keeping()); }
  bool OffTarget(long x0, long y0, long x1, long y1) const {
    return x1 <= 0 || y1 <= 0 || x0 >= targetW || y0 >= targetH;
  }
  void DrawItem(const eng::DrawItem& d, const Fold& fold, float scale, float offsetX, float offsetY, float screenH);
  // ---- where an item paints (painter_bounds.cpp) ----
  SDL_Rect Bounds(const eng::DrawItem& d, float scale, float offsetX, float offsetY, float screenH);
  // The rendered string a text item asks for at this scale; false when it
  // is too small to render.
  static bool KeyOf(const eng::DrawItem& d, float scale, TextKeyView& key);
  // Before a paint: the strings of items [first, end) (those in `reach`,
  // when given) that are new to the cache, rendered side by side when there
  // are several.
  void RenderTextsAhead(const eng::DrawList& list, std::size_t first, float scale, const ClipReach* reach = nullptr);
  std::vector<TextKeyView> aheadKeys;

  // ---- what lies beneath ----
  eng::Color Beneath(long x0, long y0, long x1, long y1) const { return occlusion.Beneath(x0, y0, x1, y1); }
  void Mark(long x0, long y0, long x1, long y1, const SDL_Rect* core = nullptr, int cores = 0,
            eng::Color coreColor = {}) {
    occlusion.Mark(x0, y0, x1, y1, core, cores, coreColor);
  }
  // Pixels an item will cover with opaque colour, noted by the planning
  // pass: the background need not be filled beneath them.
  void Opaque(long x0, long y0, long x1, long y1) {
    if (dry) occlusion.NoteOpaque(x0, y0, x1, y1);
  }
  void Opaque(const SDL_Rect& r) { Opaque(r.x, r.y, static_cast<long>(r.x) + r.w, static_cast<long>(r.y) + r.h); }
  // A filled rectangle, drawn or kept for the bands.
  void FillRect(const SDL_Rect& rect, eng::Color c, SDL_BlendMode mode);
  // Fills `area` with the opaque colour c except where the holes lie.
  void FillExcept(const SDL_Rect& area, eng::Color c, const std::vector<SDL_Rect>& holes);
  // A big opaque fill drawn for a planned step: left out on the rows the
  // steps after it cover with opaque colour across its width (what it leaves
  // there does not show: a bar over a panel), as the background is.
  void FillUncovered(const SDL_Rect& rect, eng::Color c);
  // While a planned pass draws a step: the opaque pixels of the steps after
  // it, occlusion.opaque()[laterFrom, laterTo); laterFrom < 0 otherwise.
  long laterFrom = -1;
  std::size_t laterTo = 0;
  std::vector<SDL_Rect> laterCovers;  // scratch of FillUncovered
  std::vector<SDL_Rect> uncovered;

  // ---- fills and boxes (painter_boxes.cpp) ----
  // Pixels [x0, x1) x [y0, y1) in one colour, over `under` (opaque) when
  // known. Opaque: a plain fill, the fastest there is; translucent: copies
  // of a tile of that colour, unless the area is too small to be worth a copy.
  void FillArea(long x0, long y0, long x1, long y1, eng::Color c, eng::Color under = {0, 0, 0, 0});
  // An upright rectangle with exactly covered edge pixels, as at most nine
  // filled areas: fast on the software renderer (big backdrops and bars), and
  // exact on every renderer.
  void FillRectCovered(float x0, float y0, float x1, float y1, eng::Color c);
  // A rounded box or ellipse over target pixels [x0, x0 + w) x [y0, y0 + h)
  // (y down), the outline inside it.
  void DrawBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill, eng::Color outline,
               float outlineWidth);
  void MeshBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill, eng::Color outline,
               float outlineWidth);
  // A big rounded box in pieces: corners as cached textures, the stretches
  // between them (the same all along) as filled runs, the inside as one
  // fill. False when the box is too short to be worth it.
  bool DrawBoxSliced(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, eng::Color fill,
                     eng::Color outline, eng::Color under);

  // ---- strokes (painter_strokes.cpp) ----
  // A stroke between target points a and b with radii ra, rb.
  void DrawStroke(SDL_FPoint a, SDL_FPoint b, float ra, float rb, eng::Color ca, eng::Color cb, bool roundCaps);

  TextCache text;
  ShapeCache shapes;
  // A big frame onto a target surface is kept and painted in bands.
  PaintBands bands;
  int bandCount = 0;  // 0: as PaintBands::Auto says
  Occlusion occlusion;
  SDL_Renderer* owner = nullptr;
  int targetW = 0;
  int targetH = 0;
  // The target pixels this paint may change (the renderer's clip): what
  // lies outside is not copied nor filled at all.
  SDL_Rect drawn{0, 0, 0, 0};
  // The planning pass: geometry and what lies beneath, nothing drawn.
  bool dry = false;
  // The whole frame's planning pass (not an item skipped by a partial
  // repaint): the shapes it meets are made ready before drawing, unless
  // every item that asks for one turns out to be hidden.
  bool planning = false;
  void Want(const ShapeKey& key) {
    if (planning) wants.push_back(Wanted{current, key});
  }
  // ---- hidden items (painter.cpp) ----
  // After the planning pass: marks the items whose every pixel a later item
  // covers with opaque colour, within `painted`, and those that miss it.
  // They are not drawn, nor are their shapes and tints made; they are still
  // planned in the drawing pass, so that what lies beneath the items after
  // them stays as it would be.
  void FindHidden(const SDL_Rect& painted);

  // One PaintScreen: the list, how it sits on the target, and the part of
  // it painted (`clip`, null for all of it).
  struct Pass {
    const eng::DrawList& list;
    float scale;
    float offsetX;
    float offsetY;
    const SDL_Rect* clip;
    SDL_Rect painted;
    const std::vector<SDL_Rect>* bounds = nullptr;  // every item's, when known
    const ClipReach* reach = nullptr;               // the items gone through, when not all
    std::size_t first = 0;                          // items before it are hidden by an opaque one over the screen
  };
  // What the pass paints on: the background under the items from
  // pass.first on, with the screen-wide veils over it folded in.
  eng::Color Underlay(Pass& pass, const SDL_Rect& device);
  // The items the pass goes through (from pass.first on, those in
  // pass.reach when given; no veil), in order: `steps`.
  void ListSteps(const Pass& pass);
  struct Step {
    std::size_t item;
    std::size_t veils;  // the veils before it: folds[veils] is what they do to its colours
  };
  std::vector<Step> steps;
  // Every step, drawn, or only planned when planning.
  void PaintItems(const Pass& pass);
  // Plans the pass, makes what it needs, and fills the background where no
  // opaque item will cover it.
  void PlanThenFill(SDL_Renderer* r, const Pass& pass, eng::Color background);
  // After FindHidden: the tints the shown texts will ask for, worked out
  // side by side when there are many.
  void PrepareTints(SDL_Renderer* r);
  struct TintWanted {
    std::size_t item;
    TextKeyView key;  // its text lives in the list being painted
    eng::Color colour;
    eng::Color backdrop;
  };
  struct TintJob {
    TextEntry* entry;
    eng::Color colour;
    eng::Color backdrop;
    std::unique_ptr<std::uint32_t[]> pixels;
  };
  std::vector<TintWanted> tintWants;
  std::vector<TintJob> tintJobs;
  struct Wanted {
    std::size_t item;
    ShapeKey key;
  };
  // Per step of the pass (not per item of the list):
  std::size_t current = 0;             // the step being planned
  std::vector<Wanted> wants;           // shapes the planned steps ask for
  std::vector<SDL_Rect> itemBounds;    // per step: the pixels its item can change
  std::vector<std::size_t> opaqueEnd;  // per step: the end of its opaque pixels in occlusion.opaque()
  std::vector<std::uint8_t> hidden;    // per step
  std::vector<SDL_Rect> covers;        // scratch of FindHidden
  Mesh mesh;
  std::vector<SDL_Rect> fills;  // scratch of FillExcept
  std::vector<std::size_t> veils;
  std::vector<Fold> folds;
  ClipReach reach;
};

}  // namespace eng::sdl
