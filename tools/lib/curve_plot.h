/*
 * Turns one record per level into a picture of four stacked panels and saves it. WriteCurvePng
 * splits the records into value series, and for each a Panel maps level index and value to pixels
 * while DrawFrame and DrawSeries paint through a Canvas, which owns the surface and the fonts.
 * Later drawing covers earlier drawing, so the background comes first, then a panel's frame, then
 * its data. All series of a plot share one level count, which keeps the panels aligned from top to
 * bottom.
 */
#pragma once
// Draws the level curve as a PNG: targets per level, digits per level and
// the first-pass rate of the validator's builds, one panel each, on a
// software surface with the game's bundled font.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace levelpack {

// The position in the vector, not a field, decides where a level lands on the horizontal axis, so
// the records must come in level order.
struct CurvePoint {
  int targets = 0;
  int digits = 0;
  int longest = 0;
  double firstPass = 1.0;  // 0..1
};

namespace plot_detail {

struct Rgb {
  Uint8 r, g, b;
};

inline constexpr Rgb kBack{22, 27, 41};
inline constexpr Rgb kPanel{30, 37, 56};
inline constexpr Rgb kGridLine{52, 62, 90};
inline constexpr Rgb kText{220, 226, 240};
inline constexpr Rgb kDim{140, 150, 175};
inline constexpr Rgb kTargets{120, 200, 255};
inline constexpr Rgb kDigits{255, 190, 90};
inline constexpr Rgb kLongest{190, 150, 255};
inline constexpr Rgb kRate{120, 230, 140};
// Marks limits: the budget line, the label limit, the 99.9 % line and the levels below it.
inline constexpr Rgb kLimit{255, 90, 80};

// Owns its surface and fonts and frees them in the destructor. Copying is deleted because two
// copies would free the same handles.
class Canvas {
 public:
  Canvas(int w, int h, const std::string& fontPath) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL_ttf is started only when nobody has done so yet, and ownTtf_ records it so that the
    // destructor does not shut it down under another user.
    if (TTF_WasInit() == 0 && TTF_Init() == 0) ownTtf_ = true;
    font_ = TTF_OpenFont(fontPath.c_str(), 18);
    bigFont_ = TTF_OpenFont(fontPath.c_str(), 26);
  }
  ~Canvas() {
    // Fonts must be closed before TTF_Quit, which ends the library they depend on.
    if (font_) TTF_CloseFont(font_);
    if (bigFont_) TTF_CloseFont(bigFont_);
    if (ownTtf_) TTF_Quit();
    if (surface_) SDL_FreeSurface(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool ok() const { return surface_ != nullptr; }
  SDL_Surface* surface() { return surface_; }

  // SDL clips the rectangle to the surface, so marks that overlap the border need no check by the
  // callers.
  void Fill(int x, int y, int w, int h, Rgb c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface_, &r, SDL_MapRGB(surface_->format, c.r, c.g, c.b));
  }
  void Dot(int x, int y, int size, Rgb c) { Fill(x - size / 2, y - size / 2, size, size, c); }
  // A line `width` pixels thick (square pen), Bresenham's steps.
  void Line(int x0, int y0, int x1, int y1, Rgb c, int width = 1) {
    // dy is kept negative, so err holds the balance between the two axes and one step can move
    // along both. From (0,0) to (4,2) the pen visits (0,0), (1,1), (2,1), (3,2) and (4,2).
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Fill(x0 - width / 2, y0 - width / 2, width, width, c);
      // Tested after the pen has drawn, so the end point is included and a line of zero length
      // still leaves a mark.
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // Text with its left edge (align 0), centre (1) or right edge (2) at x.
  void Text(const std::string& s, int x, int y, Rgb c, int align = 0, bool big = false) {
    TTF_Font* f = big ? bigFont_ : font_;
    if (!f || s.empty()) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!t) return;
    SDL_Rect dst{x - (align == 1 ? t->w / 2 : align == 2 ? t->w : 0), y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, surface_, &dst);
    SDL_FreeSurface(t);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  TTF_Font* font_ = nullptr;
  TTF_Font* bigFont_ = nullptr;
  bool ownTtf_ = false;
};

// Mean over a window of levels centred on each level: the trend under the
// level-to-level variety.
inline std::vector<double> Smooth(const std::vector<double>& v, int half) {
  std::vector<double> out(v.size());
  for (std::size_t k = 0; k < v.size(); ++k) {
    // Compared before subtracting, since the unsigned index would wrap below zero.
    const std::size_t a = k >= static_cast<std::size_t>(half) ? k - static_cast<std::size_t>(half) : 0;
    const std::size_t b = std::min(v.size() - 1, k + static_cast<std::size_t>(half));
    double sum = 0.0;
    for (std::size_t m = a; m <= b; ++m) sum += v[m];
    out[k] = sum / static_cast<double>(b - a + 1);
  }
  return out;
}

// A rectangle on the canvas together with the value range lo..hi it shows; hi must be above lo,
// because Y divides by the difference.
struct Panel {
  int x, y, w, h;
  double lo, hi;
  // The first level sits on the left edge and the last on the rightmost pixel, x + w - 1. With x
  // 90, w 1470 and 1001 levels, index 500 gives 734.5, rounded to 735, so 825. The max avoids
  // dividing by zero for a single level.
  int X(std::size_t level, std::size_t count) const {
    return x +
           static_cast<int>(std::lround(static_cast<double>(level) * (w - 1) / std::max<std::size_t>(1, count - 1)));
  }
  // Screen y grows downwards, so the value is taken off the bottom edge. Values outside the range
  // are drawn on the nearest edge: in the rate panel (y 940, h 190, from 0.99) a rate of 0.95
  // lands on 1129, the bottom row.
  int Y(double v) const {
    const double t = (std::clamp(v, lo, hi) - lo) / (hi - lo);
    return y + h - 1 - static_cast<int>(std::lround(t * (h - 1)));
  }
};

// Fills the whole panel, so it must run before the series are drawn. The ticks are in the panel's
// own values; the unit "%" changes the label alone, so 0.998 reads "99.8%".
inline void DrawFrame(Canvas& c, const Panel& p, const std::string& title, const std::vector<double>& ticks,
                      const std::string& unit, std::size_t count) {
  c.Fill(p.x, p.y, p.w, p.h, kPanel);
  for (double t : ticks) {
    const int y = p.Y(t);
    c.Line(p.x, y, p.x + p.w - 1, y, kGridLine);
    char buf[32];
    if (unit == "%")
      std::snprintf(buf, sizeof buf, "%.1f%%", t * 100.0);
    else
      std::snprintf(buf, sizeof buf, "%g", t);
    c.Text(buf, p.x - 10, y - 11, kDim, 2);
  }
  for (std::size_t lv = 0; lv < count; lv += 100) {
    const int x = p.X(lv, count);
    c.Line(x, p.y, x, p.y + p.h - 1, kGridLine);
  }
  c.Text(title, p.x, p.y - 30, kText);
}

// The line form joins neighbours from the second value on, so a single level draws nothing; width
// has no effect on dots.
inline void DrawSeries(Canvas& c, const Panel& p, const std::vector<double>& v, Rgb color, bool dots, int width) {
  const std::size_t n = v.size();
  if (dots) {
    for (std::size_t k = 0; k < n; ++k) c.Dot(p.X(k, n), p.Y(v[k]), 3, color);
  } else {
    for (std::size_t k = 1; k < n; ++k) c.Line(p.X(k - 1, n), p.Y(v[k - 1]), p.X(k, n), p.Y(v[k]), color, width);
  }
}

// pct is the share of b. kPanel with 55 % of kTargets gives 79, 126, 165 after integer division, a
// muted tone for the dots that lets the full-colour mean stand out.
inline Rgb Mix(Rgb a, Rgb b, int pct) {
  return Rgb{static_cast<Uint8>((a.r * (100 - pct) + b.r * pct) / 100),
             static_cast<Uint8>((a.g * (100 - pct) + b.g * pct) / 100),
             static_cast<Uint8>((a.b * (100 - pct) + b.b * pct) / 100)};
}

}  // namespace plot_detail

// Writes the plot; false (with the reason) when the surface, the font or the
// file cannot be made.
inline bool WriteCurvePng(const std::string& path, const std::vector<CurvePoint>& levels, int buildsPerLevel,
                          int digitBudget, int labelLimit, const std::string& fontPath, std::string* error) {
  using namespace plot_detail;
  constexpr int W = 1600;
  constexpr int H = 1210;
  Canvas c(W, H, fontPath);
  if (!c.ok()) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const std::size_t n = levels.size();
  c.Fill(0, 0, W, H, kBack);
  c.Text("Number Trail: the level curve", 90, 18, kText, 0, true);
  c.Text(std::to_string(n) + " levels; dots: single levels, lines: mean over 21 levels; first-pass rate over " +
             std::to_string(buildsPerLevel) + " builds per level",
         90, 54, kDim);

  std::vector<double> targets(n), digits(n), longest(n), rate(n);
  for (std::size_t k = 0; k < n; ++k) {
    targets[k] = levels[k].targets;
    digits[k] = levels[k].digits;
    longest[k] = levels[k].longest;
    rate[k] = levels[k].firstPass;
  }

  const int left = 90;
  const int pw = W - left - 40;
  // The range ends at 17 so that a level with 16 targets stays clear of the top edge.
  const Panel pt{left, 130, pw, 250, 0.0, 17.0};
  DrawFrame(c, pt, "Targets per level (at most 16: the labels)", {0, 4, 8, 12, 16}, "", n);
  DrawSeries(c, pt, targets, Mix(kPanel, kTargets, 55), true, 1);
  // A half width of 10 makes the 21-level mean named in the subtitle; change both together.
  DrawSeries(c, pt, Smooth(targets, 10), kTargets, false, 3);

  const Panel pd{left, 440, pw, 250, 0.0, 100.0};
  DrawFrame(c, pd, "Digits per level (all targets together; the grid has 110 cells)", {0, 20, 40, 60, 80, 100}, "", n);
  c.Line(pd.x, pd.Y(digitBudget), pd.x + pd.w - 1, pd.Y(digitBudget), Mix(kPanel, kLimit, 60));
  c.Text("budget " + std::to_string(digitBudget), pd.x + pd.w - 8, pd.Y(digitBudget) - 24, kLimit, 2);
  DrawSeries(c, pd, digits, Mix(kPanel, kDigits, 55), true, 1);
  DrawSeries(c, pd, Smooth(digits, 10), kDigits, false, 3);

  const Panel pl{left, 750, pw, 130, 0.0, 10.0};
  DrawFrame(c, pl, "Longest target of the level (digits; a label holds " + std::to_string(labelLimit) + ")",
            {0, 3, 6, 9}, "", n);
  c.Line(pl.x, pl.Y(labelLimit), pl.x + pl.w - 1, pl.Y(labelLimit), Mix(kPanel, kLimit, 60));
  DrawSeries(c, pl, longest, kLongest, true, 1);

  // Covers just the top percent, since on a full scale the gap between 0.999 and 1 would be too
  // small to see.
  const Panel pr{left, 940, pw, 190, 0.99, 1.0};
  DrawFrame(c, pr, "First-pass rate (every target placed without a retry); the red line: 99.9 %",
            {0.99, 0.992, 0.994, 0.996, 0.998, 1.0}, "%", n);
  c.Line(pr.x, pr.Y(0.999), pr.x + pr.w - 1, pr.Y(0.999), kLimit);
  // A rate of exactly 0.999 keeps the normal colour, since the test is strict.
  for (std::size_t k = 0; k < n; ++k) c.Dot(pr.X(k, n), pr.Y(rate[k]), 4, rate[k] < 0.999 ? kLimit : kRate);

  // Uses the same step as the grid lines in DrawFrame, with 1-based numbers: the line at index 100
  // is labelled 101.
  for (std::size_t lv = 0; lv < n; lv += 100) c.Text(std::to_string(lv + 1), pr.X(lv, n), pr.y + pr.h + 8, kDim, 1);
  c.Text("level", pr.x + pr.w, pr.y + pr.h + 34, kDim, 2);

  if (IMG_SavePNG(c.surface(), path.c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace levelpack
