/*
 * Moves one shared bottom bar between the forms that borrow it and its home node. Awake publishes
 * the instance, and FindParts fills in the canvases, mask and script functions, running again
 * before each move to pick up what was not there earlier. ChangeParent applies the borrowed look,
 * and ResetParent undoes its layer, sorting and mask changes before it looks for the home node.
 */
#include "ui/panels/panel_main_bottom.h"

#include <string>

#include "base/lang/exceptions.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/ports/ui_bars_port.h"

namespace {

Platform::Engine::Handle<Platform::Engine::Canvas> BottomCanvasOf(Platform::Engine::Transform& root, const char* name) {
  Platform::Engine::Handle<Platform::Engine::Transform> child = root.Find(name);
  if (!child) return {};
  return child->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
}

// The parent is set first because local scale and anchored position are relative to it. A
// transform that is not a RectTransform only has its scale reset.
void BottomPlace(Platform::Engine::Transform& bar, Platform::Engine::Transform* parent) {
  bar.SetParent(parent);
  bar.SetLocalScale({1, 1, 1});
  if (auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&bar)) rect->SetAnchoredPosition({0, 0});
}

}  // namespace

// Goes down the tree recursively, because SetLayer is called for one object at a time; empty child
// handles are skipped.
void MainPanelSetLayerAll(Platform::Engine::Transform& root, int32_t layer) {
  root.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < root.ChildCount(); ++i)
    if (auto child = root.GetChild(i)) MainPanelSetLayerAll(*child, layer);
}

void Panel_MainBottom::Awake() {
  instance = Platform::Engine::HandleOf(this);
  _rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()));
  FindParts();
}

// Parts already found are kept, so repeated calls only search for what is absent. Both script
// functions are fetched together, on the condition that funcOnShow is not yet valid.
void Panel_MainBottom::FindParts() {
  if (!luaScript) luaScript = GetSceneObject().GetComponent<LuaScript>();
  if (LuaScript* s = luaScript.Get(); s != nullptr && !funcOnShow.IsValid()) {
    funcOnShow = s->GetFunc("OnShow");
    battleBackCallback = s->GetFunc("RigistBattlBackCallback");
  }
  if (!bgCanvas) bgCanvas = BottomCanvasOf(GetTransform(), "bg");
  if (!infoCanvas) infoCanvas = BottomCanvasOf(GetTransform(), "infoLayer");
  if (!maskImg && !mMaskPath.empty())
    if (auto at = GetTransform().Find(mMaskPath)) maskImg = at->GetSceneObject().GetComponent<Platform::Engine::Image>();
}

void Panel_MainBottom::OnDestroy() {
  // If another bar has already made itself the instance, it keeps its place.
  if (instance.Get() == this) instance = nullptr;
}

// For { "maskImg": "a/b" } the path is stored, the old image forgotten and the child "a/b"
// searched for at once; if it does not exist yet, a later FindParts finds it. Any other key
// throws.
void Panel_MainBottom::ApplyParams(const nlohmann::json& params) {
  for (const auto& [key, value] : params.items()) {
    if (key != "maskImg") throw CommonLang::ArgumentException("unknown key '" + key + "'");
    mMaskPath = value.get<std::string>();
    maskImg = nullptr;
    FindParts();
  }
}

LuaScript* Panel_MainBottom::GetLua() const { return luaScript.Get(); }

void Panel_MainBottom::CallOnShow() {
  if (funcOnShow.IsValid()) LuaScript::LuaEventDel(funcOnShow, "OnShow")();
}

void Panel_MainBottom::ChangeParent(Platform::Engine::Transform* parent, bool hideMask, bool isBattle) {
  FindParts();
  BottomPlace(GetTransform(), parent);
  CallOnShow();
  // A false hideMask leaves the mask as it is; turning it back on is left to ResetParent.
  if (hideMask && maskImg) maskImg->SetEnabled(false);
  // Battle use puts the whole bar on layer 8 with orders 100 and 110, other use takes 7 and 8, so
  // the info canvas sorts above the background in both. The second case does not touch the layer:
  // a bar lifted for battle stays on layer 8 until ResetParent.
  if (isBattle) {
    MainPanelSetLayerAll(GetTransform(), kBattleLayer);
    if (bgCanvas) bgCanvas->SetSortingOrder(100);
    if (infoCanvas) infoCanvas->SetSortingOrder(110);
  } else {
    if (bgCanvas) bgCanvas->SetSortingOrder(7);
    if (infoCanvas) infoCanvas->SetSortingOrder(8);
  }
}

void Panel_MainBottom::ResetParent() {
  FindParts();
  MainPanelSetLayerAll(GetTransform(), kUILayer);
  if (infoCanvas)
    infoCanvas->SetSortingOrder(8);
  else
    Fun::OutputLog(3, "ResetParent  infoCanvas = null");
  if (bgCanvas)
    bgCanvas->SetSortingOrder(7);
  else
    Fun::OutputLog(3, "ResetParent  bgCanvas = null");
  if (maskImg)
    maskImg->SetEnabled(true);
  else
    Fun::OutputLog(3, "ResetParent  maskImg = null");
  // Layer, orders and mask are already restored at this point, so a bar without a home node still
  // loses its battle look. It keeps its parent, and neither script function is called.
  Platform::Engine::Transform* home = UIBarsHome::baseBottomTrans.Get();
  if (home == nullptr) {
    Fun::OutputLog(3, "ResetParent  baseBottomTrans = null");
    return;
  }
  GetTransform().SetParent(home);
  GetTransform().SetLocalScale({1, 1, 1});
  if (_rectTrans)
    _rectTrans->SetAnchoredPosition({0, 0});
  else
    Fun::OutputLog(3, "ResetParent  _rectTrans = null");
  if (funcOnShow.IsValid())
    CallOnShow();
  else
    Fun::OutputLog(3, "ResetParent  funcOnShow = null");
  // Called last, when the bar is home and OnShow has run; ChangeParent never calls it.
  if (battleBackCallback.IsValid()) LuaScript::LuaEventDel(battleBackCallback, "RigistBattlBackCallback")();
}
