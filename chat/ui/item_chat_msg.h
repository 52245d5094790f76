#pragma once

// Item_ChatMsg: one row of the chat window's message list. The row does
// not choose how it looks: RefreshItem stores the message and hands the
// row to the script layer's HandlerViewMessage, which calls back into
// RefreshTextMsg (a bubble, right for the player's own message, left with
// name and honours for others), RefreshSystemMsg (a centred line) or the
// part accessors. Rows are recycled, so each refresh sets all it shows.
//
// Gestures on the head icon and the bubble: a short press released is a
// tap; a long press never is; a drag first passes to the list's scroll
// rect, and a sideways swipe past DragDistance opens or closes the chat
// window's channel panel instead of scrolling.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"

class IMGameUserInfo;
class LangText;
class Message;
class UIEventTrigger;
class UI_Chat;
namespace Platform::Engine {
class Image;
class LayoutElement;
class RectTransform;
class SceneObject;
class ScrollRect;
class Transform;
}  // namespace Platform::Engine

class Item_ChatMsg : public UIBase {
 public:
  using MessageRef = CommonLang::Ref<Message>;
  using ChatMsgDetailViewHandler = std::function<void(const MessageRef& msgInfo, Item_ChatMsg* chatMsgItem)>;
  template <class T>
  using H = Platform::Engine::Handle<T>;

  static constexpr float kMinBubbleWidth = 125;
  static constexpr float kMaxBubbleWidth = 755;
  static constexpr float kMinBubbleHeight = 93;
  static constexpr float kOwnHeightCut = 43;
  static constexpr float kOtherHeightCut = 60;
  static constexpr const char* kDefaultBubbleSprite = "UIAtlas/PlayerHeadIcon/SettingIcon_3001";
  static constexpr const char* kTipsForm = "UI_ChatFunctionTips";

  // The script layer's view hook; see the top comment.
  static inline ChatMsgDetailViewHandler HandlerViewMessage;

  // --- parts (found when the component is created; empty when missing)
  H<Platform::Engine::RectTransform> HeadIconRect;
  H<Platform::Engine::Image> HeadIconImg;
  H<Platform::Engine::Image> HeadFrameImg;
  H<UIEventTrigger> HeadIconEventTrigger;
  H<Platform::Engine::Transform> NameTrans;
  H<LangText> NameText;
  H<Platform::Engine::Image> HonourIconImg_1;
  H<Platform::Engine::Image> HonourIconImg_2;
  H<Platform::Engine::Image> HonourIconImg_3;
  H<LangText> HonourLevelText_1;
  H<LangText> HonourLevelText_2;
  H<LangText> HonourLevelText_3;
  H<Platform::Engine::RectTransform> BubbleRect;
  H<Platform::Engine::LayoutElement> BubbleLayoutElement;
  H<Platform::Engine::Image> TextMsgBubbleImg;
  H<UIEventTrigger> BubbleEventTrigger;
  H<Platform::Engine::Image> TextMsgBubbleCatPendantImg;
  H<Platform::Engine::Transform> Trans_TextMsg;
  H<LangText> TextMsgText;
  H<Platform::Engine::Transform> Trans_SystemMsg;
  H<LangText> SystemMsgText;
  H<Platform::Engine::Transform> Trans_CustomMsg;
  H<Platform::Engine::Image> Img_CustomIcon;
  H<Platform::Engine::RectTransform> RectTrans_CustomIcon;
  H<LangText> CustomTitleText;
  H<LangText> CustomMsgText;

  // --- state
  MessageRef msgEntity;
  H<UI_Chat> uiChatPanel;
  H<Platform::Engine::ScrollRect> _parentScrollRect;
  int64_t fromGameUserID = 0;
  int32_t DragDistance = 0;
  Platform::Engine::Vector2 BeginDragPos;
  bool LeftRightDragStatus = false;
  bool ToBottomDragStatus = false;
  bool showMsgTips = false;
  H<Platform::Engine::SceneObject> msgTipsObj;
  // What a tap on the bubble does; set by the script layer.
  std::function<void()> ClickCallback;

  // Stores the three values, resets fromGameUserID and calls the hook.
  void RefreshItem(const MessageRef& msgInfo, UI_Chat* uiChat, Platform::Engine::ScrollRect* scrollRect);
  // Lays the row out as a text bubble; the sizes are the measured text's.
  void RefreshTextMsg(const MessageRef& msgInfo, float msgWidth, float msgHeight);
  // Lays the row out as a system line; `itemWidth` is not read.
  void RefreshSystemMsg(const MessageRef& msgInfo, float itemWidth, float itemHeight);
  // The bubble's long press (opens the function tips); the hook attaches it.
  void OnBubblePointerLongEventTrigger(Platform::Engine::SceneObject* obj);

  // The gesture handlers the creation step attaches.
  void OnHeadIconPointerUp();
  void OnBubblePointerUp();
  void OnItemBeginDrag(const Platform::Engine::PointerEvent& eventData);
  void OnItemDrag(const Platform::Engine::PointerEvent& eventData);
  void OnHeadIconEndDrag(const Platform::Engine::PointerEvent& eventData);
  void OnBubbleEndDrag(const Platform::Engine::PointerEvent& eventData);

  // The sender header from a profile (nothing for null); `imUserId` is the
  // sender's chat user id.
  void RefreshSenderHeader(const CommonLang::Ref<IMGameUserInfo>& info, int64_t imUserId);

  // Preferred bubble sizes (exposed for the measuring code and tests).
  static float BubbleWidthFor(float msgWidth);
  static float BubbleHeightFor(float msgHeight, bool ownMessage);

 protected:
  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;
  void ClearScriptHooks() override;

 private:
  // Finds the parts and attaches the gestures once the children exist.
  void EnsureParts();
  void FindParts();
  void AttachGestures();
  bool ChannelPanelShown() const;
  bool IsOwnMessage(const Message& msg) const;

  // Answers of the user request of an earlier refresh find it expired.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
  bool mPartsFound = false;
  // A swipe ended since the last press, so its release is no tap.
  bool mSwipeEnded = false;
};
