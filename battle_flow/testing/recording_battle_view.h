#pragma once

// RecordingBattleView: a battle view for tests and the demo. It draws
// nothing; it writes one line for every call it gets ("UpdateByCoroutine
// 33 33", "AppendRenderUnit", ...) and is ready one frame after StartLoad
// (a keyed routine on CoroutineMgr), when it tells its play. A call whose
// name is in `throwOn` throws after being recorded, so tests can see what
// a failing view does to the battle.
//
// InstallRecordingViews makes the battle host build these views and keeps
// every one made in `Made()`.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle_flow/battle_view_port.h"

class RecordingBattleView : public IBattleView,
                            public std::enable_shared_from_this<RecordingBattleView> {
 public:
  explicit RecordingBattleView(int32_t sceneType);

  void SetBattlePlay(BattlePlay* battlePlay, bool visible) override;
  void StartLoad() override;
  void OnInitParam() override { Record("OnInitParam"); }
  void SetName(const std::string& name) override;
  void SetLocalScale(float scale) override;
  void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) override;
  void EnterMap() override { Record("EnterMap"); }
  void OuterMap() override { Record("OuterMap"); }
  void QuitMap() override { Record("QuitMap"); }
  void Show() override;
  void Hide() override;
  void SetVisible(bool visible) override;
  void ToForeGround() override;
  void ToBackGround() override;
  void SetTimeScale(float timeScale) override;
  void ShowBattleUI(BattleControl* battleControl, const CommonLang::Str& showTitle, bool showSkip,
                    bool showBack, bool isReplay, bool isLocalBattle) override;
  void HideBattleUI() override { Record("HideBattleUI"); }
  void AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) override;
  std::shared_ptr<SpellDE> AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void OnUnitHpChanged(int32_t force, int32_t index, int64_t currentHp, int64_t maxHp) override;
  void ShowEffect(const CommonAI::Zone::AddEffectEvent& evt) override;
  void OnGameOverEvent(bool isWin) override;
  bool SetBackGround(const std::string& path) override;
  void PlayBGM(const CommonLang::Str& bgm) override;
  void StopBGM() override { Record("StopBGM"); }

  // The recorded calls, in order.
  const std::vector<std::string>& Calls() const noexcept { return mCalls; }
  // How many recorded calls start with `prefix`.
  int32_t Count(const std::string& prefix) const;
  void ClearCalls() { mCalls.clear(); }

  // Call names that throw once recorded.
  std::set<std::string> throwOn;
  // Backgrounds that do not load.
  std::set<std::string> missingBackGrounds;

  BattlePlay* Play() const noexcept { return mPlay; }
  int32_t SceneType() const noexcept { return mSceneType; }
  const std::string& Name() const noexcept { return mName; }
  float LocalScale() const noexcept { return mScale; }
  float TimeScale() const noexcept { return mTimeScale; }
  int32_t Steps() const noexcept { return mSteps; }
  const std::vector<std::shared_ptr<UnitDE>>& Units() const noexcept { return mUnits; }

  // The views made since the last InstallRecordingViews.
  static std::vector<std::shared_ptr<RecordingBattleView>>& Made();

 private:
  void Record(const std::string& line);

  int32_t mSceneType;
  BattlePlay* mPlay = nullptr;
  std::string mName;
  float mScale = 1;
  float mTimeScale = 1;
  int32_t mSteps = 0;
  std::vector<std::shared_ptr<UnitDE>> mUnits;
  std::vector<std::string> mCalls;
  std::string mLoadKey;
};

// Makes the battle host build RecordingBattleViews; clears Made().
void InstallRecordingViews();
