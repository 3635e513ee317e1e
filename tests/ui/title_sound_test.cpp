// The title scene's camera and play button, the floating-label helper, and
// the one long-lived sound player behind every click.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "common/audio_play.h"
#include "common/common.h"
#include "engine/object.h"
#include "tests/support/test_world.h"
#include "ui/start_scene.h"
#include "ui/txt_float_up.h"

namespace {

// The count comes from the test audio, which tallies plays by file path, so a sound can be checked
// without being heard. Each test makes its own TestWorld and starts from zero.
int Clicks(TestWorld& tw) { return tw.audio.PlayCount(tw.assets.FilePath("sounds/click.wav")); }

// Objects marked destroyed are skipped, since a player that has given way may still be in the
// list.
int LivePlayers(eng::World& w) {
  int n = 0;
  for (const auto& o : w.objects())
    if (!o->destroyed() && o->Get<AudioPlay>()) ++n;
  return n;
}

// The orthographic size is half the view height in units, so at 100 pixels a unit it is the pixel
// height over 200: 1920 gives 9.6 and 1334 gives 6.67.
TEST(TitleScene, CameraShowsOneUnitPerHundredPixels) {
  struct Case {
    int h;
    float orthoSize;
  };
  for (const Case& c : {Case{1920, 9.6f}, Case{1334, 6.67f}, Case{2340, 11.7f}, Case{1024, 5.12f}, Case{3200, 16.0f},
                        Case{2048, 10.24f}}) {
    SCOPED_TRACE(c.h);
    TestWorld tw(1080, c.h);
    // No case expects 1.0, so a scene that left the camera alone would fail.
    tw->camera().orthoSize = 1.0f;  // whatever was there before
    tw->LoadSceneNow(kTitleScene);
    EXPECT_FLOAT_EQ(tw->camera().orthoSize, c.orthoSize);
    EXPECT_FLOAT_EQ(tw->camera().PixelsPerUnit(), 100.0f);
  }
}

TEST(TitleScene, PlayClicksThenOpensTheGame) {
  TestWorld tw;
  tw->LoadSceneNow(kTitleScene);
  tw.Frames(1);
  eng::Object* play = tw->FindActiveButton("btnPlay");
  ASSERT_NE(play, nullptr);
  // Copied before the press, because the release loads the game scene and the button goes with the
  // title.
  const eng::Vec2 p = play->position();
  tw.Down(p.x, p.y);
  EXPECT_EQ(Clicks(tw), 0);  // a press alone is not a click
  tw.Up();
  EXPECT_EQ(Clicks(tw), 1);
  // The scene has changed by the time Up returns; no further frames are needed.
  EXPECT_EQ(tw->sceneName(), kGameScene);
  EXPECT_EQ(tw->Find("btnPlay"), nullptr);
}

TEST(TitleScene, ShowsTheGameName) {
  TestWorld tw;
  tw->LoadSceneNow(kTitleScene);
  // The texts are joined and the two words searched for separately, so the name may sit in one
  // label or in two.
  std::string all;
  for (const auto& o : tw->objects())
    if (const auto* t = o->Get<eng::UiText>()) all += t->text + " ";
  EXPECT_NE(all.find("NUMBER"), std::string::npos);
  EXPECT_NE(all.find("TRAIL"), std::string::npos);
}

TEST(SoundPlayer, OneLivesOnAcrossLoads) {
  TestWorld tw;
  tw->LoadSceneNow(kTitleScene);
  // Later checks compare against this pointer, so a replacement player would fail even if exactly
  // one were alive.
  AudioPlay* first = AudioPlay::Inst;
  ASSERT_NE(first, nullptr);
  // The title again brings its own player, which must give way.
  for (const std::string& scene : {kGameScene, kTitleScene, kGameScene, kGameScene, kTitleScene}) {
    SCOPED_TRACE(scene);
    tw->LoadSceneNow(scene);
    tw.Frames(2);
    EXPECT_EQ(AudioPlay::Inst, first);
    EXPECT_EQ(LivePlayers(*tw), 1);
  }
  // A count of exactly 1 also shows that none of the loads made a click of its own.
  Common::PlayClick();
  EXPECT_EQ(Clicks(tw), 1);
}

TEST(SoundPlayer, ClicksOverlapAndEachOneCounts) {
  TestWorld tw;
  tw->LoadSceneNow(kTitleScene);
  // No frame runs between the plays, so a player that dropped a click while the last one still
  // sounded would fall behind k.
  for (int k = 1; k <= 3; ++k) {
    Common::PlayClick();
    EXPECT_EQ(Clicks(tw), k);
  }
  // The touch sounds are separate clips; RightSound is silent.
  Common::CellTouchSound();
  Common::TouchSound();
  Common::RightSound();
  EXPECT_EQ(Clicks(tw), 3);
  EXPECT_EQ(tw.audio.PlayCount(tw.assets.FilePath("sounds/cell_touch.wav")), 1);
  EXPECT_EQ(tw.audio.PlayCount(tw.assets.FilePath("sounds/touch.wav")), 1);
}

TEST(SoundPlayer, EmptyClipOrNoPlayerIsSilentAndButtonsStillWork) {
  {
    TestWorld tw;
    tw->LoadSceneNow(kTitleScene);
    // Clip 0 stands for no clip: the click is silent, yet the play button must still change the
    // scene.
    AudioPlay::Inst->clickClip = 0;
    Common::PlayClick();
    tw->Find("StartScene")->Get<StartScene>()->BtnPlay();
    tw.Frames(1);
    EXPECT_EQ(Clicks(tw), 0);
    EXPECT_EQ(tw->sceneName(), kGameScene);
  }
  {
    // The second world has its own block so that the first is gone before it starts; both use the
    // static AudioPlay::Inst.
    TestWorld tw;
    tw->LoadSceneNow(kTitleScene);
    tw->Destroy(tw->Find("AudioPlay"));
    tw.Frames(1);
    // Destroying the player clears Inst, so the sound helpers below have to cope with a null
    // pointer.
    EXPECT_EQ(AudioPlay::Inst, nullptr);
    Common::PlayClick();
    Common::CellTouchSound();
    Common::TouchSound();
    EXPECT_EQ(Clicks(tw), 0);
  }
}

TEST(SoundPlayer, FirstPlayerMadeOutsideTheTitleStillSurvives) {
  TestWorld tw;
  tw->LoadSceneNow(kGameScene);
  // The game scene brings no player, so the one made below is the first.
  EXPECT_EQ(AudioPlay::Inst, nullptr);
  eng::Object* o = tw->CreateObject("player");
  o->Add<AudioPlay>()->clickClip = tw.audio.Load(tw.assets.FilePath("sounds/click.wav"));
  tw->FlushCreation();
  ASSERT_NE(AudioPlay::Inst, nullptr);
  // This load would remove an ordinary scene object; the player must outlive it wherever it was
  // made.
  tw->LoadSceneNow(kGameScene);
  ASSERT_NE(AudioPlay::Inst, nullptr);
  Common::PlayClick();
  EXPECT_EQ(Clicks(tw), 1);
}

// ---- floating labels ----

struct FloatFixture {
  TestWorld tw;
  eng::Object* root = nullptr;
  eng::WorldText* Label(eng::Object* parent, int order = 0) {
    eng::Object* o = tw->CreateObject("label", parent);
    auto* t = o->Add<eng::WorldText>();
    t->order = order;
    return t;
  }
  // Makes only the tile and its sprite. Labels have to be added between this and Start.
  explicit FloatFixture(int spriteOrder) {
    root = tw->CreateObject("tile");
    root->Add<eng::Sprite>()->order = spriteOrder;
  }
  void Start() {
    // Added last, so that the labels are already children when the component starts.
    root->Add<TxtFloatUp>();
    tw->FlushCreation();
    tw.Frames(1);
  }
};

TEST(TxtFloatUp, LiftsEachChildsFirstLabelOneAboveTheSprite) {
  // The label order is the sprite's plus one, also for zero and negative values: 5 gives 6 and -3
  // gives -2.
  for (int order : {5, 0, -3, 120}) {
    SCOPED_TRACE(order);
    FloatFixture f(order);
    // The starting orders 99 and -50 lie above and below their targets, so the helper must set the
    // value, not just raise it.
    eng::WorldText* a = f.Label(f.root, 99);
    eng::WorldText* b = f.Label(f.root, -50);
    // A label deeper down a child counts; only the first one of that child.
    eng::Object* holder = f.tw->CreateObject("holder", f.root);
    eng::WorldText* deep = f.Label(holder, 7);
    eng::WorldText* deeper = f.Label(holder, 7);
    f.Start();
    EXPECT_EQ(a->order, order + 1);
    EXPECT_EQ(b->order, order + 1);
    EXPECT_EQ(deep->order, order + 1);
    // 7 is not one above any tested sprite order, so an unchanged value here really means the
    // label was left alone.
    EXPECT_EQ(deeper->order, 7);
  }
}

TEST(TxtFloatUp, ReadsTheOrderOnceAtStart) {
  FloatFixture f(5);
  eng::WorldText* a = f.Label(f.root);
  f.Start();
  f.root->Get<eng::Sprite>()->order = 40;
  f.tw.Frames(3);
  // Still 5 + 1; following the later change would give 41.
  EXPECT_EQ(a->order, 6);
}

TEST(TxtFloatUp, LeavesObjectsWithoutChildrenOrSpriteAlone) {
  FloatFixture f(5);
  eng::WorldText* own = f.root->Add<eng::WorldText>();
  own->order = 2;
  f.Start();
  // Treating the tile's own label as a child's would have made this 6.
  EXPECT_EQ(own->order, 2);  // its own label is not a child's

  TestWorld tw;
  eng::Object* bare = tw->CreateObject("bare");
  eng::Object* child = tw->CreateObject("child", bare);
  auto* t = child->Add<eng::WorldText>();
  t->order = 3;
  // Without a sprite there is no order to start from, so the child keeps its 3.
  bare->Add<TxtFloatUp>();
  tw->FlushCreation();
  tw.Frames(1);
  EXPECT_EQ(t->order, 3);
}

TEST(TxtFloatUp, TitleDigitsDrawOverTheirCells) {
  TestWorld tw;
  tw->LoadSceneNow(kTitleScene);
  tw.Frames(1);
  int cells = 0;
  for (const auto& o : tw->objects()) {
    if (!o->Get<TxtFloatUp>()) continue;
    ++cells;
    const int order = o->Get<eng::Sprite>()->order;
    for (eng::Object* ch : o->children()) EXPECT_EQ(ch->GetInChildren<eng::WorldText>()->order, order + 1);
  }
  // Without this the test would pass on a title that had no such cells at all.
  EXPECT_GT(cells, 0);
}

}  // namespace
