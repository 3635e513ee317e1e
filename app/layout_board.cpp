// The game scene's board half: the object carrying GameScene, its templates
// and the pools of path segments.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/layouts.h"
#include "board/common_rq.h"
#include "board/game_scene.h"
#include "board/text_child.h"
#include "board/trail_look.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/world.h"
#include "play/hint_mark.h"
#include "play/press_mark.h"
#include "play/touch_on_cell.h"
#include "ui/txt_float_up.h"

namespace {

// Sprites are drawn at 100 sprite pixels per world unit; the templates'
// sizes are what the layout measures them by.
constexpr float kCellSprite = 100.0f;
constexpr float kLabelSpriteW = 250.0f;
constexpr float kLabelSpriteH = 100.0f;
constexpr float kBandSprite = 100.0f;
constexpr float kLabelText = 46.0f;

// A press takes the whole cell; a dragging finger enters a cell only within
// this diamond around its centre. Its edges run along the diagonals, so a
// diagonal drag beside the shared corner stays clear of the side cells, and
// its points reach half a cell along rows and columns, so a wobbly straight
// drag still meets every cell.
constexpr eng::EntryShape kCellEntry = eng::EntryShape::Diamond;
constexpr float kCellEntrySize = kCellSprite * 0.5f;

// Enough pools for the largest level, each long enough for the longest path.
constexpr int kLineGroups = 24;
constexpr int kSegmentsPerGroup = 15;

// The cell face lets the path beneath it show through, so a traced trail
// reads as one line running under the digits.
constexpr eng::Color kCellFill{96, 118, 170, 72};
constexpr eng::Color kCellEdge{140, 160, 210, 70};
constexpr eng::Color kBand{27, 35, 56, 255};
constexpr eng::Color kLabelFill{52, 66, 102, 255};
constexpr eng::Color kLabelEdge{86, 104, 146, 255};

// Keeps the labels' digits inside their tags: long targets get a smaller
// size instead of running past the rounded ends. Every label of a level
// takes the size that fits its longest one, so the row reads evenly. A bold
// digit is a little under 0.6 of the text size wide.
class LabelFitGroup {
 public:
  float maxWidth = 0.0f;  // sprite pixels
  float baseSize = 0.0f;

  void Add(eng::WorldText* text) {
    texts_.push_back(text);
    lengths_.push_back(static_cast<std::size_t>(-1));
  }
  void Forget(const eng::WorldText* text) {
    for (std::size_t k = 0; k < texts_.size(); ++k)
      if (texts_[k] == text) {
        texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(k));
        lengths_.erase(lengths_.begin() + static_cast<std::ptrdiff_t>(k));
        return;
      }
  }
  // Cheap when nothing changed; sizes every label when any text did.
  void Refresh() {
    bool changed = false;
    std::size_t longest = 1;
    for (std::size_t k = 0; k < texts_.size(); ++k) {
      const std::size_t n = texts_[k]->text.size();
      changed = changed || n != lengths_[k];
      lengths_[k] = n;
      longest = std::max(longest, n);
    }
    if (!changed) return;
    const float fit = maxWidth / (kDigitAdvance * static_cast<float>(longest));
    for (eng::WorldText* t : texts_) t->size = std::min(fit, baseSize);
  }

 private:
  static constexpr float kDigitAdvance = 0.6f;
  std::vector<eng::WorldText*> texts_;
  std::vector<std::size_t> lengths_;
};

class FitLabelText : public eng::Behaviour {
 public:
  std::shared_ptr<LabelFitGroup> group;

  void Start() override {
    text_ = FirstTextChild(object());
    if (text_ && group) group->Add(text_);
  }
  void Update() override {
    if (group) group->Refresh();
  }
  void OnDestroy() override {
    if (text_ && group) group->Forget(text_);
  }

 private:
  eng::WorldText* text_ = nullptr;
};

eng::Template CellTemplate() {
  eng::Template t;
  t.spriteWidth = kCellSprite;
  t.spriteHeight = kCellSprite;
  t.build = [](eng::World& w) {
    eng::Object* cell = w.CreateObject("cell");
    auto* sprite = cell->Add<eng::Sprite>();
    sprite->width = kCellSprite;
    sprite->height = kCellSprite;
    sprite->cornerRadius = 24.0f;
    sprite->color = kCellFill;
    sprite->outline = kCellEdge;
    sprite->outlineWidth = 3.0f;
    sprite->order = CommonRQ::ZORDER;
    auto* hit = cell->Add<eng::HitArea>();
    hit->width = kCellSprite;
    hit->height = kCellSprite;
    hit->entry = kCellEntry;
    hit->entrySize = kCellEntrySize;
    cell->Add<TouchOnCell>();
    cell->Add<TxtFloatUp>();
    eng::Object* digit = w.CreateObject("digit", cell);
    auto* text = digit->Add<eng::WorldText>();
    text->size = 58.0f;
    text->bold = true;
    text->color = CommonRQ::originalColor;
    text->order = CommonRQ::ZORDER + 1;  // TxtFloatUp keeps it there once the cell starts
    // A hinted cell gets a round rim as well as the hint colour.
    eng::Object* rim = w.CreateObject("hintRing", cell);
    auto* ring = rim->Add<eng::Sprite>();
    ring->width = kCellSprite * 0.78f;
    ring->height = kCellSprite * 0.78f;
    ring->shape = eng::Shape::Ellipse;
    ring->color = eng::Color{19, 255, 0, 0};
    ring->outline = CommonRQ::colorHint;
    ring->outlineWidth = 6.0f;
    ring->order = CommonRQ::ZORDER;
    rim->SetActive(false);
    cell->Add<HintMark>()->ring = rim;
    return cell;
  };
  return t;
}

// Labels are rounded tags inside a 250 x 100 sprite rectangle; the margin
// keeps neighbouring tags apart when the slots touch.
eng::Template LabelTemplate(int column, std::shared_ptr<LabelFitGroup> fitGroup) {
  eng::Template t;
  t.spriteWidth = kLabelSpriteW;
  t.spriteHeight = kLabelSpriteH;
  t.build = [column, fitGroup](eng::World& w) {
    eng::Object* label = w.CreateObject("label_" + std::to_string(column));
    auto* sprite = label->Add<eng::Sprite>();
    sprite->width = kLabelSpriteW - 18.0f;
    sprite->height = kLabelSpriteH - 20.0f;
    sprite->cornerRadius = (kLabelSpriteH - 20.0f) * 0.5f;
    sprite->color = kLabelFill;
    sprite->outline = kLabelEdge;
    sprite->outlineWidth = 2.0f;
    sprite->order = CommonRQ::ZORDER;
    label->Add<TxtFloatUp>();
    label->Add<FitLabelText>()->group = fitGroup;
    eng::Object* caption = w.CreateObject("text", label);
    auto* text = caption->Add<eng::WorldText>();
    text->size = kLabelText;
    text->bold = true;
    text->color = CommonRQ::originalColor;
    text->order = CommonRQ::ZORDER + 1;
    return label;
  };
  return t;
}

// The band behind the label rows: screen-wide, scaled to 4.4 label rows.
eng::Template BandTemplate() {
  eng::Template t;
  t.spriteWidth = kBandSprite;
  t.spriteHeight = kBandSprite;
  t.build = [](eng::World& w) {
    eng::Object* band = w.CreateObject("bgSearching");
    auto* sprite = band->Add<eng::Sprite>();
    sprite->width = kBandSprite;
    sprite->height = kBandSprite;
    sprite->color = kBand;
    sprite->order = 2;
    // The band reaches up under the top bar, so no strip of background shows
    // between the two on any screen shape.
    eng::Object* reach = w.CreateObject("bandReach", band);
    reach->localPosition = {0.0f, 0.5f};
    auto* up = reach->Add<eng::Sprite>();
    up->width = kBandSprite;
    up->height = kBandSprite;
    up->color = kBand;
    up->order = 2;
    return band;
  };
  return t;
}

}  // namespace

GameScene* BuildBoardLayout(eng::World& world) {
  eng::Object* root = world.CreateObject("GameScene");
  GameScene* scene = root->Add<GameScene>();
  scene->cellPrefab = CellTemplate();
  scene->pArrPrefab.clear();
  auto fitGroup = std::make_shared<LabelFitGroup>();
  fitGroup->maxWidth = kLabelSpriteW - 18.0f - 36.0f;
  fitGroup->baseSize = kLabelText;
  for (int k = 0; k < 4; ++k) scene->pArrPrefab.push_back(LabelTemplate(k, fitGroup));
  scene->bgSearchingPrefab = BandTemplate();

  eng::Object* lrGroup = world.CreateObject("lrGroup");
  for (int g = 0; g < kLineGroups; ++g) {
    eng::Object* group = world.CreateObject("lines_" + std::to_string(g), lrGroup);
    for (int k = 0; k < kSegmentsPerGroup; ++k) {
      eng::Object* piece = world.CreateObject("line_" + std::to_string(k), group);
      auto* seg = piece->Add<eng::LineSegment>();
      seg->pointCount = 0;
      seg->roundCaps = true;
      seg->edge = trail_look::kEdge;
      // Over the see-through cell faces and under the digits: a trail reads
      // the same on a face and in the gutters between faces.
      seg->drawAbove = CommonRQ::ZORDER;
    }
  }
  scene->lrGroup = lrGroup;

  // The ring on the pressed cell: over the cell face, under its digit.
  eng::Object* mark = world.CreateObject("pressMark");
  auto* ring = mark->Add<eng::Sprite>();
  ring->width = kCellSprite;
  ring->height = kCellSprite;
  ring->cornerRadius = 24.0f;
  ring->color = eng::Color{228, 236, 250, 0};
  ring->outline = eng::Color{228, 236, 250, 0};
  ring->outlineWidth = 7.0f;
  ring->order = CommonRQ::ZORDER;
  mark->Add<PressMark>();
  return scene;
}
