// What the HUD tells the player: the coin balance in the hint button from the
// first frame, changed on the very frame the store changes, each change
// rising as "+N" / "−N"; and how many numbers are found.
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
