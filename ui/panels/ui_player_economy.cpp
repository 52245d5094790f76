/*
 * Finds the economy bar's widgets, moves the bar between forms and the player-info bar, and
 * forwards calls to its Lua script. ApplyParams stores the widget paths and FindParts turns them
 * into handles; both parent changes call FindParts again to pick up children that came later. A
 * move sets the worker widgets first, then the parent, then calls ClearListener. The Regist
 * methods differ only in the function name and the cache they hand to CallScript.
 */
#include "ui/panels/ui_player_economy.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/ui_player_base_info.h"

namespace {

// Walks `path` one child name at a time: for "A/B" it finds "A", then "B" below it, and takes the
// T of that object. A name that is not found ends the walk with an empty handle. An empty path
// would give the root's own component, but FindParts does not ask for one.
template <class T>
Platform::Engine::Handle<T> EconomyPart(Platform::Engine::Transform& root, const std::string& path) {
  Platform::Engine::Transform* at = &root;
  std::string_view rest = path;
  while (at != nullptr && !rest.empty()) {
    const size_t slash = rest.find('/');
    at = at->Find(rest.substr(0, slash)).Get();
    // The last name has no slash: substr has then taken all that was left, and the empty rest ends
    // the loop.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return at != nullptr ? at->GetSceneObject().GetComponent<T>() : Platform::Engine::Handle<T>();
}

}  // namespace

void UI_PlayerEconomy::OnCreate() {
  LifecycleComp::OnCreate();
  instance = Platform::Engine::HandleOf(this);
  _bindLuaScript = GetSceneObject().GetComponent<LuaScript>();
}

void UI_PlayerEconomy::OnRemoved() {
  if (instance.Get() == this) instance = nullptr;
  LifecycleComp::OnRemoved();
}

void UI_PlayerEconomy::ApplyParams(const nlohmann::json& params) {
  static constexpr std::array<std::string_view, 4> kKeys = {"img_bg_worker", "img_icon_worker", "img_btn_worker",
                                                            "txt_value_gold"};
  for (const auto& [key, value] : params.items()) {
    const auto at = std::find(kKeys.begin(), kKeys.end(), key);
    // An unknown key throws before FindParts runs; paths stored earlier in the loop stay stored.
    if (at == kKeys.end()) throw CommonLang::ArgumentException("unknown key '" + key + "'");
    // The key's position in kKeys is its slot: "txt_value_gold" comes fourth, so its path lands in
    // mPartPaths[3], where FindParts reads it. Reordering kKeys means changing the indexes there
    // too.
    mPartPaths[static_cast<size_t>(at - kKeys.begin())] = value.get<std::string>();
  }
  FindParts();
}

void UI_PlayerEconomy::FindParts() {
  using Platform::Engine::Image;
  // A widget already found is kept, even if its path has changed since; an empty handle is tried
  // again on each call.
  for (auto [part, path] : {std::pair{&img_bg_worker, &mPartPaths[0]}, std::pair{&img_icon_worker, &mPartPaths[1]},
                            std::pair{&img_btn_worker, &mPartPaths[2]}})
    if (!*part && !path->empty()) *part = EconomyPart<Image>(GetTransform(), *path);
  if (!txt_value_gold && !mPartPaths[3].empty()) txt_value_gold = EconomyPart<LangText>(GetTransform(), mPartPaths[3]);
}

Platform::Engine::Transform* UI_PlayerEconomy::InfoBar() const {
  UI_PlayerBaseInfo* info = UI_PlayerBaseInfo::instance.Get();
  return info != nullptr ? &info->GetTransform() : nullptr;
}

void UI_PlayerEconomy::SetWorkerWidgets(bool enabled) {
  for (auto* image : {img_bg_worker.Get(), img_icon_worker.Get(), img_btn_worker.Get()})
    if (image != nullptr) image->SetEnabled(enabled);
  if (LangText* gold = txt_value_gold.Get()) gold->SetEnabled(enabled);
}

void UI_PlayerEconomy::MoveUnder(Platform::Engine::Transform* parent) {
  GetTransform().SetParent(parent);
  GetTransform().SetLocalScale({1, 1, 1});
  if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()))
    rect->SetAnchoredPosition3D({0, 0, 0});
}

void UI_PlayerEconomy::ChangeParent(Platform::Engine::Transform* parent) {
  FindParts();
  if (InfoBar() == nullptr) return;
  // The background image stands for the whole group: while it is not found, no widget is hidden
  // here. ResetParent has no such test and enables whichever widgets are there.
  if (img_bg_worker) SetWorkerWidgets(false);
  MoveUnder(parent);
  CallScript(luaFuncClearListener, "ClearListener", nullptr);
}

void UI_PlayerEconomy::ResetParent() {
  FindParts();
  Platform::Engine::Transform* info = InfoBar();
  if (info == nullptr) return;
  SetWorkerWidgets(true);
  MoveUnder(info);
  CallScript(luaFuncClearListener, "ClearListener", nullptr);
}

void UI_PlayerEconomy::RegistGoldClickCallback(Action action) {
  CallScript(luaFuncRegistGoldClickCallback, "RegistGoldClickCallback", &action);
}
void UI_PlayerEconomy::RegistDiamondClickCallback(Action action) {
  CallScript(luaFuncRegistDiamondClickCallback, "RegistDiamondClickCallback", &action);
}
void UI_PlayerEconomy::RegistGoldCloseCallback(Action action) {
  CallScript(luaFuncRegistGoldCloseCallback, "RegistGoldCloseCallback", &action);
}
void UI_PlayerEconomy::RegistDiamondCloseCallback(Action action) {
  CallScript(luaFuncRegistDiamondCloseCallback, "RegistDiamondCloseCallback", &action);
}

void UI_PlayerEconomy::CallScript(Platform::Lua::LuaRef& cache, const char* name, const Action* action) {
  if (!_bindLuaScript) _bindLuaScript = GetSceneObject().GetComponent<LuaScript>();
  LuaScript* script = _bindLuaScript.Get();
  if (script == nullptr) return;
  // Only a valid function stays cached, so a name the script lacks is looked up again on the next
  // call.
  if (!cache.IsValid()) cache = script->GetFunc(name);
  if (!cache.IsValid()) return;
  const LuaScript::LuaEventDel call(cache, name);
  if (action == nullptr) {
    call();
  } else {
    LuaScript::LuaRefArgs args;
    // An empty action still goes out, as an empty LuaRef, so the script function gets one argument
    // either way. A null `action` pointer, as for ClearListener, means a call without arguments.
    args.push_back(*action ? UITools::ToScriptValue(*action) : Platform::Lua::LuaRef());
    call(args);
  }
}
