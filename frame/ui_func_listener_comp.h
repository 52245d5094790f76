#pragma once

// UIFuncListenerComp: the function-unlock listener on a UI panel. It keeps
// the elements of its registered functions in their state: open (plain,
// visible, controls interactive) or closed as the not-open type says
// (controls off, then greyed, hidden, or covered by a transparent notice
// button whose tap shows why the function is closed). States are applied
// from Begin on and on every open or close notice for a registered id.
//
// Registered under a key in the module of GameModuleMgr::Instance(); a
// component whose key another takes over is destroyed and leaves the key
// to the new one. Without a manager or module nothing is registered.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/function_enum.h"
#include "frame/game_func_module.h"
#include "frame/listener_walks_internal.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class UIFuncListenerComp : public Platform::Engine::Behaviour, public IFunctionListener {
 public:
  using FuncStateListener = IFunctionListener::FuncStateListener;
  using ListenerInfo = IFunctionListener::ListenerInfo;

  UIFuncListenerComp() { mFuncsInPlace = true; }
  ~UIFuncListenerComp() override;

  // Registers the component as "UIFuncListenerComp"
  // ("Game.UIFuncListenerComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The control kinds switched on and off, by registered type name
  // (default "Button", "Toggle").
  static std::vector<std::string> AllCtrlTypes;

  // The object's component (added when it has none) after SetKey(key).
  // Throws CommonLang::ArgumentNullException for a null object.
  static UIFuncListenerComp* AddFuncListenerComp(Platform::Engine::SceneObject* object,
                                                 const std::string& key);

  // An empty key destroys the component; otherwise registers it under key.
  void SetKey(const std::string& newKey);
  const std::string& Key() const noexcept { return key; }
  bool IsDestroy() const noexcept { return isDestroy; }
  bool IsBegin() const noexcept { return isBegin; }
  bool BeCanceled() const noexcept { return beCanceled; }

  void RegistFunc(int32_t funcId, Platform::Engine::Transform* element, FuncStateListener listener);
  void RegistFunc(FunctionEnum functionEnum, Platform::Engine::Transform* element,
                  FuncStateListener listener) {
    RegistFunc(static_cast<int32_t>(functionEnum), element, std::move(listener));
  }
  void RemoveFuncListener(int32_t funcId);
  void ResetListenerComp();
  void Begin();
  bool IsFuncOpen(int32_t funcId) const { return GameFuncModule::IsFunctionOpen(funcId); }

  const std::vector<ListenerInfo>& RegistFuncs() const noexcept { return mFuncs; }
  // The notice button over `funcId`'s element, or null.
  Platform::Engine::Button* NoticeButton(int32_t funcId) const;
  size_t NoticeButtonCount() const noexcept { return allNoticeBtn.size(); }

  // --- IFunctionListener ---
  void OnOpenFunc(int32_t funcId) override;
  void OnCloseFunc(int32_t funcId) override;
  void Canceled() override;

 protected:
  void OnDestroy() override;

 private:
  using NoticeEntry = std::pair<int32_t, Platform::Engine::Handle<Platform::Engine::Button>>;

  ListenerInfo* FindFunc(int32_t funcId);
  // Empties the table, letting go of its callbacks through Retire.
  void RetireFuncs();
  void CheckFuncOpened(int32_t funcId);
  void CheckAllFuncOpened();
  // Both copy what they need first: the callback may change the table.
  void ApplyOpen(const ListenerInfo& entry);
  void ApplyClosed(const ListenerInfo& entry);
  // The element's side of ApplyOpen, kept out of the notice's own path.
  [[gnu::noinline]] void ShowOpen(int32_t funcId, Platform::Engine::Transform& element);
  // The first control of each kind in AllCtrlTypes on the element or its
  // children.
  void SetControls(Platform::Engine::SceneObject& element, bool interactable) const;
  void AddNoticeBtn(int32_t funcId, Platform::Engine::Transform& element);
  void RemoveNoticeBtn(int32_t funcId);
  void DestroyNoticeBtns();
  void OnNoticeClick(const Platform::Engine::Button* button) const;

  // The registered functions are mFuncs, beside the vtable pointer.
  std::string key;
  bool isBegin = false;
  bool beCanceled = false;
  bool isDestroy = false;
  std::vector<NoticeEntry> allNoticeBtn;
};
