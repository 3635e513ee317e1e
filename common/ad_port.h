#pragma once

// What the game asks of advertising. The ads room implements it and hands
// it to Common at start-up; without one every ad operation does nothing, as
// it does when a wrapper is missing.
class AdPort {
 public:
  virtual ~AdPort() = default;
  virtual void CreateAds() = 0;
  virtual void CheckRewards() = 0;
  virtual void ShowAds() = 0;
  virtual void CallReward() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

// Who is told of a granted reward: the game scene while it exists. It pays
// the reward (through Progress) and reopens the board.
class RewardReceiver {
 public:
  virtual ~RewardReceiver() = default;
  virtual void RewardSuccess() = 0;
};
