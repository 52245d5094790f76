/*
 * Turns view calls into text lines that a test can compare, without drawing. An override first
 * updates the state its getter exposes, then hands a line to Record, the one place that stores
 * lines and throws on request. Loading is imitated by a keyed routine that reports to the play
 * given through SetBattlePlay, so that call has to come first. InstallRecordingViews points the
 * host's factory at this class and shares ownership of the views with Made().
 */
#include "battle_flow/testing/recording_battle_view.h"

#include <stdexcept>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "frame/coroutine_mgr.h"
#include "platform/engine/routine.h"

namespace {

// Counted across all views, so each load gets its own routine key: RecordingBattleView_1, then
// RecordingBattleView_2.
int32_t gLoadCount = 0;

std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

RecordingBattleView::RecordingBattleView(int32_t sceneType) : mSceneType(sceneType) {}

// The line is stored before the throw, so a failing call still counts. The name is the text up to
// the first blank; a line without one is matched whole.
void RecordingBattleView::Record(const std::string& line) {
  mCalls.push_back(line);
  const auto name = line.substr(0, line.find(' '));
  if (throwOn.count(name) != 0) throw std::runtime_error("view failure in " + name);
}

// A plain prefix match: "Show" also counts "ShowEffect" and "ShowBattleUI" lines.
int32_t RecordingBattleView::Count(const std::string& prefix) const {
  int32_t n = 0;
  for (const auto& call : mCalls)
    if (call.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

void RecordingBattleView::SetBattlePlay(BattlePlay* battlePlay, bool visible) {
  mPlay = battlePlay;
  InBackGround = !visible;
  Record("SetBattlePlay " + Flag(visible));
}

void RecordingBattleView::StartLoad() {
  Record("StartLoad");
  auto* mgr = CoroutineMgr::Instance();
  // Without a manager the view never becomes ready.
  if (mgr == nullptr) return;
  mLoadKey = "RecordingBattleView_" + std::to_string(++gLoadCount);
  // The routine holds the view weakly, so a pending load does not keep it alive. The view must be
  // owned by a shared_ptr, or the lock below finds nothing.
  std::weak_ptr<RecordingBattleView> weak = weak_from_this();
  // State goes in as parameters because a coroutine keeps copies of them in its frame, while
  // captures would die with the lambda.
  auto load = [](std::weak_ptr<RecordingBattleView> self, std::string key) -> Platform::Engine::Routine {
    co_await Platform::Engine::NextFrame{};
    // Comes before the lock, so the key is stopped even when the view is gone.
    if (auto* mgr = CoroutineMgr::Instance()) mgr->StopKeyCor(key);
    auto view = self.lock();
    if (view == nullptr) co_return;
    view->IsReady = true;
    if (view->mPlay != nullptr) view->mPlay->OnBattleObjectLoadSuccess();
  };
  mgr->StarCor(mLoadKey, load(weak, mLoadKey), false);
}

void RecordingBattleView::SetName(const std::string& name) {
  mName = name;
  Record("SetName " + name);
}

void RecordingBattleView::SetLocalScale(float scale) {
  mScale = scale;
  // The fraction is cut: 1.5 is recorded as 1. SetTimeScale keeps six decimals.
  Record("SetLocalScale " + std::to_string(static_cast<int32_t>(scale)));
}

void RecordingBattleView::UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) {
  ++mSteps;
  Record("UpdateByCoroutine " + std::to_string(intervalMS) + " " + std::to_string(delayMS));
}

void RecordingBattleView::Show() {
  InBackGround = false;
  Record("Show");
}

void RecordingBattleView::Hide() {
  InBackGround = true;
  Record("Hide");
}

void RecordingBattleView::SetVisible(bool visible) { Record("SetVisible " + Flag(visible)); }

void RecordingBattleView::ToForeGround() {
  InBackGround = false;
  Record("ToForeGround");
}

void RecordingBattleView::ToBackGround() {
  InBackGround = true;
  Record("ToBackGround");
}

void RecordingBattleView::SetTimeScale(float timeScale) {
  mTimeScale = timeScale;
  Record("SetTimeScale " + std::to_string(timeScale));
}

void RecordingBattleView::ShowBattleUI(BattleControl*, const CommonLang::Str& showTitle, bool showSkip,
                                       bool showBack, bool isReplay, bool isLocalBattle) {
  Record("ShowBattleUI " + std::string(showTitle.view()) + " " + Flag(showSkip) + " " + Flag(showBack) +
         " " + Flag(isReplay) + " " + Flag(isLocalBattle));
}

void RecordingBattleView::AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  mUnits.push_back(unitDE);
  Record("AppendRenderUnit");
}

std::shared_ptr<SpellDE> RecordingBattleView::AppendRenderSpell(CommonAIClient::ZoneSpell&) {
  Record("AppendRenderSpell");
  return nullptr;
}

void RecordingBattleView::RemoveRenderSpell(CommonAIClient::ZoneSpell&) { Record("RemoveRenderSpell"); }

void RecordingBattleView::OnUnitHpChanged(int32_t force, int32_t index, int64_t currentHp, int64_t maxHp) {
  Record("OnUnitHpChanged " + std::to_string(force) + " " + std::to_string(index) + " " +
         std::to_string(currentHp) + " " + std::to_string(maxHp));
}

void RecordingBattleView::ShowEffect(const CommonAI::Zone::AddEffectEvent&) { Record("ShowEffect"); }

void RecordingBattleView::OnGameOverEvent(bool isWin) { Record("OnGameOverEvent " + Flag(isWin)); }

bool RecordingBattleView::SetBackGround(const std::string& path) {
  const bool loaded = missingBackGrounds.count(path) == 0;
  Record("SetBackGround " + path + (loaded ? "" : " missing"));
  return loaded;
}

void RecordingBattleView::PlayBGM(const CommonLang::Str& bgm) { Record("PlayBGM " + std::string(bgm.view())); }

std::vector<std::shared_ptr<RecordingBattleView>>& RecordingBattleView::Made() {
  // The list keeps views alive after their battle drops them, until the next install.
  static std::vector<std::shared_ptr<RecordingBattleView>> made;
  return made;
}

void InstallRecordingViews() {
  RecordingBattleView::Made().clear();
  BattleMain::CreateBattleObject = [](int32_t sceneType) -> std::shared_ptr<IBattleView> {
    auto view = std::make_shared<RecordingBattleView>(sceneType);
    RecordingBattleView::Made().push_back(view);
    return view;
  };
}
