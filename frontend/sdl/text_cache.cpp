#include "frontend/sdl/text_cache.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "frontend/posix/read_file.h"
#include "frontend/sdl/lazy_libs.h"
#include "frontend/sdl/paint_bands.h"
#include "frontend/sdl/shape_cache.h"
#include "frontend/sdl/work_pool.h"

namespace eng::sdl {

std::size_t TextCache::TextKeyHash::operator()(const TextKeyView& k) const {
  std::size_t h = std::hash<std::string_view>()(k.text);
  const std::size_t rest = static_cast<std::size_t>(k.px) * 1000003u ^ static_cast<std::size_t>(k.wrap) * 8191u ^
                           static_cast<std::size_t>(k.align) * 4u ^ (k.bold ? 1u : 0u);
  return h ^ (rest + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

namespace {

// The font library keeps its open faces in lists of its own: faces are
// opened and closed by one thread at a time, whichever cache asks. Strings
// are rendered without it, each face by one thread at a time.
std::mutex& FontLibraryLock() {
  static std::mutex m;
  return m;
}

// The font library's calls: only faces it opened reach these, so it is open.
const FontCalls& Ttf() { return *Fonts(); }

TTF_Font* OpenFace(const std::vector<unsigned char>& bytes, int px) {
  std::lock_guard<std::mutex> l(FontLibraryLock());
  TTF_Font* f = Ttf().OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, px);
  if (f) Ttf().SetFontHinting(f, TTF_HINTING_LIGHT);
  return f;
}

void CloseFace(TTF_Font* f) {
  if (!f) return;
  std::lock_guard<std::mutex> l(FontLibraryLock());
  Ttf().CloseFont(f);
}

}  // namespace

// Faces a cache leaves behind, for the next cache of the same font files:
// opening a face and making its first strings at each size (the hinter's
// analysis of the font, the shaper's plans) is a good part of a new
// painter's first frame. Never destroyed: its faces stay open to the end.
struct TextCache::FacePool {
  std::mutex m;
  FontBytes regular;  // the fonts the kept faces are of
  FontBytes bold;
  std::vector<std::unique_ptr<FaceSet>> sets;
  bool holdsLibrary = false;  // the font library kept up for the kept faces
};

TextCache::FacePool& TextCache::Pool() {
  static FacePool* pool = new FacePool;
  return *pool;
}

bool TextCache::FaceSet::Open() const { return faces[0].font || faces[1].font; }

void TextCache::FaceSet::Close() {
  for (Face& f : faces) {
    CloseFace(f.font);
    f = Face{};
  }
  for (FontBytes& b : bytes) b.reset();
}

std::vector<std::unique_ptr<TextCache::FaceSet>> TextCache::TakeFaces(FontBytes& regular, FontBytes& bold) {
  FacePool& pool = Pool();
  std::lock_guard<std::mutex> l(pool.m);
  if (pool.sets.empty() || !(*pool.regular == *regular) || !(*pool.bold == *bold)) return {};
  // The same fonts: the kept faces serve, each holding the bytes it reads.
  regular = pool.regular;
  bold = pool.bold;
  return std::move(pool.sets);
}

void TextCache::LeaveFaces(const FontBytes& regular, const FontBytes& bold,
                           std::vector<std::unique_ptr<FaceSet>>& sets) {
  if (std::none_of(sets.begin(), sets.end(), [](const auto& set) { return set->Open(); })) return;
  FacePool& pool = Pool();
  std::lock_guard<std::mutex> l(pool.m);
  if (!pool.sets.empty() && (!(*pool.regular == *regular) || !(*pool.bold == *bold))) {
    // Other fonts: only the last ones are kept.
    for (auto& set : pool.sets) set->Close();
    pool.sets.clear();
  }
  if (pool.sets.empty()) {
    pool.regular = regular;
    pool.bold = bold;
  }
  for (auto& set : sets) {
    if (set->Open() && pool.sets.size() < kFaceSets)
      pool.sets.push_back(std::move(set));
    else
      set->Close();
  }
  if (!pool.sets.empty() && !pool.holdsLibrary) {
    std::lock_guard<std::mutex> lib(FontLibraryLock());
    pool.holdsLibrary = Ttf().Init() == 0;
  }
}

TextCache::TextCache(eng::Log& log)
    : log_(log), regularBytes_(std::make_shared<const std::vector<unsigned char>>()), boldBytes_(regularBytes_) {
  std::lock_guard<std::mutex> l(FontLibraryLock());
  std::string why;
  ttf_ = Fonts(&why);
  ttfUp_ = ttf_ && ttf_->Init() == 0;
  if (!ttf_) log_.Error("cannot open the font library: " + why);
  stringFormat_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  sets_.push_back(std::make_unique<FaceSet>());
}

TextCache::~TextCache() {
  ReleaseTextures();
  CloseFonts();
  if (stringFormat_) SDL_FreeFormat(stringFormat_);
  std::lock_guard<std::mutex> l(FontLibraryLock());
  if (ttfUp_) ttf_->Quit();
}

void TextCache::ReleaseTextures() {
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void TextCache::CloseFonts() {
  // The faces go to the next cache of these fonts, or are closed.
  if (ttfUp_) LeaveFaces(regularBytes_, boldBytes_, sets_);
  sets_.clear();
  sets_.push_back(std::make_unique<FaceSet>());
  fonts_.clear();
}

bool TextCache::LoadFonts(const std::string& regularTtf, const std::string& boldTtf) {
  CloseFonts();
  std::string whyRegular, whyBold;
  FontBytes regular = ReadFontFile(regularTtf, whyRegular);
  FontBytes bold = boldTtf == regularTtf ? regular : ReadFontFile(boldTtf, whyBold);
  if (ttfUp_) {
    std::vector<std::unique_ptr<FaceSet>> kept = TakeFaces(regular, bold);
    if (!kept.empty()) sets_ = std::move(kept);
  }
  regularBytes_ = regular;
  boldBytes_ = bold;
  const bool okRegular = CheckFont(regularTtf, false, whyRegular);
  const bool okBold = boldTtf == regularTtf ? okRegular : CheckFont(boldTtf, true, whyBold);
  if (boldTtf == regularTtf) boldBytes_ = regularBytes_;
  return okRegular && okBold;
}

TextCache::FontBytes TextCache::ReadFontFile(const std::string& path, std::string& why) {
  // One read at the file's size (a byte-wise stream read took ten times as long).
  const eng::FileRead file = eng::ReadRegularFile(path, std::numeric_limits<std::size_t>::max());
  why = !file.ok ? "cannot open the file" : "the file is empty";
  if (!file.ok) return std::make_shared<const std::vector<unsigned char>>();
  return std::make_shared<const std::vector<unsigned char>>(file.text.begin(), file.text.end());
}

bool TextCache::CheckFont(const std::string& path, bool bold, std::string why) {
  FontBytes& bytes = bold ? boldBytes_ : regularBytes_;
  Face& face = sets_[0]->faces[bold ? 1 : 0];
  // A face kept from an earlier cache is of these very fonts.
  if (!bytes->empty() && face.font) return true;
  if (!bytes->empty()) {
    // Make sure it is a font before relying on it.
    constexpr int kFirstPx = 16;
    TTF_Font* probe = ttfUp_ ? OpenFace(*bytes, kFirstPx) : nullptr;
    if (probe) {
      // The face it opened is the one strings of this weight are made with.
      face = Face{probe, kFirstPx};
      sets_[0]->bytes[bold ? 1 : 0] = bytes;
      return true;
    }
    why = ttfUp_ ? std::string("not a usable font (") + SDL_GetError() + ")" : "the font library did not start";
    bytes = std::make_shared<const std::vector<unsigned char>>();
  }
  log_.Error("cannot load the font " + path + ": " + why);
  return false;
}

TTF_Font* TextCache::SizedFace(FaceSet& set, int px, bool bold) const {
  Face& face = set.faces[bold ? 1 : 0];
  if (!face.font) {
    const FontBytes* bytes = bold ? &boldBytes_ : &regularBytes_;
    if ((*bytes)->empty()) bytes = bold ? &regularBytes_ : &boldBytes_;
    if ((*bytes)->empty() || !ttfUp_) return nullptr;
    face.font = OpenFace(**bytes, px);
    if (!face.font) return nullptr;
    face.px = px;
    set.bytes[bold ? 1 : 0] = *bytes;  // read by the face as long as it is open
  }
  if (face.px != px) {
    if (Ttf().SetFontSize(face.font, px) != 0) return nullptr;
    face.px = px;
  }
  return face.font;
}

TextCache::Font TextCache::Measure(TTF_Font* f) {
  Font font;
  font.font = f;
  font.ascent = Ttf().FontAscent(f);
  font.height = Ttf().FontHeight(f);
  int minx, maxx, miny, maxy, advance;
  font.capHeight = Ttf().GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 ? maxy : font.ascent * 3 / 4;
  return font;
}

const TextCache::Font* TextCache::GetFont(int px, bool bold) {
  TTF_Font* f = SizedFace(*sets_[0], px, bold);
  if (!f) return nullptr;
  const FontKey key{px, bold};
  if (auto it = fonts_.find(key); it != fonts_.end()) return &it->second;
  if (fonts_.size() >= kMaxFonts) fonts_.clear();  // a window resized many times: measured again as met
  return &fonts_.emplace(key, Measure(f)).first->second;
}

std::list<TextEntry>::iterator TextCache::Evict(std::list<TextEntry>::iterator it) {
  bytes_ -= it->Bytes();
  index_.erase(TextKeyView{it->key.text, it->key.px, it->key.bold, it->key.wrap, it->key.align});
  return lru_.erase(it);
}

void TextCache::Trim() {
  while (lru_.size() > 1 && (lru_.size() > kMaxTexts || bytes_ > kMaxTextBytes)) Evict(std::prev(lru_.end()));
}

TextEntry TextCache::Render(const Font& font, const TextKeyView& key) {
  // Strings that cannot be cached as keys (embedded NUL) are cut there, as
  // the font library would.
  const std::string text(key.text.substr(0, key.text.find('\0')));
  const bool multiline = key.wrap > 0 || text.find('\n') != std::string::npos;
  static const SDL_Color kWhite{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (multiline) {
    Ttf().SetFontWrappedAlign(font.font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                         : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    s = Ttf().RenderUTF8_Blended_Wrapped(font.font, text.c_str(), kWhite, static_cast<Uint32>(key.wrap));
  } else {
    s = Ttf().RenderUTF8_Blended(font.font, text.c_str(), kWhite);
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
        for (int x = 0; x < e.w; ++x) e.mask[static_cast<std::size_t>(y) * e.w + x] = static_cast<Uint8>(row[x] >> 24);
      }
      SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
  }
  // Centre the capitals of the first line's worth on the anchor: a block of
  // one line puts the middle of "H" at the middle; taller blocks shift the
  // same way.
  e.top = e.h / 2 + (font.ascent - font.capHeight / 2) - font.height / 2;
  return e;
}

TextEntry* TextCache::Insert(TextEntry&& e) {
  bytes_ += e.Bytes();
  lru_.push_front(std::move(e));
  const TextKey& k = lru_.front().key;
  index_.emplace(TextKeyView{k.text, k.px, k.bold, k.wrap, k.align}, lru_.begin());
  return &lru_.front();
}

TextEntry* TextCache::Get(const TextKeyView& key, bool countHit) {
  if (auto it = index_.find(key); it != index_.end()) {
    if (countHit) ++hits_;
    lru_.splice(lru_.begin(), lru_, it->second);
    return &*it->second;
  }
  const Font* font = GetFont(key.px, key.bold);
  if (!font) return nullptr;
  ++renders_;
  TextEntry* e = Insert(Render(*font, key));
  Trim();
  return e;
}

void TextCache::RenderAhead(const std::vector<TextKeyView>& keys, WorkPool& pool) {
  std::vector<const TextKeyView*> todo;
  {
    std::unordered_map<TextKeyView, bool, TextKeyHash, TextKeyEq> seen;
    for (const TextKeyView& k : keys)
      if (!index_.count(k) && seen.emplace(k, true).second) todo.push_back(&k);
  }
  if (todo.size() < kAheadMin) return;
  // Strings of one size after another: a face keeps its glyphs until resized.
  std::sort(todo.begin(), todo.end(), [](const TextKeyView* a, const TextKeyView* b) {
    return a->bold != b->bold ? a->bold < b->bold : a->px < b->px;
  });
  while (sets_.size() < std::min(kFaceSets, todo.size())) sets_.push_back(std::make_unique<FaceSet>());
  std::vector<TextEntry> made(todo.size());
  std::vector<std::uint8_t> ok(todo.size(), 0);
  std::atomic<std::size_t> next{0};
  // One task per face set, each taking strings until none are left.
  const std::size_t tasks = std::min(sets_.size(), todo.size());
  pool.Run(
      tasks,
      [&](std::size_t k) {
        FaceSet& set = *sets_[k];
        FontKey measured{0, false};
        Font font;
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < todo.size();) {
          const TextKeyView& key = *todo[i];
          TTF_Font* f = SizedFace(set, key.px, key.bold);
          if (!f) continue;
          const FontKey size{key.px, key.bold};
          if (!(measured == size)) {
            font = Measure(f);
            measured = size;
          }
          made[i] = Render(font, key);
          ok[i] = 1;
        }
      },
      true);
  for (std::size_t i = 0; i < todo.size(); ++i) {
    if (!ok[i]) continue;
    ++renders_;
    Insert(std::move(made[i]));
  }
  Trim();
}

TextEntry* TextCache::Find(const TextKeyView& key) {
  const auto it = index_.find(key);
  return it != index_.end() ? &*it->second : nullptr;
}

bool TextCache::HasTint(const TextEntry& e, eng::Color c, eng::Color backdrop) {
  for (const Tint& t : e.tints)
    if (t.color == c && t.backdrop == backdrop) return true;
  return false;
}

void TextCache::TintPixels(const TextEntry& e, eng::Color c, eng::Color backdrop, const PixelLayout& layout,
                           std::uint32_t* out) {
  const bool opaque = backdrop.a == 255;
  // A pixel's colour depends on its coverage alone: one packed pixel for
  // each of the 256 coverages, looked up.
  std::uint32_t byCoverage[256];
  for (unsigned m = 0; m < 256; ++m) {
    const auto a = static_cast<std::uint8_t>((m * c.a + 127u) / 255u);
    const eng::Color p{c.r, c.g, c.b, a};
    byCoverage[m] = opaque ? layout.Pack(Over(p, backdrop)) : a == 0 ? 0u : layout.Pack(p);
  }
  for (std::size_t k = 0; k < e.mask.size(); ++k) out[k] = byCoverage[e.mask[k]];
}

Picture* TextCache::AddTint(TextEntry& e, eng::Color c, eng::Color backdrop, SDL_Renderer* r,
                            std::uint32_t sdlPixelFormat, std::unique_ptr<std::uint32_t[]> pixels, bool asPixels,
                            bool trim) {
  Picture p = Picture::Make(r, sdlPixelFormat, e.w, e.h, backdrop.a == 255, std::move(pixels), asPixels);
  if (p.empty()) return nullptr;
  bytes_ -= e.Bytes();
  if (e.tints.size() >= kMaxTints) e.tints.pop_back();
  e.tints.insert(e.tints.begin(), Tint{c, backdrop, std::move(p)});
  bytes_ += e.Bytes();
  Picture* made = &e.tints.front().picture;
  if (trim) Trim();
  return made;
}

Picture* TextCache::TintOf(TextEntry& e, eng::Color c, eng::Color backdrop, SDL_Renderer* r, const PixelLayout& layout,
                           std::uint32_t sdlPixelFormat, bool asPixels) {
  for (std::size_t k = 0; k < e.tints.size(); ++k)
    if (e.tints[k].color == c && e.tints[k].backdrop == backdrop) {
      std::rotate(e.tints.begin(), e.tints.begin() + static_cast<std::ptrdiff_t>(k),
                  e.tints.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      Picture& p = e.tints.front().picture;
      if (asPixels && p.pixels()) return &p;
      return p.Texture(r) ? &p : nullptr;
    }
  if (e.mask.empty()) return nullptr;
  const bool opaque = backdrop.a == 255;
  std::unique_ptr<std::uint32_t[]> pixels = Picture::Alloc(e.w, e.h, opaque);
  TintPixels(e, c, backdrop, layout, Picture::Start(pixels, opaque));
  return AddTint(e, c, backdrop, r, sdlPixelFormat, std::move(pixels), asPixels, true);
}

}  // namespace eng::sdl
