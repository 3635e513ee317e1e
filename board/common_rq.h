#pragma once
#include <string>

#include "board/grid.h"
#include "common/progress.h"
#include "engine/math.h"
#include "engine/template.h"

namespace eng {
class Object;
}

// Constants and layout helpers of this game type.
struct CommonRQ {
  static constexpr float WIDTH_R = 0.96f;
  static constexpr float CELL_R = 0.98f;
  static constexpr int ZORDER = 10;
  static constexpr int MAX_LEVEL = 1001;
  static inline const std::string& KEY_CURR_LEVEL = Progress::KEY_CURR_LEVEL;

  static constexpr eng::Color colorDoneBlur{255, 255, 255, 64};
  static constexpr eng::Color colorHint{19, 255, 0, 255};
  static constexpr eng::Color originalColor{255, 255, 255, 255};
  static constexpr eng::Color slideColor{255, 255, 255, 255};
  static constexpr eng::Color foundColor{0, 255, 0, 255};
  static constexpr eng::Color actingColor{0, 84, 147, 255};
  static constexpr eng::Color lineDoneColor{255, 54, 0, 255};

  // Cell centres (world positions) of a rows x cols grid between two screen
  // lines; writes the pitch and the bottom line into the out parameters.
  static Grid<eng::Vec2> GetGridInfo2DPos(int rows, int cols, float topY, float bottomY, float widthRatio,
                                          float& cellSize, float& gridBottomY);

  // A copy of a template at a world position, scaled so that its sprite is
  // `size` screen pixels wide, with its sprite at drawing order `order`.
  static eng::Object* InstGO(const eng::Template& tmpl, eng::Vec2 position, float size, int order);
  // The same, with the text of its first text child set.
  static eng::Object* InstGO(const eng::Template& tmpl, eng::Vec2 position, float size, const std::string& text,
                             int order);
};
