/*
 * Turns two sRGB colours and one of the two matrices into a single number for how far apart they
 * look. Each colour is made linear, multiplied by the matrix and coded back to 0..255, then made
 * linear again on its way to Lab, where the pair is compared. Channels stay doubles throughout, so
 * no step rounds to whole bytes. The functions share no state and depend only on their arguments.
 */
#pragma once
// Colour difference as a viewer with red-green colour blindness sees it:
// Machado, Oliveira and Fernandes' (2009) simulation of protanopia and
// deuteranopia at severity 1.0 on linear sRGB, then CIEDE2000 in CIELAB (D65).
#include <algorithm>
#include <array>
#include <cmath>

namespace colour_vision {

struct Rgb {
  double r, g, b;  // 0..255, sRGB
};
struct Lab {
  double L, a, b;
};

using Matrix = std::array<std::array<double, 3>, 3>;
// Rows give the output red, green and blue, columns the input. Each row sums to 1 within rounding,
// so greys pass through practically unchanged.
inline constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
inline constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

inline double ToLinear(double v8) {
  const double v = v8 / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double ToGamma(double v) {
  // The matrices can leave the range: pure green under kProtanopia gives a linear red of 1.052583,
  // pure red a blue of -0.003882.
  v = std::clamp(v, 0.0, 1.0);
  return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

inline Rgb Simulate(const Rgb& c, const Matrix& m) {
  const double l[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  double o[3];
  for (int k = 0; k < 3; ++k) o[k] = m[k][0] * l[0] + m[k][1] * l[1] + m[k][2] * l[2];
  return {ToGamma(o[0]), ToGamma(o[1]), ToGamma(o[2])};
}

inline Lab ToLab(const Rgb& c) {
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.0;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // The straight part takes over near black; both branches give 6/29 at the joint, and t = 0 gives
  // 16/116, so black lands on L = 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), kL = kC = kH = 1.
inline double DeltaE2000(const Lab& p, const Lab& q) {
  constexpr double kPi = 3.14159265358979323846;
  auto deg = [](double rad) { return rad * 180.0 / kPi; };
  auto rad = [](double d) { return d * kPi / 180.0; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cm = (c1 + c2) / 2.0;
  const double cm7 = std::pow(cm, 7.0);
  // Stretches a for dull colours: g is 0.5 at zero chroma and falls towards 0 as chroma grows.
  const double g = 0.5 * (1.0 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [&](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L;
  const double dC = c2p - c1p;
  double dh = 0.0;
  if (c1p * c2p != 0.0) {
    dh = h2 - h1;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
  const double Lm = (p.L + q.L) / 2.0;
  const double Cm = (c1p + c2p) / 2.0;
  // A grey has hue 0 here, so the plain sum is the other colour's hue. Otherwise the mean also
  // goes the short way: 350 and 10 give 0, not 180.
  double hm = h1 + h2;
  if (c1p * c2p != 0.0) {
    if (std::fabs(h1 - h2) <= 180.0)
      hm = (h1 + h2) / 2.0;
    else
      hm = (h1 + h2 < 360.0) ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hm - 30.0)) + 0.24 * std::cos(rad(2.0 * hm)) +
                   0.32 * std::cos(rad(3.0 * hm + 6.0)) - 0.20 * std::cos(rad(4.0 * hm - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hm - 275.0) / 25.0, 2.0));
  const double Cm7 = std::pow(Cm, 7.0);
  const double rc = 2.0 * std::sqrt(Cm7 / (Cm7 + std::pow(25.0, 7.0)));
  const double sl = 1.0 + 0.015 * (Lm - 50.0) * (Lm - 50.0) / std::sqrt(20.0 + (Lm - 50.0) * (Lm - 50.0));
  const double sc = 1.0 + 0.045 * Cm;
  const double sh = 1.0 + 0.015 * Cm * t;
  // Couples the chroma and hue differences for mean hues near 275 degrees and fades to nearly
  // nothing elsewhere.
  const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
  return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) + rt * (dC / sc) * (dH / sh));
}

inline double SeenDistance(const Rgb& x, const Rgb& y, const Matrix& m) {
  return DeltaE2000(ToLab(Simulate(x, m)), ToLab(Simulate(y, m)));
}

}  // namespace colour_vision
