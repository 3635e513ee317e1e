#include "engine/frontend/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/frontend/sdl/geometry.h"
#include "engine/frontend/sdl/shape_cache.h"

namespace eng::sdl {

namespace {

// Bounds of the caches: a few hundred distinct strings are on screen at most
// (digits, labels, panel texts); sizes change only when the window does.
constexpr std::size_t kMaxTexts = Painter::kMaxCachedTexts;
constexpr std::size_t kMaxTextBytes = 64u << 20;
constexpr std::size_t kMaxFonts = 24;
constexpr int kMaxPixelSize = 1024;

struct FontKey {
  int px;
  bool bold;
  bool operator==(const FontKey&) const = default;
};
struct FontKeyHash {
  std::size_t operator()(const FontKey& k) const { return std::hash<int>()(k.px * 2 + (k.bold ? 1 : 0)); }
};

struct Font {
  TTF_Font* font = nullptr;
  int ascent = 0;
  int height = 0;
  int capHeight = 0;
};

// What a rendered string depends on. The colour is not part of it: strings
// are rendered white and tinted when drawn.
struct TextKey {
  std::string text;
  int px;
  bool bold;
  int wrap;
  int align;
};
struct TextKeyView {
  std::string_view text;
  int px;
  bool bold;
  int wrap;
  int align;
};
struct TextKeyHash {
  std::size_t operator()(const TextKeyView& k) const {
    std::size_t h = std::hash<std::string_view>()(k.text);
    const std::size_t rest = static_cast<std::size_t>(k.px) * 1000003u ^ static_cast<std::size_t>(k.wrap) * 8191u ^
                             static_cast<std::size_t>(k.align) * 4u ^ (k.bold ? 1u : 0u);
    return h ^ (rest + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
  }
};
struct TextKeyEq {
  bool operator()(const TextKeyView& a, const TextKeyView& b) const {
    return a.px == b.px && a.bold == b.bold && a.wrap == b.wrap && a.align == b.align && a.text == b.text;
  }
};

// A rendered string is kept as its coverage; each colour it is drawn in
// gets a texture of its own with the colour built in, because tinting a
// texture when copying it is several times slower on the software renderer.
struct Tint {
  eng::Color color;
  eng::Color backdrop;  // opaque: composited over it and copied unblended
  SDL_Texture* texture = nullptr;
};
constexpr std::size_t kMaxTints = 8;

struct TextEntry {
  TextKey key;
  std::vector<std::uint8_t> mask;  // coverage, w x h; empty: nothing to draw (only spaces)
  int w = 0;
  int h = 0;
  int top = 0;              // from the block's vertical middle to its top row
  std::vector<Tint> tints;  // most recently used first
  std::size_t Bytes() const { return mask.size() * (1 + 4 * tints.size()); }
};

constexpr int kQ = kSubpixel;
static_assert(Painter::kMaxCachedShapes == ShapeCache::kMaxEntries);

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
// Coordinates beyond this (in pixels) are left to the triangle geometry.
constexpr float kMaxCoord = 1 << 20;

int FloorDiv(long a, int b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }
int CeilDiv(long a, int b) { return -FloorDiv(-a, b); }

// Colours beneath a translucent full-screen veil: x -> x * scale + add per
// channel, alpha kept. Blending an item and then the veil over it is the
// same as blending the folded item, since both are affine.
struct Fold {
  float scale = 1.0f;
  float add[3] = {0.0f, 0.0f, 0.0f};
  bool identity = true;
  static Fold Veil(eng::Color v) {
    Fold f;
    const float a = v.a / 255.0f;
    f.scale = 1.0f - a;
    f.add[0] = v.r * a;
    f.add[1] = v.g * a;
    f.add[2] = v.b * a;
    f.identity = false;
    return f;
  }
  // This fold, then `g`.
  Fold Then(const Fold& g) const {
    if (identity) return g;
    if (g.identity) return *this;
    Fold f;
    f.scale = scale * g.scale;
    for (int k = 0; k < 3; ++k) f.add[k] = add[k] * g.scale + g.add[k];
    f.identity = false;
    return f;
  }
  eng::Color Apply(eng::Color c) const {
    if (identity) return c;
    auto ch = [&](std::uint8_t v, int k) {
      return static_cast<std::uint8_t>(std::clamp(v * scale + add[k], 0.0f, 255.0f) + 0.5f);
    };
    return eng::Color{ch(c.r, 0), ch(c.g, 1), ch(c.b, 2), c.a};
  }
};

// One axis of a box cut for drawing: the pixels [from, to) and the box's
// edges in quarter pixels from `from` (far edges stay far). The middle slice
// of a long axis is the same all along.
struct Slice {
  int from, to;
  std::int32_t lo, hi;
  bool middle;
};

// Cuts [q0, q0 + size) (quarter pixels) where the shape is the same all
// along between its ends: `reach` pixels from either edge.
int SliceAxis(long q0, long size, float reach, Slice out[3]) {
  const int i0 = FloorDiv(q0, kQ);
  const int i1 = CeilDiv(q0 + size, kQ);
  const float e0 = static_cast<float>(q0) / kQ;
  const float e1 = static_cast<float>(q0 + size) / kQ;
  const int l = static_cast<int>(std::ceil(e0 + reach - 0.5f));
  const int r = static_cast<int>(std::floor(e1 - reach - 0.5f)) + 1;
  const bool split = r > l && static_cast<float>(size) / kQ >= 2.0f * reach + 2.0f;
  if (!split) {
    out[0] = {i0, i1, static_cast<std::int32_t>(q0 - static_cast<long>(i0) * kQ),
              static_cast<std::int32_t>(q0 + size - static_cast<long>(i0) * kQ), false};
    return 1;
  }
  out[0] = {i0, l, static_cast<std::int32_t>(q0 - static_cast<long>(i0) * kQ), ShapeKey::kFarQuarter, false};
  out[1] = {l, r, -ShapeKey::kFarQuarter, ShapeKey::kFarQuarter, true};
  out[2] = {r, i1, -ShapeKey::kFarQuarter, static_cast<std::int32_t>(q0 + size - static_cast<long>(r) * kQ), false};
  return 3;
}

// Pixel spans of [lo, hi) along one axis and how much of each they cover: a
// partly covered first pixel, the fully covered run, a partly covered last
// pixel (a span within one pixel is a single partial one).
struct Span {
  int from, to;  // pixels [from, to)
  float cover;
};
int CoverSpans(float lo, float hi, int limit, Span out[3]) {
  lo = std::clamp(lo, -1.0f, static_cast<float>(limit) + 1.0f);
  hi = std::clamp(hi, -1.0f, static_cast<float>(limit) + 1.0f);
  if (!(hi > lo)) return 0;
  const int first = static_cast<int>(std::floor(lo));
  const int last = static_cast<int>(std::ceil(hi)) - 1;  // last pixel touched
  if (first == last) {
    out[0] = {first, first + 1, hi - lo};
    return 1;
  }
  int n = 0;
  const float head = static_cast<float>(first + 1) - lo;
  const float tail = hi - static_cast<float>(last);
  const int fullFrom = head >= 1.0f ? first : first + 1;
  const int fullTo = tail >= 1.0f ? last + 1 : last;
  if (head < 1.0f) out[n++] = {first, first + 1, head};
  if (fullTo > fullFrom) out[n++] = {fullFrom, fullTo, 1.0f};
  if (tail < 1.0f) out[n++] = {last, last + 1, tail};
  return n;
}

}  // namespace

struct Painter::Impl {
  explicit Impl(eng::Log& l) : log(l) { ttfUp = TTF_Init() == 0; }
  ~Impl() {
    ReleaseTextures();
    for (auto& f : fonts) TTF_CloseFont(f.second.font);
    fonts.clear();
    if (ttfUp) TTF_Quit();
  }

  void ReleaseTextures() {
    for (TextEntry& e : lru)
      for (Tint& t : e.tints) SDL_DestroyTexture(t.texture);
    lru.clear();
    index.clear();
    textBytes = 0;
    shapes.Clear();
    owner = nullptr;
  }

  bool ReadFont(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (in) out.assign(std::istreambuf_iterator<char>(in), {});
    std::string why = !in ? "cannot open the file" : "the file is empty";
    if (!out.empty()) {
      // Make sure it is a font before relying on it.
      TTF_Font* probe =
          ttfUp ? TTF_OpenFontRW(SDL_RWFromConstMem(out.data(), static_cast<int>(out.size())), 1, 16) : nullptr;
      if (probe) {
        TTF_CloseFont(probe);
        return true;
      }
      why = ttfUp ? std::string("not a usable font (") + TTF_GetError() + ")" : "the font library did not start";
      out.clear();
    }
    log.Error("cannot load the font " + path + ": " + why);
    return false;
  }

  const Font* GetFont(int px, bool bold) {
    const FontKey key{px, bold};
    if (auto it = fonts.find(key); it != fonts.end()) {
      fontUse[key] = ++useClock;
      return &it->second;
    }
    const std::vector<unsigned char>* bytes = bold ? &boldBytes : &regularBytes;
    if (bytes->empty()) bytes = bold ? &regularBytes : &boldBytes;
    if (bytes->empty() || !ttfUp) return nullptr;
    if (fonts.size() >= kMaxFonts) {
      // Drop the font used longest ago, and the strings made with it.
      auto oldest = std::min_element(fontUse.begin(), fontUse.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
      const FontKey gone = oldest->first;
      for (auto it = lru.begin(); it != lru.end();) {
        if (it->key.px == gone.px && it->key.bold == gone.bold) {
          it = Evict(it);
        } else {
          ++it;
        }
      }
      TTF_CloseFont(fonts[gone].font);
      fonts.erase(gone);
      fontUse.erase(oldest);
    }
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, px);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    Font font;
    font.font = f;
    font.ascent = TTF_FontAscent(f);
    font.height = TTF_FontHeight(f);
    int minx, maxx, miny, maxy, advance;
    font.capHeight = TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 ? maxy : font.ascent * 3 / 4;
    fontUse[key] = ++useClock;
    return &fonts.emplace(key, font).first->second;
  }

  std::list<TextEntry>::iterator Evict(std::list<TextEntry>::iterator it) {
    for (Tint& t : it->tints) SDL_DestroyTexture(t.texture);
    textBytes -= it->Bytes();
    index.erase(TextKeyView{it->key.text, it->key.px, it->key.bold, it->key.wrap, it->key.align});
    return lru.erase(it);
  }

  void TrimTexts() {
    while (lru.size() > 1 && (lru.size() > kMaxTexts || textBytes > kMaxTextBytes)) Evict(std::prev(lru.end()));
  }

  TextEntry* GetText(const TextKeyView& key) {
    if (auto it = index.find(key); it != index.end()) {
      if (!dry) ++stats.textHits;
      lru.splice(lru.begin(), lru, it->second);
      return &*it->second;
    }
    const Font* font = GetFont(key.px, key.bold);
    if (!font) return nullptr;
    ++stats.textRenders;
    // Strings that cannot be cached as keys (embedded NUL) are cut there, as
    // the font library would.
    const std::string text(key.text.substr(0, key.text.find('\0')));
    const bool multiline = key.wrap > 0 || text.find('\n') != std::string::npos;
    static const SDL_Color kWhite{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (multiline) {
      TTF_SetFontWrappedAlign(font->font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
      s = TTF_RenderUTF8_Blended_Wrapped(font->font, text.c_str(), kWhite, static_cast<Uint32>(key.wrap));
    } else {
      s = TTF_RenderUTF8_Blended(font->font, text.c_str(), kWhite);
    }
    TextEntry e;
    e.key = TextKey{std::string(key.text), key.px, key.bold, key.wrap, key.align};
    if (s) {
      // Keep the coverage only: the string was rendered white.
      SDL_Surface* argb =
          s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb && argb->w > 0 && argb->h > 0) {
        e.w = argb->w;
        e.h = argb->h;
        e.mask.resize(static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h));
        SDL_LockSurface(argb);
        for (int y = 0; y < e.h; ++y) {
          const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
          for (int x = 0; x < e.w; ++x)
            e.mask[static_cast<std::size_t>(y) * e.w + x] = static_cast<Uint8>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
      }
      if (argb && argb != s) SDL_FreeSurface(argb);
      SDL_FreeSurface(s);
    }
    // Centre the capitals of the first line's worth on the anchor: a block of
    // one line puts the middle of "H" at the middle; taller blocks shift the
    // same way.
    e.top = e.h / 2 + (font->ascent - font->capHeight / 2) - font->height / 2;
    textBytes += e.Bytes();
    lru.push_front(std::move(e));
    index.emplace(TextKeyView{lru.front().key.text, key.px, key.bold, key.wrap, key.align}, lru.begin());
    TrimTexts();
    return &lru.front();
  }

  // The string's texture in colour c (over an opaque backdrop, or with
  // backdrop alpha 0 blended), made from its coverage on first use.
  SDL_Texture* TintText(TextEntry& e, eng::Color c, eng::Color backdrop) {
    for (std::size_t k = 0; k < e.tints.size(); ++k)
      if (e.tints[k].color == c && e.tints[k].backdrop == backdrop) {
        std::rotate(e.tints.begin(), e.tints.begin() + static_cast<std::ptrdiff_t>(k),
                    e.tints.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return e.tints.front().texture;
      }
    if (e.mask.empty()) return nullptr;
    scratch.resize(e.mask.size());
    const PixelLayout& layout = shapes.layout();
    const bool opaque = backdrop.a == 255;
    for (std::size_t k = 0; k < e.mask.size(); ++k) {
      const auto a = static_cast<std::uint8_t>((static_cast<unsigned>(e.mask[k]) * c.a + 127u) / 255u);
      const eng::Color p{c.r, c.g, c.b, a};
      scratch[k] = opaque ? layout.Pack(Over(p, backdrop)) : a == 0 ? 0u : layout.Pack(p);
    }
    SDL_Texture* t = MakeTexture(owner, shapes.pixelFormat(), e.w, e.h, scratch.data(), opaque);
    if (!t) return nullptr;
    textBytes -= e.Bytes();
    if (e.tints.size() >= kMaxTints) {
      SDL_DestroyTexture(e.tints.back().texture);
      e.tints.pop_back();
    }
    e.tints.insert(e.tints.begin(), Tint{c, backdrop, t});
    textBytes += e.Bytes();
    TrimTexts();
    return t;
  }

  // ---- drawing ----

  void Begin(SDL_Renderer* r) {
    if (owner != r) {
      ReleaseTextures();
      owner = r;
    }
    if (SDL_GetRendererOutputSize(r, &targetW, &targetH) != 0) targetW = targetH = 16384;
    mesh.Clear();
    painted.clear();
  }

  void Flush() {
    if (mesh.empty()) return;
    SDL_SetRenderDrawBlendMode(owner, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(owner, nullptr, mesh.vertices().data(), static_cast<int>(mesh.vertices().size()),
                       mesh.indices().data(), static_cast<int>(mesh.indices().size()));
    mesh.Clear();
  }

  // Copies a w x h texture made by MakeTexture (opaque ones carry a spare
  // first column) to (x, y).
  void Copy(SDL_Texture* t, bool opaque, int x, int y, int w, int h) {
    if (dry) return;
    Flush();
    const SDL_Rect src{opaque ? kOpaqueMargin : 0, 0, w, h};
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(owner, t, &src, &dst);
  }

  bool OffTarget(long x0, long y0, long x1, long y1) const {
    return x1 <= 0 || y1 <= 0 || x0 >= targetW || y0 >= targetH;
  }

  // ---- what lies beneath ----
  // While painting a whole screen, every item drawn leaves its bounds and,
  // where known, the parts of it that are one opaque colour. An item over
  // pixels of one known colour is composited over it ahead of time and
  // copied without blending, several times faster on the software renderer.

  struct Painted {
    SDL_Rect bounds;
    SDL_Rect core[2];  // pixels of coreColor, or empty
    eng::Color coreColor;
  };

  static bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }
  SDL_Rect OnScreen(long x0, long y0, long x1, long y1) const {
    const long l = std::max<long>(x0, screen.x);
    const long t = std::max<long>(y0, screen.y);
    const long r = std::min<long>(x1, static_cast<long>(screen.x) + screen.w);
    const long b = std::min<long>(y1, static_cast<long>(screen.y) + screen.h);
    return SDL_Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::max(0L, r - l)),
                    static_cast<int>(std::max(0L, b - t))};
  }

  // The one opaque colour beneath every pixel of [x0, x1) x [y0, y1), or
  // alpha 0 when that is not known.
  eng::Color Beneath(long x0, long y0, long x1, long y1) const {
    const eng::Color unknown{0, 0, 0, 0};
    if (!tracking) return unknown;
    const SDL_Rect r = OnScreen(x0, y0, x1, y1);
    if (r.w <= 0 || r.h <= 0) return unknown;
    for (std::size_t i = painted.size(); i-- > 0;) {
      const Painted& p = painted[i];
      if (!Intersects(p.bounds, r)) continue;
      for (const SDL_Rect& c : p.core)
        if (c.w > 0 && c.h > 0 && Contains(c, r)) return p.coreColor;
      return unknown;
    }
    return background;
  }

  void Mark(long x0, long y0, long x1, long y1, const SDL_Rect* core = nullptr, int cores = 0,
            eng::Color coreColor = {}) {
    if (!tracking) return;
    Painted p{OnScreen(x0, y0, x1, y1), {{0, 0, 0, 0}, {0, 0, 0, 0}}, coreColor};
    if (p.bounds.w <= 0 || p.bounds.h <= 0) return;
    for (int k = 0; k < cores && k < 2; ++k) {
      const SDL_Rect& c = core[k];
      p.core[k] = OnScreen(c.x, c.y, static_cast<long>(c.x) + c.w, static_cast<long>(c.y) + c.h);
    }
    painted.push_back(p);
  }

  // Fills `area` with the opaque colour c except where the holes lie.
  void FillExcept(const SDL_Rect& area, eng::Color c, const std::vector<SDL_Rect>& holes) {
    // Down the area in bands between the holes' top and bottom edges; a gap
    // that goes on in the next band grows instead of starting a new fill.
    const int top = area.y;
    const int bottom = area.y + area.h;
    edges.assign({top, bottom});
    for (const SDL_Rect& h : holes) edges.insert(edges.end(), {h.y, h.y + h.h});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    byTop.assign(holes.begin(), holes.end());
    std::sort(byTop.begin(), byTop.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
    std::size_t added = 0;
    active.clear();
    open.clear();
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
      const int y0 = edges[k];
      const int y1 = edges[k + 1];
      if (y1 <= top || y0 >= bottom) continue;
      active.erase(std::remove_if(active.begin(), active.end(), [&](const SDL_Rect& h) { return h.y + h.h <= y0; }),
                   active.end());
      while (added < byTop.size() && byTop[added].y <= y0) {
        if (byTop[added].y + byTop[added].h > y0) active.push_back(byTop[added]);
        ++added;
      }
      std::sort(active.begin(), active.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
      gaps.clear();
      int x = area.x;
      for (const SDL_Rect& h : active) {
        if (h.x > x) gaps.push_back(Gap{x, h.x, y0});
        x = std::max(x, h.x + h.w);
      }
      if (x < area.x + area.w) gaps.push_back(Gap{x, area.x + area.w, y0});
      // Carry on the gaps that continue; fill the ones that end here.
      std::size_t o = 0;
      for (Gap& g : gaps) {
        while (o < open.size() && open[o].x0 < g.x0) {
          FillArea(open[o].x0, open[o].y0, open[o].x1, y0, c);
          ++o;
        }
        if (o < open.size() && open[o].x0 == g.x0 && open[o].x1 == g.x1) {
          g.y0 = open[o].y0;
          ++o;
        }
      }
      for (; o < open.size(); ++o) FillArea(open[o].x0, open[o].y0, open[o].x1, y0, c);
      open.swap(gaps);
    }
    for (const Gap& g : open) FillArea(g.x0, g.y0, g.x1, bottom, c);
  }

  // Pixels an item will cover with opaque colour, noted by the planning
  // pass: the background need not be filled beneath them.
  void Opaque(long x0, long y0, long x1, long y1) {
    if (!dry) return;
    const SDL_Rect r = OnScreen(x0, y0, x1, y1);
    if (r.w > 0 && r.h > 0) opaque.push_back(r);
  }
  void Opaque(const SDL_Rect& r) { Opaque(r.x, r.y, static_cast<long>(r.x) + r.w, static_cast<long>(r.y) + r.h); }

  // Pixels [x0, x1) x [y0, y1) in one colour, over `under` (opaque) when
  // known. Opaque: a plain fill, the fastest there is; translucent: copies
  // of a tile of that colour, unless the area is too small to be worth a copy.
  void FillArea(long x0, long y0, long x1, long y1, eng::Color c, eng::Color under = {0, 0, 0, 0}) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(targetW));
    y1 = std::min(y1, static_cast<long>(targetH));
    if (under.a == 255) c = Over(c, under);  // even a clear run shows what lies beneath
    if (dry || x1 <= x0 || y1 <= y0 || c.a == 0) return;
    Flush();
    // Opaque fills of long rows are the fastest there is. Shorter rows and
    // translucent areas go as copies of a tile of the colour: the software
    // renderer fills short rows with streaming stores that cost several times
    // a plain copy, and blends a copied texture several times faster than a
    // filled rectangle.
    const bool tiled = c.a == 255 ? x1 - x0 < kLongRow : (x1 - x0) * (y1 - y0) >= kTileMinArea;
    if (tiled) {
      const bool opaque = c.a == 255;
      if (SDL_Texture* tile = shapes.Get(owner, ShapeKey::Tile(kTileSide, c))) {
        for (long y = y0; y < y1; y += kTileSide)
          for (long x = x0; x < x1; x += kTileSide) {
            const int w = static_cast<int>(std::min<long>(kTileSide, x1 - x));
            const int h = static_cast<int>(std::min<long>(kTileSide, y1 - y));
            Copy(tile, opaque, static_cast<int>(x), static_cast<int>(y), w, h);
          }
        return;
      }
    }
    SDL_SetRenderDrawBlendMode(owner, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(owner, c.r, c.g, c.b, c.a);
    const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    SDL_RenderFillRect(owner, &rect);
  }

  // An upright rectangle with exactly covered edge pixels, as at most nine
  // filled areas: fast on the software renderer (big backdrops and bars), and
  // exact on every renderer.
  void FillRectCovered(float x0, float y0, float x1, float y1, eng::Color c) {
    Span cols[3];
    Span rows[3];
    const int nc = CoverSpans(x0, x1, targetW, cols);
    const int nr = CoverSpans(y0, y1, targetH, rows);
    if (nc == 0 || nr == 0) return;
    const long l = cols[0].from, t = rows[0].from, r = cols[nc - 1].to, b = rows[nr - 1].to;
    const eng::Color under = c.a < 255 ? Beneath(l, t, r, b) : eng::Color{0, 0, 0, 0};
    SDL_Rect core{0, 0, 0, 0};
    for (int i = 0; i < nr; ++i)
      for (int j = 0; j < nc; ++j) {
        const float a = c.a * rows[i].cover * cols[j].cover;
        if (rows[i].cover >= 1.0f && cols[j].cover >= 1.0f)
          core = {cols[j].from, rows[i].from, cols[j].to - cols[j].from, rows[i].to - rows[i].from};
        // Over a known backdrop every pixel is painted, the planning pass
        // having left the background out beneath it.
        if (a < 0.5f && under.a != 255) continue;
        FillArea(cols[j].from, rows[i].from, cols[j].to, rows[i].to,
                 eng::Color{c.r, c.g, c.b, static_cast<Uint8>(std::min(255.0f, a + 0.5f))}, under);
      }
    if (under.a == 255)
      Opaque(l, t, r, b);
    else if (c.a == 255)
      Opaque(core);
    if (c.a == 255 || under.a == 255)
      Mark(l, t, r, b, &core, 1, c.a == 255 ? c : Over(c, under));
    else
      Mark(l, t, r, b);
  }

  // The pure-fill pixels of a rounded box (quarter pixels): a cross, its
  // arms between the corners. Past `reach` from both ends of one axis the
  // box depends only on the other, and there pixels a full outline width in
  // from both edges are fill alone.
  static int FillCore(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, SDL_Rect out[2]) {
    const float reach = std::max({static_cast<float>(qr) / kQ, static_cast<float>(qo) / kQ + 0.5f, 0.5f});
    const float ow = static_cast<float>(qo) / kQ;
    const float x0 = static_cast<float>(qx) / kQ, x1 = static_cast<float>(qx + qw) / kQ;
    const float y0 = static_cast<float>(qy) / kQ, y1 = static_cast<float>(qy + qh) / kQ;
    auto span = [](float lo, float hi, float in, int& a, int& b) {
      a = static_cast<int>(std::ceil(lo + in - 0.5f));
      b = static_cast<int>(std::floor(hi - in - 0.5f)) + 1;
    };
    int xl, xr, yt, yb, xi0, xi1, yi0, yi1;
    span(x0, x1, reach, xl, xr);
    span(y0, y1, reach, yt, yb);
    span(x0, x1, ow + 0.5f, xi0, xi1);
    span(y0, y1, ow + 0.5f, yi0, yi1);
    int n = 0;
    if (xr > xl && yi1 > yi0) out[n++] = SDL_Rect{xl, yi0, xr - xl, yi1 - yi0};
    if (xi1 > xi0 && yb > yt) out[n++] = SDL_Rect{xi0, yt, xi1 - xi0, yb - yt};
    return n;
  }

  // A rounded box or ellipse over target pixels [x0, x0 + w) x [y0, y0 + h)
  // (y down), the outline inside it.
  void DrawBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill, eng::Color outline,
               float outlineWidth) {
    const bool hasOutline = outline.a > 0 && outlineWidth > 0.0f;
    if (fill.a == 0 && !hasOutline) return;
    // Nothing of it on the target (or no sense in its numbers): nothing to do.
    if (!(x0 + w > -1.0f && y0 + h > -1.0f && x0 < targetW + 1.0f && y0 < targetH + 1.0f)) return;
    if (!ellipse) {
      // A box reaching far past the target shows only the edges near it:
      // its far ends are brought in, corners and all still off the target.
      radius = std::clamp(radius, 0.0f, 0.5f * std::min(w, h));
      const float keep = 2.0f * radius + std::max(outlineWidth, 0.0f) + 4.0f;
      const float l = std::max(x0, -keep);
      const float r = std::min(x0 + w, targetW + keep);
      const float t = std::max(y0, -keep);
      const float b = std::min(y0 + h, targetH + keep);
      x0 = l;
      y0 = t;
      w = r - l;
      h = b - t;
    }
    if (!(std::fabs(x0) < kMaxCoord && std::fabs(y0) < kMaxCoord && w < kMaxCoord && h < kMaxCoord)) {
      MeshBox(ellipse, x0, y0, w, h, radius, fill, outline, outlineWidth);
      return;
    }
    const long qx = std::lround(x0 * kQ);
    const long qy = std::lround(y0 * kQ);
    const long qw = std::lround(w * kQ);
    const long qh = std::lround(h * kQ);
    if (qw <= 0 || qh <= 0) return;
    const int ix0 = FloorDiv(qx, kQ);
    const int iy0 = FloorDiv(qy, kQ);
    const int ix1 = CeilDiv(qx + qw, kQ);
    const int iy1 = CeilDiv(qy + qh, kQ);
    if (OffTarget(ix0, iy0, ix1, iy1)) return;
    const auto qr =
        static_cast<std::int32_t>(ellipse ? 0 : std::clamp(std::lround(radius * kQ), 0L, std::min(qw, qh) / 2));
    const auto qo = static_cast<std::int32_t>(hasOutline ? std::max(1L, std::lround(outlineWidth * kQ)) : 0);
    const eng::Color under = Beneath(ix0, iy0, ix1, iy1);
    const long area = static_cast<long>(ix1 - ix0) * (iy1 - iy0);
    SDL_Rect core[2];
    const int cores = ellipse ? 0 : FillCore(qx, qy, qw, qh, qr, qo, core);
    bool drawn = false;
    if (!ellipse && area > kWholeBoxArea) drawn = DrawBoxSliced(qx, qy, qw, qh, qr, qo, fill, outline, under);
    if (!drawn && area <= kMaxTextureArea) {
      ShapeKey key =
          ShapeKey::Box(ellipse, ix1 - ix0, iy1 - iy0, static_cast<std::int32_t>(qx - static_cast<long>(ix0) * kQ),
                        static_cast<std::int32_t>(qx + qw - static_cast<long>(ix0) * kQ),
                        static_cast<std::int32_t>(qy - static_cast<long>(iy0) * kQ),
                        static_cast<std::int32_t>(qy + qh - static_cast<long>(iy0) * kQ), qr, qo, fill, outline);
      if (under.a == 255) key = key.Over(under);
      if (dry) {
        drawn = true;
      } else if (SDL_Texture* t = shapes.Get(owner, key)) {
        Copy(t, key.Opaque(), ix0, iy0, key.w, key.h);
        drawn = true;
      }
    }
    if (!drawn) {
      // Too big to cache, or no texture: the triangle geometry, over what
      // the planning pass expected beneath.
      if (under.a == 255) FillArea(ix0, iy0, ix1, iy1, under);
      if (!dry) MeshBox(ellipse, x0, y0, w, h, radius, fill, outline, outlineWidth);
      if (under.a == 255) Opaque(ix0, iy0, ix1, iy1);
      Mark(ix0 - 1, iy0 - 1, ix1 + 1, iy1 + 1);
      return;
    }
    if (under.a == 255) {
      Opaque(ix0, iy0, ix1, iy1);
    } else if (fill.a == 255) {
      for (int k = 0; k < cores; ++k) Opaque(core[k]);
    }
    if (fill.a == 255 || under.a == 255)
      Mark(ix0, iy0, ix1, iy1, core, cores, fill.a == 255 ? fill : Over(fill, under));
    else
      Mark(ix0, iy0, ix1, iy1);
  }

  void MeshBox(bool ellipse, float x0, float y0, float w, float h, float radius, eng::Color fill, eng::Color outline,
               float outlineWidth) {
    const SDL_FPoint c{x0 + w * 0.5f, y0 + h * 0.5f};
    const float ow = outline.a > 0 ? outlineWidth : 0.0f;
    if (ellipse)
      mesh.AddEllipse(c, w, h, fill, outline, ow);
    else
      mesh.AddRoundedRect(c, w, h, radius, fill, outline, ow);
  }

  // A big rounded box in pieces: corners as cached textures, the stretches
  // between them (the same all along) as filled runs, the inside as one
  // fill. False when the box is too short to be worth it.
  bool DrawBoxSliced(long qx, long qy, long qw, long qh, std::int32_t qr, std::int32_t qo, eng::Color fill,
                     eng::Color outline, eng::Color under) {
    // Past this many pixels from an edge the shape no longer depends on the
    // other axis.
    const float reach = std::max({static_cast<float>(qr) / kQ, static_cast<float>(qo) / kQ + 0.5f, 0.5f});
    Slice xs[3];
    Slice ys[3];
    const int nx = SliceAxis(qx, qw, reach, xs);
    const int ny = SliceAxis(qy, qh, reach, ys);
    if (nx == 1 && ny == 1) return false;
    long corners = 0;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        if (!xs[i].middle && !ys[j].middle)
          corners += static_cast<long>(xs[i].to - xs[i].from) * (ys[j].to - ys[j].from);
    if (corners > kMaxTextureArea) return false;
    if (dry) return true;
    auto key = [&](const Slice& x, const Slice& y) {
      return ShapeKey::Box(false, x.to - x.from, y.to - y.from, x.lo, x.hi, y.lo, y.hi, qr, qo, fill, outline);
    };
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const Slice& x = xs[i];
        const Slice& y = ys[j];
        if (x.to <= x.from || y.to <= y.from) continue;
        if (x.middle && y.middle) {
          FillArea(x.from, y.from, x.to, y.to, ShadeBoxPixel(key(x, y), 0, 0), under);
        } else if (x.middle || y.middle) {
          // Runs across the middle stretch: one per row (or column) of the
          // ends, rows of one colour merged.
          const ShapeKey k = key(x, y);
          const Slice& along = x.middle ? y : x;
          const int n = along.to - along.from;
          int runStart = 0;
          eng::Color runColor = ShadeBoxPixel(k, 0, 0);
          for (int p = 1; p <= n; ++p) {
            const eng::Color c = p < n ? (x.middle ? ShadeBoxPixel(k, 0, p) : ShadeBoxPixel(k, p, 0)) : eng::Color{};
            if (p < n && c == runColor) continue;
            if (x.middle)
              FillArea(x.from, y.from + runStart, x.to, y.from + p, runColor, under);
            else
              FillArea(x.from + runStart, y.from, x.from + p, y.to, runColor, under);
            runStart = p;
            runColor = c;
          }
        } else {
          const ShapeKey k = under.a == 255 ? key(x, y).Over(under) : key(x, y);
          if (SDL_Texture* t = shapes.Get(owner, k)) {
            Copy(t, k.Opaque(), x.from, y.from, x.to - x.from, y.to - y.from);
          } else if (under.a == 255) {
            FillArea(x.from, y.from, x.to, y.to, under);  // as the planning pass expected
          }
        }
      }
    return true;
  }

  // A stroke between target points a and b with radii ra, rb.
  void DrawStroke(SDL_FPoint a, SDL_FPoint b, float ra, float rb, eng::Color ca, eng::Color cb, bool roundCaps) {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(ra) &&
          std::isfinite(rb)))
      return;
    {
      // Only the part near the target can show: the stroke is cut where it
      // leaves the target by more than its width (its ends stay off it).
      const float m = std::max(ra, rb) + 2.0f;
      const float dx = b.x - a.x;
      const float dy = b.y - a.y;
      float t0 = 0.0f;
      float t1 = 1.0f;
      auto clip = [&](float p, float q) {  // keeps p * t <= q
        if (p == 0.0f) return q >= 0.0f;
        const float t = q / p;
        if (p < 0.0f) {
          t0 = std::max(t0, t);
        } else {
          t1 = std::min(t1, t);
        }
        return t0 <= t1;
      };
      if (!(clip(-dx, a.x + m) && clip(dx, targetW + m - a.x) && clip(-dy, a.y + m) && clip(dy, targetH + m - a.y)))
        return;
      if (t0 > 0.0f || t1 < 1.0f) {
        auto mix = [](eng::Color p, eng::Color q, float t) {
          auto ch = [t](std::uint8_t u, std::uint8_t v) {
            return static_cast<std::uint8_t>(std::clamp(u + (static_cast<float>(v) - u) * t, 0.0f, 255.0f) + 0.5f);
          };
          return eng::Color{ch(p.r, q.r), ch(p.g, q.g), ch(p.b, q.b), ch(p.a, q.a)};
        };
        const SDL_FPoint na{a.x + dx * t0, a.y + dy * t0};
        const SDL_FPoint nb{a.x + dx * t1, a.y + dy * t1};
        const float nra = ra + (rb - ra) * t0;
        const float nrb = ra + (rb - ra) * t1;
        const eng::Color nca = mix(ca, cb, t0);
        const eng::Color ncb = mix(ca, cb, t1);
        a = na;
        b = nb;
        ra = nra;
        rb = nrb;
        ca = nca;
        cb = ncb;
      }
    }
    auto viaMesh = [&] {
      if (!dry) mesh.AddLine(a, b, 2 * ra, 2 * rb, ca, cb, roundCaps);
      const float e = std::max(ra, rb) + 2.0f;
      Mark(std::lround(std::min(a.x, b.x) - e), std::lround(std::min(a.y, b.y) - e),
           std::lround(std::max(a.x, b.x) + e), std::lround(std::max(a.y, b.y) + e));
    };
    if (!(std::fabs(a.x) < kMaxCoord && std::fabs(a.y) < kMaxCoord && std::fabs(b.x) < kMaxCoord &&
          std::fabs(b.y) < kMaxCoord && ra < kMaxCoord && rb < kMaxCoord)) {
      viaMesh();
      return;
    }
    const long qax = std::lround(a.x * kQ);
    const long qay = std::lround(a.y * kQ);
    const long dx = std::lround(b.x * kQ) - qax;
    const long dy = std::lround(b.y * kQ) - qay;
    // A stroke thinner than a quarter pixel still shows, faintly.
    const long qra = ra > 0.0f ? std::max(1L, std::lround(ra * kQ)) : 0;
    const long qrb = rb > 0.0f ? std::max(1L, std::lround(rb * kQ)) : 0;
    if (qra == 0 && qrb == 0) return;
    const long ext = std::max({qra, qrb, static_cast<long>(kQ / 2)}) + kQ;
    const int ix0 = FloorDiv(qax + std::min(0L, dx) - ext, kQ);
    const int iy0 = FloorDiv(qay + std::min(0L, dy) - ext, kQ);
    const int ix1 = CeilDiv(qax + std::max(0L, dx) + ext, kQ);
    const int iy1 = CeilDiv(qay + std::max(0L, dy) + ext, kQ);
    if (OffTarget(ix0, iy0, ix1, iy1)) return;
    if (static_cast<long>(ix1 - ix0) * (iy1 - iy0) > kMaxTextureArea) {
      viaMesh();
      return;
    }
    ShapeKey key = ShapeKey::Stroke(ix1 - ix0, iy1 - iy0, static_cast<std::int32_t>(qax - static_cast<long>(ix0) * kQ),
                                    static_cast<std::int32_t>(qay - static_cast<long>(iy0) * kQ),
                                    static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy),
                                    static_cast<std::int32_t>(qra), static_cast<std::int32_t>(qrb), ca, cb, roundCaps);
    const eng::Color under = Beneath(ix0, iy0, ix1, iy1);
    if (under.a == 255) key = key.Over(under);
    if (under.a == 255) Opaque(ix0, iy0, ix1, iy1);
    if (dry) {
      Mark(ix0, iy0, ix1, iy1);
    } else if (SDL_Texture* t = shapes.Get(owner, key)) {
      Copy(t, key.Opaque(), ix0, iy0, key.w, key.h);
      Mark(ix0, iy0, ix1, iy1);
    } else {
      if (under.a == 255) FillArea(ix0, iy0, ix1, iy1, under);  // as the planning pass expected
      viaMesh();
    }
  }

  void DrawItem(const eng::DrawItem& d, const Fold& fold, float scale, float offsetX, float offsetY, float screenH) {
    auto toTarget = [&](eng::Vec2 p) { return SDL_FPoint{offsetX + p.x * scale, offsetY + (screenH - p.y) * scale}; };
    switch (d.kind) {
      case eng::DrawItem::Kind::Shape: {
        const float ow = d.color2.a > 0 ? d.outlineWidth * scale : 0.0f;
        if (d.color.a == 0 && ow <= 0.0f) break;
        const SDL_FPoint c = toTarget(d.a);
        const float w = d.w * scale;
        const float h = d.h * scale;
        if (!(w > 0.0f && h > 0.0f)) break;
        const eng::Color fill = fold.Apply(d.color);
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
        DrawStroke(toTarget(d.a), toTarget(d.b), std::max(d.wa, 0.0f) * scale * 0.5f,
                   std::max(d.wb, 0.0f) * scale * 0.5f, fold.Apply(d.color), fold.Apply(d.color2), d.roundCaps);
        break;
      case eng::DrawItem::Kind::Text: {
        if (d.text.empty() || d.color.a == 0) break;
        const float pxf = d.size * scale;
        if (!(pxf >= 1.0f)) break;
        const int px = std::min(kMaxPixelSize, static_cast<int>(std::lround(pxf)));
        const int wrap = d.wrapWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(d.wrapWidth * scale))) : 0;
        const TextKeyView key{d.text, px, d.bold, wrap, static_cast<int>(d.align)};
        TextEntry* e = GetText(key);
        if (!e || e->mask.empty()) break;
        const SDL_FPoint anchor = toTarget(d.a);
        float x = anchor.x;
        if (d.align == eng::Align::Center) x -= e->w * 0.5f;
        if (d.align == eng::Align::Right) x -= static_cast<float>(e->w);
        // Whole pixels keep glyph edges as the rasteriser made them.
        const int left = static_cast<int>(std::lround(x));
        const int top = static_cast<int>(std::lround(anchor.y)) - e->top;
        const int w = e->w;
        const int h = e->h;
        if (OffTarget(left, top, left + w, top + h)) break;
        const eng::Color under = Beneath(left, top, left + w, top + h);
        if (under.a == 255) Opaque(left, top, left + w, top + h);
        Mark(left, top, left + w, top + h);
        if (dry) break;
        if (SDL_Texture* t = TintText(*e, fold.Apply(d.color), under)) {
          Copy(t, under.a == 255, left, top, w, h);
        } else if (under.a == 255) {
          FillArea(left, top, left + w, top + h, under);  // as the planning pass expected
        }
        break;
      }
    }
  }

  eng::Log& log;
  bool ttfUp = false;
  std::vector<unsigned char> regularBytes;
  std::vector<unsigned char> boldBytes;
  std::unordered_map<FontKey, Font, FontKeyHash> fonts;
  std::unordered_map<FontKey, std::uint64_t, FontKeyHash> fontUse;
  std::uint64_t useClock = 0;
  // Most recently used first. The index keys view the strings in the list.
  std::list<TextEntry> lru;
  std::unordered_map<TextKeyView, std::list<TextEntry>::iterator, TextKeyHash, TextKeyEq> index;
  std::size_t textBytes = 0;
  ShapeCache shapes;
  SDL_Renderer* owner = nullptr;
  int targetW = 0;
  int targetH = 0;
  // While painting a whole screen: its pixels, its background, what is on it.
  bool tracking = false;
  SDL_Rect screen{0, 0, 0, 0};
  eng::Color background;
  std::vector<Painted> painted;
  // The planning pass: geometry and what lies beneath, nothing drawn.
  bool dry = false;
  std::vector<SDL_Rect> opaque;
  // Scratch of FillExcept.
  struct Gap {
    int x0, x1, y0;
  };
  std::vector<int> edges;
  std::vector<SDL_Rect> byTop;
  std::vector<SDL_Rect> active;
  std::vector<Gap> gaps;
  std::vector<Gap> open;
  Mesh mesh;
  Stats stats;
  std::vector<std::uint32_t> scratch;
  std::vector<std::size_t> veils;
  std::vector<Fold> folds;
};

Painter::Painter(eng::Log& log) : impl_(std::make_unique<Impl>(log)) {}
Painter::~Painter() = default;

bool Painter::LoadFonts(const std::string& regularTtf, const std::string& boldTtf) {
  Impl& m = *impl_;
  m.ReleaseTextures();
  for (auto& f : m.fonts) TTF_CloseFont(f.second.font);
  m.fonts.clear();
  m.fontUse.clear();
  const bool okRegular = m.ReadFont(regularTtf, m.regularBytes);
  const bool okBold = boldTtf == regularTtf ? okRegular : m.ReadFont(boldTtf, m.boldBytes);
  if (boldTtf == regularTtf) m.boldBytes = m.regularBytes;
  return okRegular && okBold;
}

void Painter::SetPixelFormat(std::uint32_t sdlPixelFormat) {
  if (sdlPixelFormat == impl_->shapes.pixelFormat()) return;
  impl_->ReleaseTextures();
  impl_->shapes.SetPixelFormat(sdlPixelFormat);
}

void Painter::ReleaseTextures() { impl_->ReleaseTextures(); }

Painter::Stats Painter::stats() const {
  Stats s = impl_->stats;
  s.cachedTexts = impl_->lru.size();
  s.cachedFonts = impl_->fonts.size();
  const ShapeCache::Stats c = impl_->shapes.stats();
  s.shapeRenders = c.renders;
  s.shapeHits = c.hits;
  s.cachedShapes = c.entries;
  s.shapeBytes = c.bytes;
  return s;
}

void Painter::Paint(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY) {
  if (!r || !(scale > 0.0f)) return;
  Impl& m = *impl_;
  m.Begin(r);
  const Fold none;
  for (const eng::DrawItem& d : list.items) m.DrawItem(d, none, scale, offsetX, offsetY, list.screenH);
  m.Flush();
}

namespace {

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
  const float x0 = offsetX + (d.a.x - d.w * 0.5f) * scale;
  const float x1 = offsetX + (d.a.x + d.w * 0.5f) * scale;
  const float y0 = offsetY + (screenH - d.a.y - d.h * 0.5f) * scale;
  const float y1 = offsetY + (screenH - d.a.y + d.h * 0.5f) * scale;
  return x0 <= static_cast<float>(device.x) && y0 <= static_cast<float>(device.y) &&
         x1 >= static_cast<float>(device.x + device.w) && y1 >= static_cast<float>(device.y + device.h);
}

}  // namespace

void Painter::PaintScreen(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY) {
  if (!r || !(scale > 0.0f)) return;
  Impl& m = *impl_;
  const SDL_Rect device = DeviceRect(list, scale, offsetX, offsetY);
  // What lies beneath is known only over an opaque background.
  eng::Color background = list.clear;
  std::size_t first = 0;
  m.veils.clear();
  if (background.a == 255) {
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const eng::DrawItem& d = list.items[i];
      if (!CoversScreen(d, device, scale, offsetX, offsetY, list.screenH)) continue;
      if (d.color.a == 255) {
        // Hides everything before it.
        background = d.color;
        first = i + 1;
        m.veils.clear();
      } else {
        m.veils.push_back(i);
      }
    }
  }
  // folds[k]: what veils k and later do to a colour beneath them.
  m.folds.assign(m.veils.size() + 1, Fold{});
  for (std::size_t k = m.veils.size(); k-- > 0;)
    m.folds[k] = Fold::Veil(list.items[m.veils[k]].color).Then(m.folds[k + 1]);
  background = m.folds[0].Apply(background);

  m.Begin(r);
  m.tracking = background.a == 255;
  m.screen = device;
  m.background = background;
  SDL_RenderSetClipRect(r, &device);
  auto paintItems = [&] {
    std::size_t next = 0;
    for (std::size_t i = first; i < list.items.size(); ++i) {
      if (next < m.veils.size() && m.veils[next] == i) {
        ++next;
        continue;
      }
      m.DrawItem(list.items[i], m.folds[next], scale, offsetX, offsetY, list.screenH);
    }
  };
  if (m.tracking) {
    // Plan first, then fill the background only where no item will cover
    // it with opaque colour: a full-screen fill is a good part of a frame.
    m.dry = true;
    m.opaque.clear();
    paintItems();
    m.dry = false;
    m.painted.clear();
    m.FillExcept(device, background, m.opaque);
  } else {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
    SDL_RenderFillRect(r, &device);
  }
  paintItems();
  m.Flush();
  m.tracking = false;
  SDL_RenderSetClipRect(r, nullptr);
}

void PaintFrame(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                eng::Color bars) {
  const SDL_Rect device = DeviceRect(list, scale, offsetX, offsetY);
  int w = 0;
  int h = 0;
  const bool sized = SDL_GetRendererOutputSize(r, &w, &h) == 0;
  // Bars only where the device screen leaves the target uncovered.
  if (!sized || device.x > 0 || device.y > 0 || device.x + device.w < w || device.y + device.h < h) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, bars.a);
    SDL_RenderClear(r);
  }
  painter.PaintScreen(r, list, scale, offsetX, offsetY);
}

}  // namespace eng::sdl
