#pragma once

// Item_ChatFriend: one chat user in the friend panel: head, name, power,
// last-online time, server and the buttons of the panel's tab (1 friends:
// send a message; 2 applications: refuse, agree; 3 search: add friend),
// with a selection toggle in batch mode (content at x 172). The add-friend
// request is the one chat change the row makes itself.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/tween.h"

class IMGameUserInfo;
class IMUserEntity;
class LangText;
class UIEventTrigger;
class UI_Chat;
namespace Platform::Engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Toggle;
}  // namespace Platform::Engine

class Item_ChatFriend : public UIBase {
 public:
  template <class T>
  using H = Platform::Engine::Handle<T>;

  static constexpr float kClosedX = 0;
  static constexpr float kBatchX = 172;
  static constexpr float kSlideTime = 0.5f;
  static constexpr const char* kOnlineColor = "#30AF17";
  static constexpr const char* kOfflineColor = "#929796";

  // --- parts
  H<Platform::Engine::RectTransform> _containerRect;
  H<Platform::Engine::Image> _headIconImg;
  H<Platform::Engine::Image> _headFrameImg;
  H<UIEventTrigger> _headIconEventTrigger;
  H<LangText> _nameText;
  H<LangText> _powerText;
  H<LangText> _offlineTimeText;
  H<LangText> _serverNameText;
  H<Platform::Engine::Button> _sendMsgBtn;
  H<Platform::Engine::Button> _addFriendBtn;
  H<Platform::Engine::Image> _addFriendIconImg;
  H<Platform::Engine::Button> _refuseBtn;
  H<Platform::Engine::Button> _agreeBtn;
  H<Platform::Engine::Toggle> _toggle;

  // --- state
  CommonLang::Ref<IMUserEntity> imUserEntity;
  CommonLang::Ref<IMGameUserInfo> gameUserInfo;
  H<Platform::Engine::ScrollRect> parentScrollRect;
  H<UI_Chat> uiChatPanel;
  bool IsBatchStatus = false;

  // --- actions the panel sets (chat user id)
  std::function<void(bool isOn, int64_t imUserId)> ToggleAction;
  std::function<void(int64_t imUserId)> SendMsgAction;
  std::function<void(int64_t imUserId)> RefuseAction;
  std::function<void(int64_t imUserId)> AgreeAction;

  // `toggleType` is the panel's tab (1, 2 or 3); `isAllSelectStatus` is not
  // read; `itemType` 2 snaps the content to the batch position, 1 closed.
  void RefreshItem(const CommonLang::Ref<IMUserEntity>& userEntity, Platform::Engine::ScrollRect* scrollRect,
                   int32_t toggleType, bool isBatchStatus, bool isAllSelectStatus, int32_t itemType, bool isSelect,
                   UI_Chat* chatPanel);

  // Input handlers (attached at creation; callable for scripts and tests).
  void OnSendMsgClick();
  void OnRefuseClick();
  void OnAgreeClick();
  void OnAddFriendClick();
  void OnToggleChanged(bool isOn);
  void OnHeadIconPointerDown();

 protected:
  void OnCreate() override;
  void Start() override;
  void ClearScriptHooks() override;

 private:
  // Finds the parts and attaches the input once the children exist.
  void EnsureParts();
  void FindParts();
  void AttachInput();
  void MoveContent(float x, float duration, std::function<void()> onEnd = {});
  // Sets the add-friend button's input and gray look.
  void SetAddFriendState(bool takesInput, bool gray);
  int64_t UserId() const;

  bool mPartsFound = false;
  Platform::Engine::TweenHandle mContentTween;
};
