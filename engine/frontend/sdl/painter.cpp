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

struct TextEntry {
  TextKey key;
  SDL_Texture* texture = nullptr;  // null: nothing to draw (only spaces)
  int w = 0;
  int h = 0;
  int top = 0;  // from the block's vertical middle to its top row
};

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

// An upright rectangle with exactly covered edge pixels, as at most nine
// filled rectangles. Much faster than triangles on the software renderer
// (big backdrops and bars), and exact on every renderer.
void FillRectCovered(SDL_Renderer* r, float x0, float y0, float x1, float y1, eng::Color c, int w, int h) {
  Span cols[3];
  Span rows[3];
  const int nc = CoverSpans(x0, x1, w, cols);
  const int nr = CoverSpans(y0, y1, h, rows);
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      const float a = c.a * rows[i].cover * cols[j].cover;
      if (a < 0.5f) continue;
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, static_cast<Uint8>(std::min(255.0f, a + 0.5f)));
      const SDL_Rect rect{cols[j].from, rows[i].from, cols[j].to - cols[j].from, rows[i].to - rows[i].from};
      SDL_RenderFillRect(r, &rect);
    }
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
      if (e.texture) SDL_DestroyTexture(e.texture);
    lru.clear();
    index.clear();
    textBytes = 0;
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
    if (it->texture) SDL_DestroyTexture(it->texture);
    textBytes -= static_cast<std::size_t>(it->w) * static_cast<std::size_t>(it->h) * 4;
    index.erase(TextKeyView{it->key.text, it->key.px, it->key.bold, it->key.wrap, it->key.align});
    return lru.erase(it);
  }

  const TextEntry* GetText(SDL_Renderer* r, const TextKeyView& key) {
    if (auto it = index.find(key); it != index.end()) {
      ++stats.textHits;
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
      e.texture = SDL_CreateTextureFromSurface(r, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // Centre the capitals of the first line's worth on the anchor: a block of
    // one line puts the middle of "H" at the middle; taller blocks shift the
    // same way.
    e.top = e.h / 2 + (font->ascent - font->capHeight / 2) - font->height / 2;
    textBytes += static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4;
    lru.push_front(std::move(e));
    index.emplace(TextKeyView{lru.front().key.text, key.px, key.bold, key.wrap, key.align}, lru.begin());
    while (lru.size() > 1 && (lru.size() > kMaxTexts || textBytes > kMaxTextBytes)) Evict(std::prev(lru.end()));
    return &lru.front();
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
  SDL_Renderer* owner = nullptr;
  Mesh mesh;
  Stats stats;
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

void Painter::ReleaseTextures() { impl_->ReleaseTextures(); }

Painter::Stats Painter::stats() const {
  Stats s = impl_->stats;
  s.cachedTexts = impl_->lru.size();
  s.cachedFonts = impl_->fonts.size();
  return s;
}

void Painter::Paint(SDL_Renderer* r, const eng::DrawList& list, float scale, float offsetX, float offsetY) {
  if (!r || !(scale > 0.0f)) return;
  Impl& m = *impl_;
  if (m.owner != r) {
    m.ReleaseTextures();
    m.owner = r;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  int targetW = 0;
  int targetH = 0;
  if (SDL_GetRendererOutputSize(r, &targetW, &targetH) != 0) targetW = targetH = 16384;
  const float screenH = list.screenH;
  auto toTarget = [&](eng::Vec2 p) { return SDL_FPoint{offsetX + p.x * scale, offsetY + (screenH - p.y) * scale}; };
  Mesh& mesh = m.mesh;
  mesh.Clear();
  auto flush = [&] {
    if (mesh.empty()) return;
    SDL_RenderGeometry(r, nullptr, mesh.vertices().data(), static_cast<int>(mesh.vertices().size()),
                       mesh.indices().data(), static_cast<int>(mesh.indices().size()));
    mesh.Clear();
  };

  for (const eng::DrawItem& d : list.items) {
    switch (d.kind) {
      case eng::DrawItem::Kind::Shape: {
        const float ow = d.color2.a > 0 ? d.outlineWidth * scale : 0.0f;
        if (d.color.a == 0 && ow <= 0.0f) break;
        if (d.shape == eng::Shape::RoundedRect && d.radius * scale < 0.5f && ow <= 0.0f) {
          flush();
          const SDL_FPoint c = toTarget(d.a);
          const float hw = d.w * scale * 0.5f;
          const float hh = d.h * scale * 0.5f;
          FillRectCovered(r, c.x - hw, c.y - hh, c.x + hw, c.y + hh, d.color, targetW, targetH);
        } else if (d.shape == eng::Shape::Ellipse)
          mesh.AddEllipse(toTarget(d.a), d.w * scale, d.h * scale, d.color, d.color2, ow);
        else
          mesh.AddRoundedRect(toTarget(d.a), d.w * scale, d.h * scale, d.radius * scale, d.color, d.color2, ow);
        break;
      }
      case eng::DrawItem::Kind::Line:
        if (d.color.a == 0 && d.color2.a == 0) break;
        mesh.AddLine(toTarget(d.a), toTarget(d.b), d.wa * scale, d.wb * scale, d.color, d.color2, d.roundCaps);
        break;
      case eng::DrawItem::Kind::Text: {
        if (d.text.empty() || d.color.a == 0) break;
        const float pxf = d.size * scale;
        if (!(pxf >= 1.0f)) break;
        const int px = std::min(kMaxPixelSize, static_cast<int>(std::lround(pxf)));
        const int wrap = d.wrapWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(d.wrapWidth * scale))) : 0;
        const TextKeyView key{d.text, px, d.bold, wrap, static_cast<int>(d.align)};
        const TextEntry* e = m.GetText(r, key);
        if (!e || !e->texture) break;
        flush();
        const SDL_FPoint anchor = toTarget(d.a);
        float x = anchor.x;
        if (d.align == eng::Align::Center) x -= e->w * 0.5f;
        if (d.align == eng::Align::Right) x -= static_cast<float>(e->w);
        // Whole pixels keep glyph edges as the rasteriser made them.
        const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(anchor.y)) - e->top, e->w,
                           e->h};
        SDL_SetTextureColorMod(e->texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(e->texture, d.color.a);
        SDL_RenderCopy(r, e->texture, nullptr, &dst);
        break;
      }
    }
  }
  flush();
}

void PaintFrame(SDL_Renderer* r, Painter& painter, const eng::DrawList& list, float scale, float offsetX, float offsetY,
                eng::Color bars) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, bars.a);
  SDL_RenderClear(r);
  const SDL_Rect device{static_cast<int>(std::lround(offsetX)), static_cast<int>(std::lround(offsetY)),
                        static_cast<int>(std::lround(list.screenW * scale)),
                        static_cast<int>(std::lround(list.screenH * scale))};
  SDL_SetRenderDrawColor(r, list.clear.r, list.clear.g, list.clear.b, list.clear.a);
  SDL_RenderFillRect(r, &device);
  SDL_RenderSetClipRect(r, &device);
  painter.Paint(r, list, scale, offsetX, offsetY);
  SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace eng::sdl
