/*
 * Describes the floating-text classes to Lua and registers their components with the engine. Each
 * binder function builds the description of one class, with its script name, base and members, and
 * RegisterUiFloatsLuaTypes adds these functions to the Lua registry by name.
 * RegisterUiFloatsComponents is a separate step that calls the types' own RegisterType. Scripts
 * depend on the strings given here, so renaming a C++ member or class must not change them.
 */
#include "ui/panels/floats_lua_types.h"

#include <memory>
#include <string>
#include <utility>

#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_icon_text.h"
#include "ui/panels/float_manager.h"
#include "ui/panels/float_reward_text.h"
#include "ui/panels/float_reward_text_item.h"
#include "ui/panels/float_text.h"
#include "ui/panels/float_text_fly_animation.h"
#include "ui/panels/float_text_panel.h"

namespace {

using CommonLang::Str;
using Platform::Lua::ClassBinder;

// The text, icon and dungeon binders take this one as their base, so a member added here becomes
// part of all three.
ClassBinder<FloatBase> FloatsLuaBaseBinder() {
  ClassBinder<FloatBase> b("FloatBase");
  b.Base(Platform::Lua::EngineBehaviourBinder()).Field("hoding", &FloatBase::hoding);
  return b;
}

// The script name "FloatText" differs from the C++ class name. The argument names follow the order
// of each lambda's parameters; keep the two in step when a signature changes.
ClassBinder<FloatTextComp> FloatsLuaTextBinder() {
  using F = FloatTextComp;
  ClassBinder<F> b("FloatText");
  // ShowContent writes both `waitTime` and `waitForSeconds`, so a value set by a script lasts only
  // until the next tip is shown on that object.
  b.Base(FloatsLuaBaseBinder())
      .Static("Show", [](int32_t lang, const Str& str, float time, const std::string& type) { F::Show(lang, str, time, type); },
              {"lang", "str", "time", "showTextType"})
      .Static("Show_940410321", [] { F::Show_940410321(); })
      .Static("Show_InBattle", [] { F::Show_InBattle(); })
      .Static("CheckNotEnoughPlayAudio", [](int32_t lang) { F::CheckNotEnoughPlayAudio(lang); }, {"lang"})
      .Method("ShowContent",
              [](F& f, int32_t lang, const Str& str, float time, const std::string& type) {
                // Acts on the given tip at once, unlike the static Show, which goes through
                // FloatManager.
                f.ShowContent(lang, str, time, type);
              },
              {"lang", "str", "time", "showTextType"})
      .Field("waitTime", &F::waitTime)
      .Field("waitForSeconds", &F::waitForSeconds);
  return b;
}

// The constructor lets a script make an entry and fill it field by field. The key `contetn` is
// spelled like the C++ member, and scripts have to use that spelling.
ClassBinder<FloatTextData> FloatsLuaDataBinder() {
  ClassBinder<FloatTextData> b("FloatTextData");
  b.Constructor<>()
      .Field("ID", &FloatTextData::ID)
      .Field("iconPath", &FloatTextData::iconPath)
      .Field("contetn", &FloatTextData::contetn)
      .Field("textType", &FloatTextData::textType)
      .Field("showTime", &FloatTextData::showTime);
  return b;
}

// No constructor is bound, so this binder gives scripts the manager through `Instance` and no way
// to make a second one.
ClassBinder<FloatManager> FloatsLuaManagerBinder() {
  using M = FloatManager;
  ClassBinder<M> b("FloatManager");
  // The getter asks for the manager when it is called instead of capturing one, so building the
  // binder needs no manager. The counters and cache lists are bound as plain members: a script's
  // write goes straight into the manager's state, with no check here.
  b.StaticProperty("Instance", [] { return M::SharedInstance(); })
      .Method("AddFloatText", [](M& m, int32_t lang, float time) { m.AddFloatText(lang, time); }, {"langID", "time"})
      .Method("AddFloatText_Content",
              [](M& m, const Str& content, float time, bool isWarning) { m.AddFloatText_Content(content, time, isWarning); },
              {"content", "time", "isWarning"})
      .Field("cacheNum", &M::cacheNum)
      .Field("curShowNum", &M::curShowNum)
      .Field("cacheFloats", &M::cacheFloats)
      .Field("cacheFloatTexts", &M::cacheFloatTexts)
      .Field("waitTime", &M::waitTime);
  return b;
}

// Adds only the static Show to what the FloatBase binder gives.
ClassBinder<FloatIconText> FloatsLuaIconBinder() {
  ClassBinder<FloatIconText> b("FloatIconText");
  b.Base(FloatsLuaBaseBinder())
      .Static("Show", [](int32_t lang, const Str& str, const std::string& path) { FloatIconText::Show(lang, str, path); },
              {"lang", "str", "path"});
  return b;
}

// Title, description and icon all have the same type, so the compiler cannot notice a swap. The
// order in the lambda, in the call and in the name list must agree.
ClassBinder<FloatDungeonText> FloatsLuaDungeonBinder() {
  ClassBinder<FloatDungeonText> b("FloatDungeonText");
  b.Base(FloatsLuaBaseBinder())
      .Static("Show", [](const Str& title, const Str& desc, const Str& icon) { FloatDungeonText::Show(title, desc, icon); },
              {"title", "desc", "iconPath"});
  return b;
}

// Scripts can build a reward entry by hand. Item_FloatRewardText::Reset compares the type as exact
// text, so "item" in lower case would match no branch and write no name.
ClassBinder<FloatRewardData> FloatsLuaRewardDataBinder() {
  ClassBinder<FloatRewardData> b("FloatRewardData");
  b.Constructor<>()
      .Field("reward", &FloatRewardData::reward)
      .Field("rewardType", &FloatRewardData::rewardType)
      .Field("titleLanguageID", &FloatRewardData::titleLanguageID);
  return b;
}

// The base is UIBase, not FloatBase, so `hoding` is not among the members here. Reading `Instance`
// is more than a plain read: it may make the panel, and it gives null when that fails, so a script
// should test the result.
ClassBinder<FloatRewardText> FloatsLuaRewardBinder() {
  using R = FloatRewardText;
  ClassBinder<R> b("FloatRewardText");
  b.Base(UIBaseClassBinder())
      .StaticProperty("Instance", [] { return R::Instance(); })
      .Static("Show",
              [](const CommonLang::Ref<RewardData>& reward, const std::string& type, int32_t title) {
                // This only queues the reward; a line shows it once the panel's Update takes it
                // from the queue.
                R::Show(reward, type, title);
              },
              {"reward", "type", "titleLanguageID"})
      .Method("OnMapSelectChange",
              [](R& r, const std::string& key, const GameEventManager::EventArgs& args) { r.OnMapSelectChange(key, args); },
              {"key", "args"})
      .Method("Update", [](R& r) { r.Update(); })
      .Field("cacheNum", &R::cacheNum)
      .Field("showNum", &R::showNum)
      .Field("waitTime", &R::waitTime)
      .Field("curTime", &R::curTime);
  return b;
}

// Reset is the one member added to the UIBase binder; the line's parts, tween and positions are
// not bound.
ClassBinder<Item_FloatRewardText> FloatsLuaRewardItemBinder() {
  using I = Item_FloatRewardText;
  ClassBinder<I> b("Item_FloatRewardText");
  b.Base(UIBaseClassBinder())
      .Method("Reset",
              [](I& i, const CommonLang::Ref<RewardData>& reward, const std::string& type, int32_t title) {
                // A null reward is passed on unchecked, because Reset handles it by hiding the
                // line.
                i.Reset(reward, type, title);
              },
              {"reward", "Type", "titleLanguageID"});
  return b;
}

}  // namespace

// Hands over the functions themselves, not finished binders. Each name is written twice, here and
// inside its binder function, and the two must stay equal. The fly animation, the panel and its
// item have no entry here, although they are registered as components below.
void RegisterUiFloatsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("FloatBase", &FloatsLuaBaseBinder);
  registry.AddBinder("FloatText", &FloatsLuaTextBinder);
  registry.AddBinder("FloatTextData", &FloatsLuaDataBinder);
  registry.AddBinder("FloatManager", &FloatsLuaManagerBinder);
  registry.AddBinder("FloatIconText", &FloatsLuaIconBinder);
  registry.AddBinder("FloatDungeonText", &FloatsLuaDungeonBinder);
  registry.AddBinder("FloatRewardData", &FloatsLuaRewardDataBinder);
  registry.AddBinder("FloatRewardText", &FloatsLuaRewardBinder);
  registry.AddBinder("Item_FloatRewardText", &FloatsLuaRewardItemBinder);
}

// FloatBase goes ahead of the types that name it as their base, such as FloatTextComp.
// FloatTextData, FloatManager and FloatRewardData are absent here, as this list covers only the
// component types; a new component of this group needs its own line.
void RegisterUiFloatsComponents(Platform::Engine::ComponentRegistry& registry) {
  FloatBase::RegisterType(registry);
  FloatTextComp::RegisterType(registry);
  FloatTextFlyAnimation::RegisterType(registry);
  FloatIconText::RegisterType(registry);
  FloatDungeonText::RegisterType(registry);
  FloatRewardText::RegisterType(registry);
  Item_FloatRewardText::RegisterType(registry);
  FloatTextPanel::RegisterType(registry);
  FloatTextItem::RegisterType(registry);
}
