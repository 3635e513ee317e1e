#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/math.h"
#include "frontend/sdl/picture.h"

namespace eng::sdl {

struct PixelLayout;
class WorkPool;
struct FontCalls;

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

// A rendered string is kept as its coverage; each colour it is drawn in
// gets a picture of its own with the colour built in, because tinting a
// texture when copying it is several times slower on the software renderer.
struct Tint {
  eng::Color color;
  eng::Color backdrop;  // opaque: composited over it and copied unblended
  Picture picture;
};

struct TextEntry {
  TextKey key;
  std::vector<std::uint8_t> mask;  // coverage, w x h; empty: nothing to draw (only spaces)
  int w = 0;
  int h = 0;
  int top = 0;              // from the block's vertical middle to its top row
  std::vector<Tint> tints;  // most recently used first
  std::size_t Bytes() const { return mask.size() * (1 + 4 * tints.size()); }
};

// The bundled fonts at the pixel sizes asked for, and the strings rendered
// with them, both bounded (least recently used go first).
class TextCache {
 public:
  // Bounds of the caches: a few hundred distinct strings are on screen at
  // most (digits, labels, panel texts); sizes change only when the window does.
  static constexpr std::size_t kMaxTexts = 512;
  static constexpr std::size_t kMaxTextBytes = 64u << 20;
  // Sizes whose metrics are kept (each a few integers).
  static constexpr std::size_t kMaxFonts = 64;
  static constexpr std::size_t kMaxTints = 8;

  explicit TextCache(eng::Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Drops the fonts and reads the two font files (see Painter::LoadFonts).
  // The strings' textures must have been released first.
  bool LoadFonts(const std::string& regularTtf, const std::string& boldTtf);

  // Destroys every string's textures and forgets the strings.
  void ReleaseTextures();

  // The rendered string, made on first use; null without a font. A hit is
  // counted when `countHit` (the planning pass looks strings up too).
  TextEntry* Get(const TextKeyView& key, bool countHit);

  // Renders those of `keys` not cached yet, side by side on the pool when
  // there are several (a new scene's strings), each helper with faces of its
  // own; the same pixels Get would make. The keys' texts must outlive the call.
  void RenderAhead(const std::vector<TextKeyView>& keys, WorkPool& pool);
  // Strings worth waking the helpers for; fewer are rendered as they are met.
  static constexpr std::size_t kAheadMin = 3;
  // Face sets strings are rendered with at once, one for each thread of the
  // paint helpers' pool at most: a new scene's strings (a board's labels at
  // 2160 x 3840 take 2 ms on one core) would otherwise keep the painting
  // thread waiting. A set opens its faces only when a string comes to it,
  // so sets beyond the cores there are cost nothing.
  static constexpr std::size_t kFaceSets = 8;

  // The string's picture in colour c (over an opaque backdrop, or with
  // backdrop alpha 0 blended), made from its coverage on first use: as
  // pixels when `asPixels` (for a frame painted in bands) and it has no
  // texture, else its texture on renderer r, made now if need be. Null when
  // r could not make one.
  Picture* TintOf(TextEntry& e, eng::Color c, eng::Color backdrop, SDL_Renderer* r, const PixelLayout& layout,
                  std::uint32_t sdlPixelFormat, bool asPixels = false);

  // The same in parts, for tints worked out ahead on other threads: the
  // cached string or null (nothing rendered, nothing counted); whether it has
  // the tint already; its pixels in that tint (e.w * e.h, safe on any thread
  // while the cache is left alone); and the picture made of them (`pixels`
  // from Picture::Alloc, the tint's pixels at Picture::Start, kept as they
  // are when `asPixels`). `trim`: drop strings past the cache's bounds now
  // (not while other entries of the batch are still to be given theirs).
  TextEntry* Find(const TextKeyView& key);
  static bool HasTint(const TextEntry& e, eng::Color c, eng::Color backdrop);
  static void TintPixels(const TextEntry& e, eng::Color c, eng::Color backdrop, const PixelLayout& layout,
                         std::uint32_t* out);
  Picture* AddTint(TextEntry& e, eng::Color c, eng::Color backdrop, SDL_Renderer* r, std::uint32_t sdlPixelFormat,
                   std::unique_ptr<std::uint32_t[]> pixels, bool asPixels, bool trim);
  void Trim();

  std::uint64_t renders() const { return renders_; }
  std::uint64_t hits() const { return hits_; }
  std::size_t entries() const { return lru_.size(); }
  // Sizes met so far (their metrics are kept).
  std::size_t fonts() const { return fonts_.size(); }

 private:
  struct FontKey {
    int px;
    bool bold;
    bool operator==(const FontKey&) const = default;
  };
  struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const { return std::hash<int>()(k.px * 2 + (k.bold ? 1 : 0)); }
  };
  // A font at one size: the weight's face, set to that size by GetFont.
  struct Font {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int height = 0;
    int capHeight = 0;
  };
  // One open face per weight, resized as strings need. Opening a face costs
  // far more than a string (the hinter's analysis, the shaper's plans), and
  // every string is rendered once and kept, so one face serves all sizes.
  struct Face {
    TTF_Font* font = nullptr;
    int px = 0;
  };
  // A face of each weight: regular, bold. A face is used by one thread at a
  // time; set 0 is the painting thread's own.
  using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;  // never null
  struct FaceSet {
    Face faces[2];
    FontBytes bytes[2];  // what each face reads, held while it is open
    bool Open() const;
    void Close();
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKeyView& k) const;
  };
  struct TextKeyEq {
    bool operator()(const TextKeyView& a, const TextKeyView& b) const {
      return a.px == b.px && a.bold == b.bold && a.wrap == b.wrap && a.align == b.align && a.text == b.text;
    }
  };

  static FontBytes ReadFontFile(const std::string& path, std::string& why);
  // Whether the weight's bytes are a usable font, its face opened in set 0
  // (an error line naming `path` and `why` when not, the bytes then dropped).
  bool CheckFont(const std::string& path, bool bold, std::string why);
  // Gives the faces to the next cache of these fonts (or closes them).
  void CloseFonts();
  struct FacePool;
  static FacePool& Pool();
  // Faces an earlier cache left, of fonts equal to these (whose bytes then
  // become the kept ones); none when the fonts differ.
  static std::vector<std::unique_ptr<FaceSet>> TakeFaces(FontBytes& regular, FontBytes& bold);
  static void LeaveFaces(const FontBytes& regular, const FontBytes& bold, std::vector<std::unique_ptr<FaceSet>>& sets);
  // The weight's face of `set` at size px, opened on first use; null
  // without a font.
  TTF_Font* SizedFace(FaceSet& set, int px, bool bold) const;
  static Font Measure(TTF_Font* font);
  const Font* GetFont(int px, bool bold);
  // Renders the string with `font` into a new entry.
  static TextEntry Render(const Font& font, const TextKeyView& key);
  TextEntry* Insert(TextEntry&& e);
  std::list<TextEntry>::iterator Evict(std::list<TextEntry>::iterator it);

  eng::Log& log_;
  const FontCalls* ttf_ = nullptr;  // the font library, opened with the first cache
  bool ttfUp_ = false;
  // The pixel format of rendered strings, held while the cache lives: SDL
  // shares one description per format among its surfaces and frees it with
  // the last, so without this every string made on a helper would make and
  // free it anew, on whichever thread.
  SDL_PixelFormat* stringFormat_ = nullptr;
  FontBytes regularBytes_;
  FontBytes boldBytes_;
  std::vector<std::unique_ptr<FaceSet>> sets_;  // [0]: the painting thread's
  std::unordered_map<FontKey, Font, FontKeyHash> fonts_;
  // Most recently used first. The index keys view the strings in the list.
  std::list<TextEntry> lru_;
  std::unordered_map<TextKeyView, std::list<TextEntry>::iterator, TextKeyHash, TextKeyEq> index_;
  std::size_t bytes_ = 0;
  std::uint64_t renders_ = 0;
  std::uint64_t hits_ = 0;
};

}  // namespace eng::sdl
