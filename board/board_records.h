#pragma once
#include <string>
#include <vector>

#include "common/coord.h"
#include "engine/components.h"
#include "engine/object.h"

// What one cell holds: "" while free during the build, then one digit.
struct CellInfo {
  std::string letter;
  explicit CellInfo(std::string _letter) : letter(std::move(_letter)) {}
};

// A cell's on-screen object and the very CellInfo that cellInfos holds.
struct BoardCell {
  eng::Object* inst = nullptr;
  CellInfo* cellInfo = nullptr;
  BoardCell() = default;
  BoardCell(eng::Object* _inst, CellInfo* _cellInfo) : inst(_inst), cellInfo(_cellInfo) {}
};

// A placed target: sLst[k] is the cell of str[k].
struct TargetEntry {
  std::vector<Coord> sLst;
  std::string str;
  bool found = false;
  TargetEntry(std::vector<Coord> _sLst, std::string _str, bool _found)
      : sLst(std::move(_sLst)), str(std::move(_str)), found(_found) {}
};

// A found target's trail as the player traced it, drawn in the line group
// numbered by the order of finding.
struct FoundTrail {
  int target = 0;  // index into targets
  std::vector<Coord> cells;
};

// A label object showing one target's digits.
struct TargetLabel {
  eng::Object* inst = nullptr;
  bool bDone = false;
  TargetLabel(eng::Object* _inst, bool _bDone) : inst(_inst), bDone(_bDone) {}
};
