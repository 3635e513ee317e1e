// The hues of "colour each trail" stay apart for everyone: at least 8, and
// at least 15 CIEDE2000 apart in every pair as seen with protanopia and with
// deuteranopia (Machado's simulation, severity 1.0) as well as with full
// colour vision.
#include <gtest/gtest.h>

#include <string>

#include "board/trail_hues.h"
#include "tests/play/colour_vision.h"

namespace {

using namespace colour_vision;

Rgb Of(eng::Color c) { return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)}; }

TEST(TrailPalette, KnownDistancesComputeAsPublished) {
  // Sharma, Wu and Dalal's test pairs 1 and 17.
  EXPECT_NEAR(DeltaE2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
  // Grey stays grey for both simulations; pure red and green meet for a deuteranope.
  const Rgb grey{128, 128, 128};
  EXPECT_LT(DeltaE2000(ToLab(Simulate(grey, kDeuteranopia)), ToLab(grey)), 0.5);
  EXPECT_LT(SeenDistance({200, 40, 40}, {110, 110, 40}, kDeuteranopia),
            DeltaE2000(ToLab({200, 40, 40}), ToLab({110, 110, 40})));
}

TEST(TrailPalette, EveryPairStaysApartForRedGreenBlindness) {
  ASSERT_GE(kTrailHues.size(), 8u);
  struct Sight {
    const char* name;
    const Matrix* m;
  };
  const Sight sights[] = {{"protanopia", &kProtanopia}, {"deuteranopia", &kDeuteranopia}, {"full", nullptr}};
  for (const Sight& s : sights)
    for (std::size_t a = 0; a < kTrailHues.size(); ++a)
      for (std::size_t b = a + 1; b < kTrailHues.size(); ++b) {
        const Rgb x = Of(kTrailHues[a]);
        const Rgb y = Of(kTrailHues[b]);
        const double d = s.m ? SeenDistance(x, y, *s.m) : DeltaE2000(ToLab(x), ToLab(y));
        EXPECT_GE(d, 15.0) << s.name << ": hues " << a << " and " << b;
      }
}

}  // namespace
