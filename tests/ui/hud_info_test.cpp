// What the HUD tells the player: the coin balance in the hint button from the
// first frame, changed on the very frame the store changes, each change
// rising as "+N" / "−N"; and how many numbers are found.
#include "engine/memory_store_backend.h"
#include "tests/ui/ui_fixture.h"

namespace {

class CoinHud : public UiTest {
 protected:
  std::string Shown() {
    eng::Object* o = W().Find("txtCoinBalance");
    return o ? o->Get<eng::UiText>()->text : "(none)";
  }
  std::vector<std::string> Rising() {
    std::vector<std::string> out;
    for (const auto& o : W().objects())
      if (!o->destroyed() && o->name() == "txtCoinFloat") out.push_back(o->Get<eng::UiText>()->text);
    return out;
  }
};

TEST_F(CoinHud, ShowsTheBalanceAndFollowsAPaidHintOnTheSameFrame) {
  Build(500);
  EXPECT_EQ(Shown(), "500");
  EXPECT_TRUE(Rising().empty());  // the first showing is no change
  ASSERT_TRUE(Click("btnHint"));
  Wait(0.2);
  ASSERT_TRUE(Click("btnOK"));
  // The price is taken in a timed step; the balance shown at the end of
  // that frame is already the new one.
  for (int k = 0; k < 30 && Common::GetInt(Common::KEY_TOTAL_COIN) == 500; ++k) tw->Frames(1);
  ASSERT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 350);
  EXPECT_EQ(Shown(), "350");
  EXPECT_EQ(Rising(), std::vector<std::string>{"\u2212"
                                               "150"});
  // The rising text goes away by itself.
  Wait(1.5);
  EXPECT_TRUE(Rising().empty());
}

TEST_F(CoinHud, ARewardRisesAsAGain) {
  Build(20);
  GameScene::Inst->RewardSuccess();
  tw->Frames(1);
  EXPECT_EQ(Shown(), "420");
  EXPECT_EQ(Rising(), std::vector<std::string>{"+400"});
}

}  // namespace

namespace {

TEST_F(UiTest, BottomBarCountsTheNumbersFound) {
  Build();
  eng::Object* o = W().Find("txtProgress");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Get<eng::UiText>()->text, "0 / 2 FOUND");
  GameScene::Inst->targets[0].found = true;
  tw->Frames(1);
  EXPECT_EQ(o->Get<eng::UiText>()->text, "1 / 2 FOUND");
}

}  // namespace

// When the store cannot be written (a read-only folder, a full disk) the HUD
// says so under the level caption, and stops saying so once a save goes
// through again; coins paid meanwhile are not passed off as kept.
TEST_F(UiTest, NotSavedShowsWhileSavesFail) {
  Build(500);
  auto& backend = static_cast<eng::MemoryStoreBackend&>(tw->store.backend());
  eng::Object* note = W().Find("txtNotSaved");
  ASSERT_NE(note, nullptr);
  tw->Frames(1);
  EXPECT_FALSE(Shown(note));
  backend.onSave = [](const std::string&, std::string& error) {
    error = "No space left on device";
    return false;
  };
  ASSERT_TRUE(Click("btnHint"));
  Wait(0.2);
  ASSERT_TRUE(Click("btnOK"));
  Wait(0.2);
  EXPECT_EQ(Coins(), 350);  // the hint is paid in this run
  EXPECT_TRUE(Shown(note));
  // Hidden with the caption while a path is traced, as the caption is.
  Face()->ShowTracing(true);
  EXPECT_FALSE(Shown(note));
  Face()->ShowTracing(false);
  backend.onSave = nullptr;
  Common::SetInt(Common::KEY_TOTAL_COIN, 360);
  tw->Frames(1);
  EXPECT_FALSE(Shown(note));
}
