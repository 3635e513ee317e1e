#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_hud.h"
#include "board/board_records.h"
#include "board/common_rq.h"
#include "board/grid.h"
#include "common/ad_port.h"
#include "common/input_gate.h"
#include "common/kept_board.h"
#include "common/progress.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/template.h"

// The board and the play state of the game scene. One class: the build,
// placement and layout live in board/, input, drawing, matching and hints in
// play/.
//
// While it exists it keeps its board in the progress (BoardKeeper) and is
// told of granted rewards (RewardReceiver).
class GameScene : public eng::Behaviour, public BoardKeeper, public RewardReceiver {
 public:
  // A fixed pool of segments that draws one path.
  struct LineGroup {
    std::vector<eng::LineSegment*> lines;
    explicit LineGroup(std::vector<eng::LineSegment*> _lines) : lines(std::move(_lines)) {}
  };

  static GameScene* Inst;

  // ---- from the scene layout ----
  eng::Template cellPrefab;
  std::vector<eng::Template> pArrPrefab;
  eng::Object* lrGroup = nullptr;
  eng::Template bgSearchingPrefab;
  // The HUD, or null in a scene without one.
  BoardHud* hud = nullptr;

  // ---- board ----
  int rowCount = 11;
  int colCount = 10;
  Grid<std::unique_ptr<CellInfo>> cellInfos;
  Grid<BoardCell> cellObjs;
  Grid<eng::Vec2> cellPositions;
  float cellSize = 0.0f;
  Grid<bool> occupied;
  std::vector<TargetEntry> targets;
  std::vector<TargetLabel> targetLabels;
  std::vector<LineGroup> lineGroups;
  bool bigScreen = false;

  // Layout results kept for the dump and the banner test.
  float gridTopY = 0.0f;
  float gridBottomY = 0.0f;
  float labelScaleX = 0.0f;
  float labelScaleY = 0.0f;
  std::vector<std::vector<eng::Vec2>> labelSlots;
  eng::Object* labelBackground = nullptr;
  bool built = false;
  int level = 0;

  // ---- play state ----
  std::vector<Coord> touchPath;
  std::string touchStr;
  int maxPathLen = 16;
  // Open while no one holds it; see InputGate for the holders.
  InputGate touchAllowed;
  bool mouseDown = false;
  bool mouseMoving = false;
  int lineGroupIndex = 0;
  int testIndex = 0;
  std::vector<FoundTrail> foundTrails;  // one per found target, in group order

  // ---- engine steps ----
  void Awake() override;   // start-up: camera, frame rate, singleton
  void Start() override;   // BuildBoard(0.2)
  void Update() override;  // the per-frame input step
  void OnDestroy() override;

  // ---- board build ----
  int GetCurrLevel();
  std::vector<std::string> ReadLevelList(const std::string& path);
  void ClearLetters();
  // The build step that BuildBoard runs after its wait (public for tools).
  void RunBuild();

  // ---- the kept board (board/kept_board_scene.cpp) ----
  std::optional<std::string> KeptBoardNow() const override;
  KeptBoard CaptureBoard() const;

  // ---- placement ----
  void PlaceTargets(const std::vector<std::string>& targetStrs);
  std::vector<Coord> GetStartCells(const std::string& first);
  void ClearOccupied();
  std::vector<Coord> GrowPath(int i, int j, int length);
  std::vector<Coord> GetFreeNeighbours(int i, int j);
  bool IsFreeCell(int i, int j);
  bool CanPlace(const std::vector<Coord>& path, const std::string& target);
  std::string GetPathPattern(const std::vector<Coord>& path, bool& allFree);
  static bool FitsPattern(const std::string& target, const std::string& pattern, const std::string& wildcard);
  static void ReversePath(std::vector<Coord>& path);
  void WriteTarget(const std::vector<Coord>& path, const std::string& target);

  // ---- layout ----
  std::vector<std::vector<eng::Vec2>> LayoutLabelRows(float& gridTopY, float& scaleX, float& scaleY, float rowWidth);
  void PlaceLabelBackground(const std::vector<std::vector<eng::Vec2>>& rows, float scaleY);
  void CreateTargetLabels(std::vector<TargetLabel>& labels, const std::vector<std::vector<eng::Vec2>>& rows,
                          float scaleX, float scaleY, const std::vector<std::string>& targetStrs);

  // ---- touch input ----
  void JustTouchOn(const std::string& name);
  void OnTopFace();
  void OffTopFace();
  static int GetCoordIndex(const std::vector<Coord>& list, int i, int j);
  static bool IsAdjacentCoord(int i1, int j1, int i2, int j2);
  void CutPathAfter(std::vector<Coord>& list, int index);
  std::string GetPathStr(const std::vector<Coord>& list);
  void SetSlideStr(const std::string& s);
  bool GetTouchAllowedState() const { return touchAllowed.IsOpen(); }
  // For callers outside the game: closes the gate under a hold of their own,
  // or ends that hold. It opens no hold of a panel, a check or a completed
  // level.
  void SetTouchAllowedState(bool v) {
    if (v)
      touchAllowed.Release(GateHolder::kOutside);
    else
      touchAllowed.Hold(GateHolder::kOutside);
  }
  bool GetMouseDownState() const { return mouseDown; }
  void SetMouseDownState(bool v) { mouseDown = v; }
  bool GetMouseMovingState() const { return mouseMoving; }
  void SetMouseMovingState(bool v) { mouseMoving = v; }

  // ---- path drawing ----
  std::vector<eng::LineSegment*>* GetGroupLines(int index);
  void ClearGroupLines(std::vector<eng::LineSegment*>* lines);
  void SetLine(eng::LineSegment* line, eng::Vec2 from, eng::Vec2 to, eng::Color color);
  void DrawPathLines(const std::vector<Coord>& path, eng::Color color);
  void SetCellColor(int i, int j, eng::Color color);
  void SetCellsColor(const std::vector<Coord>& list, eng::Color color);
  void SetPathDone(const std::vector<Coord>& path, eng::Color color);
  // The colour found trail `group` is drawn in: the one trail colour, or with
  // "colour each trail" on, a hue of its own.
  eng::Color FoundTrailColour(int group) const;
  // Draws every found trail in the look asked for. Part of the board's
  // drawing, done at once, so no frame and no kept board ever sees a trail in
  // the other look; what was drawn over a trail since (a reveal) keeps its own.
  void ShowTrailColours(bool hues);

  // ---- matching and completion ----
  void CheckStr(const std::string& s);
  void SetLabelsDone(const std::string& s);
  bool IsAllFound() const;
  void ClearPathLater(float _w);
  void LevelDone(float _wTime, const std::string& _levelDoneStr);
  void ShowAdsLater(float _wTime);
  // The last target is found (or a level has none): store the next level,
  // keep the gate shut and show the level-complete panel after 2.0 s.
  void CompleteLevel();
  // A level with nothing to find (its file missing or unusable): store the
  // next level, keep the gate shut and say so on screen at once.
  void RefuseLevel();
  void RewardSuccess() override;
  void ShowBanner();
  void HideBanner();

  // ---- hints ----
  void ShowHint();
  std::vector<int> GetUnfoundIndices() const;
  void SetLabelsColor(const std::string& s, eng::Color color);
  void ShowAHint();
  void BtnTest();
  void Reset();

 private:
  void BuildBoard(float _w);
  // The board kept for this level, checked against it; a bad one is set
  // aside and nothing is returned.
  std::optional<KeptBoard> TakeKeptBoard(const std::vector<std::string>& targetStrs);
  // Before the cells are made: the kept targets and digits.
  void RestoreTargets(const KeptBoard& kb);
  // After the cells and pools are made: what play had changed.
  void RestorePlay(const KeptBoard& kb);
  bool CellAt(eng::Vec2 p, Coord& out) const;
  std::uint64_t listHash_ = 0;
  std::string shownDigits_;  // the digits the cells show, row-major
  bool lettersCleared_ = false;
  bool recoloured_ = false;  // a trace cut back over coloured digits
  bool trailHues_ = false;   // the look the found trails are drawn in

  // board internals
  // The steps of RunBuild, in order.
  std::vector<std::string> StartLevel();  // level index, caption, its targets
  void MakeEmptyGrids();
  void LayOutLabelsAndGrid();
  void PlaceWithRetries(const std::vector<std::string>& targetStrs);
  void CreateCellObjects();
  void CreateLineGroups();
  void CheckBannerRoom();
  // The walk and its neighbours, into reused storage: placement runs
  // thousands of walks per build and must not allocate for each.
  void GrowPathInto(int i, int j, int length, std::vector<Coord>& path);
  int CollectFreeNeighbours(int i, int j, Coord (&out)[8]);
  void BuildPathPattern(const std::vector<Coord>& path, bool& allFree, std::string& out);
  std::vector<Coord> walkScratch;
  std::string patternScratch;
  // end board internals

  // play internals
 public:
  // Parses "digit_i_j"; false unless the name has exactly three fields and
  // the last two are decimal integers.
  static bool ParseCellName(std::string_view name, int& i, int& j);

 private:
  // Writes the digits of a path into `out`, reusing its storage.
  void AssignPathStr(const std::vector<Coord>& list, std::string& out) const;
  // Gives the trace buffers room for the longest path once, so that tracing
  // never allocates.
  void ReserveTraceBuffers();
  std::string releaseStr_;  // the spelled digits handed to CheckStr on release
  // end play internals
};
