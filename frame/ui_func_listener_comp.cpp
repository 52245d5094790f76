/*
 * Ties UI elements to numbered game functions and switches them between an open and a closed look.
 * SetKey enters the component in the function module, and RegistFunc fills mFuncs with rows of id,
 * element and callback. Begin checks the whole table once; later changes arrive through OnOpenFunc
 * and OnCloseFunc. Both paths end in ApplyOpen or ApplyClosed, which change the element first and
 * call the callback last. Because a callback may change the table, the code works on copies or
 * looks a row up again after calling out.
 */
#include "frame/ui_func_listener_comp.h"

#include <algorithm>
#include <memory>

#include "base/lang/exceptions.h"
#include "frame/game_module_mgr.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// Null when there is no module manager or it holds no module, so each caller tests the result. The
// pointer is borrowed from the manager.
GameFuncModule* UIFuncCurrentModule() {
  GameModuleMgr* mgr = GameModuleMgr::Instance();
  return mgr != nullptr ? mgr->GameFuncModule().get() : nullptr;
}

// Does nothing for a null object or when no runtime is current, which lets teardown code call it
// freely.
void UIFuncDestroyObject(Platform::Engine::EngineObject* object) {
  if (object == nullptr) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(object);
}

}  // namespace

// Component names that SetControls searches for. A name added here has an effect only if its class
// derives from Selectable, since SetControls casts to that.
std::vector<std::string> UIFuncListenerComp::AllCtrlTypes{"Button", "Toggle"};

UIFuncListenerComp::~UIFuncListenerComp() {
  // The module holds listeners by address; none may outlive the object.
  if (GameFuncModule* module = UIFuncCurrentModule()) module->ForgetListener(this);
  // After OnDestroy the table is already empty and this does nothing; it matters when the object
  // ends without OnDestroy.
  RetireFuncs();
}

void UIFuncListenerComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UIFuncListenerComp, Platform::Engine::Behaviour>("UIFuncListenerComp",
                                                                     "Game.UIFuncListenerComp");
}

// Reuses a component already on the object, so a second call just gives it the new key. With an
// empty key, SetKey requests the component's destruction, and the pointer is still returned.
UIFuncListenerComp* UIFuncListenerComp::AddFuncListenerComp(Platform::Engine::SceneObject* object,
                                                            const std::string& key) {
  if (object == nullptr) throw CommonLang::ArgumentNullException("object");
  UIFuncListenerComp* comp = object->GetComponent<UIFuncListenerComp>().Get();
  if (comp == nullptr) comp = object->AddComponent<UIFuncListenerComp>().Get();
  comp->SetKey(key);
  return comp;
}

// An empty key means the component is not wanted and destroys it. Without a module the key is
// stored but registered nowhere.
void UIFuncListenerComp::SetKey(const std::string& newKey) {
  if (newKey.empty()) {
    UIFuncDestroyObject(this);
    return;
  }
  key = newKey;
  if (GameFuncModule* module = UIFuncCurrentModule()) module->RegistListener(key, this);
}

// The result points into mFuncs and becomes invalid when rows are added or removed, so it must not
// be kept across a callback.
UIFuncListenerComp::ListenerInfo* UIFuncListenerComp::FindFunc(int32_t funcId) {
  const auto found = std::find_if(mFuncs.begin(), mFuncs.end(), [funcId](const ListenerInfo& info) {
    return info.funcId == funcId;
  });
  return found != mFuncs.end() ? &*found : nullptr;
}

// A new id gets a row. A known id on the same element is left as it is, and on another element its
// row moves there. The row keeps a handle, so an element destroyed later reads as null instead of
// leaving a dangling pointer.
void UIFuncListenerComp::RegistFunc(int32_t funcId, Platform::Engine::Transform* element,
                                    FuncStateListener listener) {
  const Platform::Engine::Handle<Platform::Engine::Transform> handle =
      Platform::Engine::HandleOf(element);
  ListenerInfo* info = FindFunc(funcId);
  if (info == nullptr) {
    mFuncs.push_back(ListenerInfo{
        funcId, GameFrame::LocalShared<FuncStateListener>(std::move(listener)), handle});
    return;
  }
  if (info->transform == handle) return;
  info->transform = handle;
  // Empty and empty count as the same; otherwise only the same script or
  // plain function does.
  if (!info->listener && !listener) return;
  if (GameModuleSameHandler(info->listener.Function(), listener)) return;
  Retire(std::move(info->listener));
  info->listener = GameFrame::LocalShared<FuncStateListener>(std::move(listener));
  // Before Begin no check is needed here, because Begin goes through the whole table.
  if (isBegin) CheckFuncOpened(funcId);
}

// Switches at most one Button and one Toggle under the element: for each kind, the first that is
// not a notice cover. The `break` ends the search for that kind only, so the next kind is still
// handled.
void UIFuncListenerComp::SetControls(Platform::Engine::SceneObject& element,
                                     bool interactable) const {
  for (const std::string& kind : AllCtrlTypes) {
    // Our own notice buttons are no controls of the element: switched off
    // with it, they would stop answering taps.
    for (const auto& control : element.GetComponentsInChildren(kind, true)) {
      const bool notice = std::any_of(
          allNoticeBtn.begin(), allNoticeBtn.end(),
          [&control](const NoticeEntry& entry) { return entry.second.Get() == control.Get(); });
      if (notice) continue;
      if (auto* selectable = dynamic_cast<Platform::Engine::Selectable*>(control.Get()))
        selectable->SetInteractable(interactable);
      break;
    }
  }
}

// The predicate also retires the listener of each matching row before the row is erased. The
// element keeps its present look, apart from losing its notice button.
void UIFuncListenerComp::RemoveFuncListener(int32_t funcId) {
  std::erase_if(mFuncs, [funcId](ListenerInfo& info) {
    if (info.funcId != funcId) return false;
    Retire(std::move(info.listener));
    return true;
  });
  RemoveNoticeBtn(funcId);
}

void UIFuncListenerComp::RetireFuncs() {
  for (ListenerInfo& info : mFuncs) Retire(std::move(info.listener));
  mFuncs.clear();
}

// Empties the table and removes the covers but keeps the key, the module entry and isBegin, so
// rows can be registered again without a new SetKey.
void UIFuncListenerComp::ResetListenerComp() {
  RetireFuncs();
  DestroyNoticeBtns();
}

void UIFuncListenerComp::Begin() {
  // Set before the check, so that a callback which moves a row through RegistFunc gets that row
  // checked at once.
  isBegin = true;
  CheckAllFuncOpened();
}

void UIFuncListenerComp::CheckAllFuncOpened() {
  // Ids, not entries: a callback may change the table.
  std::vector<int32_t> ids;
  ids.reserve(mFuncs.size());
  for (const ListenerInfo& info : mFuncs) ids.push_back(info.funcId);
  // An id removed by an earlier callback is skipped inside CheckFuncOpened; one added meanwhile is
  // not part of this pass.
  for (const int32_t funcId : ids) CheckFuncOpened(funcId);
}

void UIFuncListenerComp::CheckFuncOpened(int32_t funcId) {
  // Only tests that the id is registered. The pointer is not kept, since the next call may lead to
  // a change of the table.
  if (FindFunc(funcId) == nullptr) return;
  const bool open = GameFuncModule::IsFunctionOpen(funcId);
  // Looked up again: the hook may have changed the table.
  const ListenerInfo* info = FindFunc(funcId);
  if (info == nullptr) return;
  if (open)
    ApplyOpen(*info);
  else
    ApplyClosed(*info);
}

void UIFuncListenerComp::OnOpenFunc(int32_t funcId) {
  // Every listener hears every opened id: the search stays in this loop.
  for (const ListenerInfo& info : mFuncs)
    if (info.funcId == funcId) {
      ApplyOpen(info);
      // Leaves the loop at once: the callback may have changed mFuncs, and going on would use an
      // invalid iterator.
      return;
    }
}

void UIFuncListenerComp::OnCloseFunc(int32_t funcId) {
  if (const ListenerInfo* info = FindFunc(funcId)) ApplyClosed(*info);
}

// The entry lies inside mFuncs, so the id and listener are copied before anything can move it. The
// callback runs even when the element is gone.
void UIFuncListenerComp::ApplyOpen(const ListenerInfo& entry) {
  const int32_t funcId = entry.funcId;
  const GameFrame::LocalShared<FuncStateListener> listener = entry.listener;
  if (Platform::Engine::Transform* element = entry.transform.Get()) ShowOpen(funcId, *element);
  if (listener) listener(funcId, true);
}

// Undoes every closed look without asking which one was applied: grey off, object active, notice
// button removed, controls on.
void UIFuncListenerComp::ShowOpen(int32_t funcId, Platform::Engine::Transform& element) {
  Platform::Engine::SceneObject& object = element.GetSceneObject();
  Fun::SetTransformGray(object, false, false, false, false);
  object.SetActive(true);
  RemoveNoticeBtn(funcId);
  SetControls(object, true);
}

void UIFuncListenerComp::ApplyClosed(const ListenerInfo& entry) {
  // Copies the whole row, because the type lookup or the callback may change the table that
  // `entry` points into.
  const ListenerInfo info = entry;
  const int32_t type = GameFuncModule::GetFunctionNotOpenType(info.funcId);
  if (Platform::Engine::Transform* element = info.transform.Get()) {
    Platform::Engine::SceneObject& object = element->GetSceneObject();
    // Controls go off for every type, so an unlisted type ends up with just this. It runs before
    // AddNoticeBtn, and covers from an earlier close are skipped by SetControls.
    SetControls(object, false);
    switch (type) {
      case GameFuncModule::TYPE_UNOPEN_NOTICE:
        AddNoticeBtn(info.funcId, *element);
        break;
      case GameFuncModule::TYPE_UNOPEN_HIDE:
        object.SetActive(false);
        break;
      case GameFuncModule::TYPE_UNOPEN_GRARY:
        Fun::SetTransformGray(object, true, false, false, false);
        break;
      default:
        break;
    }
  }
  if (info.listener) info.listener(info.funcId, false);
}

Platform::Engine::Button* UIFuncListenerComp::NoticeButton(int32_t funcId) const {
  for (const auto& [held, button] : allNoticeBtn)
    if (held == funcId) return button.Get();
  return nullptr;
}

// Lays an invisible button over the closed element to answer taps with a notice. One cover per id:
// a function reported closed twice does not stack a second one.
void UIFuncListenerComp::AddNoticeBtn(int32_t funcId, Platform::Engine::Transform& element) {
  if (std::any_of(allNoticeBtn.begin(), allNoticeBtn.end(),
                  [funcId](const NoticeEntry& entry) { return entry.first == funcId; }))
    return;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return;
  Platform::Engine::SceneObject* cover =
      runtime->CreateUIObject("FuncNoticeBtn_" + std::to_string(funcId), &element).Get();
  if (cover == nullptr) return;
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&cover->GetTransform());
  // Size and anchors are copied only when both transforms are rectangles; otherwise the cover
  // keeps those it was created with.
  if (const auto* source = dynamic_cast<const Platform::Engine::RectTransform*>(&element);
      rect != nullptr && source != nullptr) {
    rect->SetSizeDelta(source->GetSizeDelta());
    rect->SetAnchorMin(source->GetAnchorMin());
    rect->SetAnchorMax(source->GetAnchorMax());
  }
  cover->GetTransform().SetLocalPosition(Platform::Engine::Vector3{0, 0, 0});
  cover->GetTransform().SetLocalScale(Platform::Engine::Vector3{1, 1, 1});
  // Alpha 0 keeps the cover unseen while it takes the taps.
  cover->AddComponent<Platform::Engine::Image>()->SetColor(Platform::Engine::Color{1, 1, 1, 0});
  const Platform::Engine::Handle<Platform::Engine::Button> button =
      cover->AddComponent<Platform::Engine::Button>();
  // The click handler holds a handle instead of `this`, so a tap after the component is gone does
  // nothing. `pressed` is only compared as an address, never read through.
  const Platform::Engine::Handle<UIFuncListenerComp> self = Platform::Engine::HandleOf(this);
  const Platform::Engine::Button* pressed = button.Get();
  button->OnClick().AddListener([self, pressed] {
    if (const UIFuncListenerComp* comp = self.Get()) comp->OnNoticeClick(pressed);
  });
  allNoticeBtn.emplace_back(funcId, button);
}

// Finds the id by the button's address. An unknown button leaves funcId at 0, and ids below 1 show
// nothing; neither does a notice number of 0 or less.
void UIFuncListenerComp::OnNoticeClick(const Platform::Engine::Button* button) const {
  int32_t funcId = 0;
  for (const auto& [held, entry] : allNoticeBtn)
    if (entry.Get() == button) funcId = held;
  if (funcId < 1) return;
  const int32_t lang = GameFuncModule::GetFunctionNotOpenNotice(funcId);
  if (lang > 0) FloatText::Show(lang, CommonLang::Str::Null(), 1.0f, "Warning");
}

void UIFuncListenerComp::RemoveNoticeBtn(int32_t funcId) {
  const auto found =
      std::find_if(allNoticeBtn.begin(), allNoticeBtn.end(),
                   [funcId](const NoticeEntry& entry) { return entry.first == funcId; });
  if (found == allNoticeBtn.end()) return;
  // Read before the erase, which invalidates `found`. The whole cover object is then destroyed,
  // not just its Button component.
  Platform::Engine::Button* button = found->second.Get();
  allNoticeBtn.erase(found);
  if (button != nullptr) UIFuncDestroyObject(&button->GetSceneObject());
}

void UIFuncListenerComp::DestroyNoticeBtns() {
  // Moved out first, so the member is already empty while the covers are destroyed. A moved-from
  // vector has no guaranteed content, hence the clear.
  const std::vector<NoticeEntry> buttons = std::move(allNoticeBtn);
  allNoticeBtn.clear();
  for (const auto& [funcId, button] : buttons)
    if (Platform::Engine::Button* live = button.Get()) UIFuncDestroyObject(&live->GetSceneObject());
}

void UIFuncListenerComp::Canceled() {
  // Set before the destruction so that OnDestroy leaves the module's entry for the key alone; the
  // destructor still calls ForgetListener.
  beCanceled = true;
  UIFuncDestroyObject(this);
}

void UIFuncListenerComp::OnDestroy() {
  if (!beCanceled) {
    if (GameFuncModule* module = UIFuncCurrentModule()) {
      // Only our own entry: a listener that took the key keeps it.
      if (module->GetListener(key) == this) module->ClearListener(key);
    }
  }
  // Releases the callbacks and covers now instead of waiting for the destructor, which may run
  // later.
  RetireFuncs();
  DestroyNoticeBtns();
  isDestroy = true;
}
