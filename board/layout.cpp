// Label rows, the band behind them and the labels themselves. Single
// precision throughout, one operation per rounding (see common_rq.cpp).
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "common/common.h"
#include "engine/world.h"

namespace {
// Positions the rows of target labels, stretches a band behind them and creates the labels.
// LayoutLabelRows works in screen pixels but returns world positions, plus the scales and the y
// from which the grid may start. The board build can run it twice with different widths; only the
// last rows and scales go on to the band and the labels.
constexpr int kLabelRows = 4;
constexpr int kLabelCols = 4;
}  // namespace

std::vector<std::vector<eng::Vec2>> GameScene::LayoutLabelRows(float& gridTopYOut, float& scaleX, float& scaleY,
                                                               float rowWidth) {
  eng::World& w = world();
  const eng::Camera& cam = w.camera();
  const float W = static_cast<float>(w.screen().width);

  std::vector<std::vector<eng::Vec2>> rows;
  if (pArrPrefab.size() < static_cast<std::size_t>(kLabelCols)) return rows;  // the layout always gives four

  // PlaceLabelBackground repeats this sum; the two must agree or the band stops matching the row
  // height.
  const float hh = pArrPrefab[0].spriteHeight + 2.0f;
  float sumW = 0.0f;
  for (const eng::Template& t : pArrPrefab) sumW = sumW + t.spriteWidth;
  // Height follows the same ratio as width, so labels keep their proportions: sumW 400, rowWidth
  // 200 and hh 52 give rowH 26 and both scales 0.5.
  const float rowH = hh * rowWidth / sumW;
  const float left = (W - rowWidth) * 0.5f;
  const float top = Common::GetTopYExtraInGame(32.0f);
  scaleY = rowH / hh;
  scaleX = rowWidth / sumW;

  const float halfRow = rowH * 0.5f;
  float y = top - halfRow;
  const float indent = left * 0.02f;
  rows.reserve(kLabelRows);
  for (int r = 0; r < kLabelRows; ++r) {
    std::vector<eng::Vec2> row;
    row.reserve(kLabelCols);
    float x = left + indent;
    for (int k = 0; k < kLabelCols; ++k) {
      const float scaled = scaleX * pArrPrefab[static_cast<std::size_t>(k)].spriteWidth;
      const float half = scaled * 0.5f;
      x = x + half;
      row.push_back(cam.ScreenToWorld({x, y}));
      x = x + half;
    }
    rows.push_back(std::move(row));
    y = y - rowH;
  }
  // By now y is the centre of one row past the last, which leaves a gap of one row: top 1000 and
  // rowH 50 give centres 975 to 825, then y 775 and a grid top of 750.
  gridTopYOut = y - halfRow;
  return rows;
}

void GameScene::PlaceLabelBackground(const std::vector<std::vector<eng::Vec2>>& rows, float scaleY) {
  if (rows.empty() || rows.front().empty() || rows.back().empty() || pArrPrefab.empty()) return;
  eng::World& w = world();
  const eng::Camera& cam = w.camera();
  const float W = static_cast<float>(w.screen().width);

  const float yA = cam.WorldToScreen(rows.front().front()).y;
  const float yB = cam.WorldToScreen(rows.back().front()).y;
  const float halfSpan = (yB - yA) * 0.5f;
  const eng::Vec2 centre = cam.ScreenToWorld({W * 0.5f, yA + halfSpan});
  eng::Object* band = w.Instantiate(bgSearchingPrefab, centre);
  if (!band) return;

  const float bgW = bgSearchingPrefab.spriteWidth;
  const float bgH = bgSearchingPrefab.spriteHeight;
  // The extra 0.4 is a fifth of a row of margin above and below.
  const float rowsHigh = static_cast<float>(rows.size()) + 0.4f;
  const float hh = pArrPrefab[0].spriteHeight + 2.0f;
  band->localScale = {W / bgW, rowsHigh * scaleY * hh / bgH};
  labelBackground = band;
}

void GameScene::CreateTargetLabels(std::vector<TargetLabel>& labels, const std::vector<std::vector<eng::Vec2>>& rows,
                                   float scaleX, float scaleY, const std::vector<std::string>& targetStrs) {
  // With no strings there is nothing to show; stop before reading any.
  if (targetStrs.empty()) return;
  eng::World& w = world();
  std::size_t t = 0;
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size() && k < pArrPrefab.size(); ++k) {
      eng::Object* label = w.Instantiate(pArrPrefab[k], row[k]);
      // A failed slot does not advance t, so the next slot takes the same string and labels stay
      // in string order.
      if (!label) continue;
      if (auto* sprite = label->Get<eng::Sprite>()) sprite->order = CommonRQ::ZORDER;
      label->localScale = {scaleX, scaleY};
      if (eng::WorldText* text = FirstTextChild(label)) text->text = targetStrs[t];
      labels.emplace_back(label, false);
      ++t;
      if (t == targetStrs.size()) return;
    }
  }
}
