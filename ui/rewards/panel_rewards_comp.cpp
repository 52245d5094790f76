/*
 * Passes rewards and layout settings to the panel's LuaScript in two stages: OnShow with the
 * layout at once, then Refresh with the rewards a frame later. Awake finds the script that the
 * later steps use, and Start gives the script a reference to this component. showRewards and
 * showRewardsCallback are the state shared between ShowRewards and the delayed routine.
 */
#include "ui/rewards/panel_rewards_comp.h"

#include "frame/lua_script.h"
#include "platform/engine/scene_object.h"
#include "platform/scroller/scroller.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"

namespace {

// Takes a handle because the panel may be destroyed during the frame of waiting. Rewards and
// callback are read after the wait, so a RefreshRewards call in between changes what the script
// receives. The callback runs even when there is no script.
Platform::Engine::Routine PanelRewardsFeed(Platform::Engine::Handle<Panel_RewardsComp> panel) {
  co_await Platform::Engine::NextFrame{};
  Panel_RewardsComp* p = panel.Get();
  if (p == nullptr) co_return;
  if (LuaScript* script = p->_luaScript.Get()) {
    script->setParam("Rewards", p->showRewards != nullptr ? UITools::ToScriptValue(p->showRewards)
                                                          : Platform::Lua::LuaRef());
    script->setParam("isCsharpList", CommonLang::Dyn(true));
    script->DoLuaEvent(LuaEventEnum::Refresh);
  }
  if (p->showRewardsCallback) p->showRewardsCallback();
}

}  // namespace

void Panel_RewardsComp::Awake() { _luaScript = GetSceneObject().GetComponent<LuaScript>(); }

// SetCSharpObject is optional: a script that lacks the function is left alone.
void Panel_RewardsComp::Start() {
  LuaScript* script = _luaScript.Get();
  if (script == nullptr) return;
  const Platform::Lua::LuaRef fn = script->GetFunc("SetCSharpObject");
  if (!fn.IsValid()) return;
  LuaScript::LuaRefArgs args;
  args.push_back(UITools::ToScriptValue(this));
  LuaScript::LuaEventDel(fn, "SetCSharpObject")(args);
}

// The unnamed flag is ignored. Parameters are set before OnShow is raised so that the script can
// read them in its handler; an unset list, prefab or fly callback goes over as an empty reference.
void Panel_RewardsComp::ShowRewards(RewardData::RewardList rewards, std::function<void()> callback, bool,
                                    int32_t scaleType, FlyCallback flyCallback) {
  showRewards = std::move(rewards);
  if (LuaScript* script = _luaScript.Get()) {
    script->setParam("Scroller", _scroller ? UITools::ToScriptValue(_scroller.Get()) : Platform::Lua::LuaRef());
    script->setParam("CellPrefab", _prefab ? UITools::ToScriptValue(_prefab.Get()) : Platform::Lua::LuaRef());
    script->setParam("PreCell", CommonLang::Dyn(preCell));
    script->setParam("CellSize", CommonLang::Dyn(cellSize));
    script->setParam("ScaleType", CommonLang::Dyn(scaleType));
    script->setParam("FlyCallback", flyCallback ? UITools::ToScriptValue(flyCallback) : Platform::Lua::LuaRef());
    script->DoLuaEvent(LuaEventEnum::OnShow);
  }
  showRewardsCallback = std::move(callback);
  // Without a UI manager the feed does not start, so neither Refresh nor the callback follows.
  if (UIManager* manager = UIManager::Existing())
    manager->StartRoutine(PanelRewardsFeed(Platform::Engine::HandleOf(this)));
}

// Does not notify the script itself; the installed handler is the only one told about the new
// list.
void Panel_RewardsComp::RefreshRewards(RewardData::RewardList rewards) {
  showRewards = std::move(rewards);
  // A copy: the hook may replace itself.
  if (const RefreshRewardsHandler handler = refreshRewardsHandler) handler(showRewards);
}
