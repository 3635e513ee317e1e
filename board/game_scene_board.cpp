// Start-up of the game scene and the board build: level file, layout,
// placement with retries, cell objects, line pools, banner room, hand-over.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "board/common_rq.h"
#include "board/game_scene.h"
#include "common/common.h"
#include "engine/single_instance.h"
#include "engine/world.h"

GameScene* GameScene::Inst = nullptr;

namespace {
// Entries are shown in log lines; keep those lines printable and short.
std::string Printable(const std::string& s) {
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (k == kMax) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(s[k]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Why an entry can never be found, or "" when it is a usable target: it
// needs a first digit to start from, only digits can be traced, and no
// traced path is longer than maxLen cells.
std::string UnusableReason(const std::string& entry, std::size_t maxLen) {
  if (entry.empty()) return "empty";
  for (char c : entry)
    if (c < '0' || c > '9') return "not all digits";
  if (entry.size() > maxLen) return "more than " + std::to_string(maxLen) + " digits";
  return "";
}
}  // namespace

void GameScene::Awake() {
  eng::World& w = world();
  w.camera().orthoSize = static_cast<float>(w.screen().height) / 100.0f * 0.5f;
  w.SetTargetFrameRate(60);
  // The scene already has its board when a second one wakes: that one goes.
  eng::ClaimInstance(Inst, this, false);
  if (Inst == this) Common::SetRewardReceiver(this);
}

void GameScene::Start() {
  if (Inst != this) return;
  BuildBoard(0.2f);
}

void GameScene::OnDestroy() {
  if (Common::GetRewardReceiver() == this) Common::SetRewardReceiver(nullptr);
  if (Progress::Keeper() == this) Progress::SetKeeper(nullptr);
  eng::ReleaseInstance(Inst, this);
}

void GameScene::BuildBoard(float _w) {
  StartSequence(_w, [this] { RunBuild(); });
}

int GameScene::GetCurrLevel() {
  // A stored index outside the level range (an old or damaged store) plays
  // the nearest level, so that completing it moves on from there.
  const int stored = Common::GetInt(CommonRQ::KEY_CURR_LEVEL);
  return std::clamp(stored, 0, CommonRQ::MAX_LEVEL - 1);
}

std::vector<std::string> GameScene::ReadLevelList(const std::string& path) {
  eng::World& w = world();
  std::vector<std::string> entries;
  std::string error;
  const std::optional<std::string> loaded = w.assets().LoadText(path, &error);
  if (!loaded) {
    w.log().Error("cannot read level list " + path + " (" + error + ")");
    return entries;
  }
  std::string_view text = *loaded;
  // An editor may have saved the file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  // Only the first line counts; carriage returns are dropped wherever they are.
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  std::string line;
  line.reserve(firstLine.size());
  for (char c : firstLine)
    if (c != '\r') line += c;

  const std::size_t maxLen = static_cast<std::size_t>(std::max(maxPathLen, 0));
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    std::string entry = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::string why = UnusableReason(entry, maxLen);
    if (why.empty())
      entries.push_back(std::move(entry));
    else
      w.log().Warn("level list " + path + ": dropped entry \"" + Printable(entry) + "\" (" + why + ")");
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

void GameScene::ClearLetters() {
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < colCount; ++j) cellInfos(i, j)->letter.clear();
}

void GameScene::RunBuild() {
  const std::vector<std::string> targetStrs = StartLevel();
  MakeEmptyGrids();
  LayOutLabelsAndGrid();
  // The band behind the labels, then the labels.
  PlaceLabelBackground(labelSlots, labelScaleY);
  CreateTargetLabels(targetLabels, labelSlots, labelScaleX, labelScaleY, targetStrs);
  // The board in progress for this level goes on where it was; otherwise
  // the targets are placed anew.
  listHash_ = KeptBoard::HashList(targetStrs);
  const std::optional<KeptBoard> kept = TakeKeptBoard(targetStrs);
  if (kept)
    RestoreTargets(*kept);
  else
    PlaceWithRetries(targetStrs);
  CreateCellObjects();
  CreateLineGroups();
  if (kept) RestorePlay(*kept);
  CheckBannerRoom();

  // Hand over to the HUD and the ads.
  if (hud) hud->ReadyGame();
  Common::CreateAds();
  Common::CheckRewards();

  built = true;
  Progress::SetKeeper(this);
  // Nothing to find: say so instead of leaving the player on a board that
  // can never be solved.
  if (targets.empty()) RefuseLevel();
}

std::vector<std::string> GameScene::StartLevel() {
  const int stored = Common::GetInt(CommonRQ::KEY_CURR_LEVEL);
  level = GetCurrLevel();
  if (stored != level)
    world().log().Error("stored level index " + std::to_string(stored) + " is outside 0.." +
                        std::to_string(CommonRQ::MAX_LEVEL - 1) + "; playing level index " + std::to_string(level));
  if (hud) hud->SetCaption("LEVEL " + std::to_string(level + 1));
  return ReadLevelList("Data/lst_" + std::to_string(level));
}

void GameScene::MakeEmptyGrids() {
  occupied = Grid<bool>(rowCount, colCount);
  std::fill(occupied.begin(), occupied.end(), false);
  cellInfos = Grid<std::unique_ptr<CellInfo>>(rowCount, colCount);
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < colCount; ++j) cellInfos(i, j) = std::make_unique<CellInfo>("");
}

void GameScene::LayOutLabelsAndGrid() {
  // The label rows are narrowed once when the grid comes out narrower than
  // they are.
  const float W = static_cast<float>(world().screen().width);
  float rowWidth = CommonRQ::WIDTH_R * W;
  float topY = 0.0f;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  std::vector<std::vector<eng::Vec2>> rows = LayoutLabelRows(topY, scaleX, scaleY, rowWidth);
  float bottomY = Common::GetBotYInGame() * 1.2f;
  float bottom = 0.0f;
  cellPositions = CommonRQ::GetGridInfo2DPos(rowCount, colCount, topY, bottomY, CommonRQ::WIDTH_R, cellSize, bottom);
  const float fCols = static_cast<float>(colCount);
  const float gridW = cellSize * fCols;
  if (gridW - rowWidth < 0.0f) {
    rows.clear();
    const float gridW2 = cellSize * fCols;
    const float slack = rowWidth - gridW2;
    const float giveUp = 0.7f * slack;
    const float rowWidth2 = rowWidth - giveUp;
    rows = LayoutLabelRows(topY, scaleX, scaleY, rowWidth2);
    bottomY = Common::GetBotYInGame() * 1.2f;
    cellPositions = CommonRQ::GetGridInfo2DPos(rowCount, colCount, topY, bottomY, CommonRQ::WIDTH_R, cellSize, bottom);
  }
  gridTopY = topY;
  gridBottomY = bottom;
  labelScaleX = scaleX;
  labelScaleY = scaleY;
  labelSlots = std::move(rows);
}

void GameScene::PlaceWithRetries(const std::vector<std::string>& targetStrs) {
  eng::Log& log = world().log();
  int retries = 0;
  for (;;) {
    PlaceTargets(targetStrs);
    if (targets.size() == targetStrs.size()) {
      log.Info("Rnd succeeded.");
      return;
    }
    ++retries;
    if (retries >= 1001) {
      log.Info("Too bad !!! data not full.");
      log.Info(std::to_string(targets.size()));
      return;
    }
    log.Info("Re-Rnd.");
    targets.clear();
    ClearLetters();
  }
}

void GameScene::CreateCellObjects() {
  // Filler digits where no target lies, then the cell objects, row by row.
  cellObjs = Grid<BoardCell>(rowCount, colCount);
  shownDigits_.clear();
  const float cellDrawSize = cellSize * CommonRQ::CELL_R;
  std::string name;
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < colCount; ++j) {
      CellInfo* info = cellInfos(i, j).get();
      if (info->letter.empty()) info->letter = std::to_string(Common::RndInt(0, 10));
      std::string shown = info->letter;
      for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      shownDigits_ += shown;
      eng::Object* obj = CommonRQ::InstGO(cellPrefab, cellPositions(i, j), cellDrawSize, shown, CommonRQ::ZORDER);
      if (obj) {
        name = info->letter;
        name += '_';
        name += std::to_string(i);
        name += '_';
        name += std::to_string(j);
        obj->SetName(name);
      }
      cellObjs(i, j) = BoardCell(obj, info);
    }
  }
}

void GameScene::CreateLineGroups() {
  // One group per child of lrGroup, each a pool of segments.
  lineGroups.clear();
  if (!lrGroup) return;
  const float width = cellSize * 0.9f / 100.0f * 0.68f;
  for (eng::Object* group : lrGroup->children()) {
    std::vector<eng::LineSegment*> lines;
    lines.reserve(group->children().size());
    for (eng::Object* piece : group->children()) {
      eng::LineSegment* seg = piece->Get<eng::LineSegment>();
      if (!seg) continue;
      seg->order = CommonRQ::ZORDER - 10;
      seg->startWidth = width;
      seg->endWidth = width;
      lines.push_back(seg);
    }
    lineGroups.emplace_back(std::move(lines));
  }
}

void GameScene::CheckBannerRoom() {
  // Room for a banner, in density-independent pixels. A density of 0 makes
  // the factor infinite: any grid that ends above the bottom edge has room.
  const float dpi = world().screen().dpi;
  const float dipFactor = 160.0f / dpi;
  if (gridBottomY * dipFactor >= 98.0f) bigScreen = true;
}
