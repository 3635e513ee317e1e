#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {

class Object;
struct HitArea;

// Where the hit areas lie: a uniform grid of buckets over their boxes, so
// that a pointer move looks at the few areas near it instead of all of
// them. It keeps each area's place and scale as Object::position() and
// lossyScale() give them, and watches every hit object and its ancestors:
// when one moves, scales or its area changes size, the grid is made again
// at the next query. Objects coming, going or changing parent, the world
// resets it.
class HitIndex {
 public:
  struct Entry {
    Object* obj;
    const HitArea* area;
    Vec2 position;  // world units
    Vec2 scale;
  };

  void Reset() { built_ = false; }
  // The objects of `objects` (every object with a hit area, in creation
  // order) whose area's box may meet the box from lo to hi, in that order.
  // Hidden ones are included: activity is the caller's test.
  void Near(const std::vector<Object*>& objects, Vec2 lo, Vec2 hi, std::vector<const Entry*>& out);

 private:
  struct Watch {
    const Object* obj;
    std::uint64_t position;  // its local position and scale as they were, bit for bit
    std::uint64_t scale;
    const HitArea* area;  // its own hit area's size too
    std::array<std::uint32_t, 2> size;
  };
  struct Box {
    float x0, y0, x1, y1;
  };
  // The buckets a box spans, first and last along each side.
  struct Cells {
    int x0, y0, x1, y1;
  };
  bool Stale() const;
  void Build(const std::vector<Object*>& objects);
  // Watches o and its ancestors and keeps its entry and box.
  void Take(Object* o, const HitArea* h);
  // Lays the grid over the boxes, or none when they cannot be spread.
  void BuildGrid();
  Cells CellsOf(const Box& b) const;

  bool built_ = false;
  std::vector<Watch> watched_;
  std::vector<Entry> entries_;
  std::vector<Box> boxes_;
  // The grid: cellStart_[c] .. cellStart_[c + 1] index cellItems_.
  float x0_ = 0, y0_ = 0, cell_ = 1;
  int nx_ = 0, ny_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellItems_;
  std::vector<std::uint32_t> seen_;  // per entry: the query that took it last
  std::uint32_t query_ = 0;
  std::vector<int> found_;
};

}  // namespace eng
