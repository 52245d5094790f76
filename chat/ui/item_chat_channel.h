#pragma once

// Item_ChatChannel: one private conversation in the channel panel. The
// content slides: at x 0 closed, at 255 swiped open (pin and delete
// buttons showing), at 130 in batch mode (selection toggle showing). The
// row reports choices through the actions its panel sets before each
// refresh and changes no chat data itself.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/tween.h"

class IMChannelEntity;
class LangText;
class UIEventTrigger;
namespace Platform::Engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Toggle;
}  // namespace Platform::Engine

class Item_ChatChannel : public UIBase {
 public:
  using Str = CommonLang::Str;
  template <class T>
  using H = Platform::Engine::Handle<T>;

  static constexpr float kClosedX = 0;
  static constexpr float kBatchX = 130;
  static constexpr float kOpenX = 255;
  static constexpr float kSlideTime = 0.5f;

  // --- parts
  H<Platform::Engine::Image> _selectImg;
  H<Platform::Engine::Button> _selectBtn;
  H<UIEventTrigger> _eventTrigger;
  H<Platform::Engine::RectTransform> _containerRect;
  H<Platform::Engine::Toggle> _toggle;
  H<Platform::Engine::Image> _headIconImg;
  H<Platform::Engine::Image> _headFrameImg;
  H<LangText> _nameText;
  H<LangText> _msgText;
  H<LangText> _timeText;
  H<Platform::Engine::Button> _topBtn;
  H<LangText> _topText;
  H<Platform::Engine::Button> _deleteBtn;

  // --- state
  CommonLang::Ref<IMChannelEntity> channelEntity;
  H<Platform::Engine::ScrollRect> _parentScrollRect;
  int32_t DragDistance = 0;
  Platform::Engine::Vector2 BeginDragPos;
  bool LeftRightDragStatus = false;
  bool ToBottomDragStatus = false;
  bool IsBatchStatus = false;

  // --- actions the panel sets
  std::function<void(const Str& channelId)> ClickAction;
  std::function<void(bool isOn, const Str& channelId)> ToggleAction;
  std::function<void(bool wantTop, const Str& channelId)> TopAction;
  std::function<void(const Str& channelId)> DeleteAction;

  // `isAllSelectStatus` is not read; `itemType` 1 is the normal list, 2
  // the list after batch mode was entered.
  void RefreshItem(const CommonLang::Ref<IMChannelEntity>& channelEntity, Platform::Engine::ScrollRect* scrollRect,
                   bool isBatchStatus, bool isAllSelectStatus, int32_t itemType, bool isSelect);
  // Colours the row as the opened session or not.
  void ChangeSelectStatus(bool isSelect);

  // Input handlers (attached at creation; callable for scripts and tests).
  void OnSelectClick();
  void OnToggleChanged(bool isOn);
  void OnTopClick();
  void OnDeleteClick();
  void OnSelectBeginDrag(const Platform::Engine::PointerEvent& eventData);
  void OnSelectDrag(const Platform::Engine::PointerEvent& eventData);
  void OnSelectEndDrag(const Platform::Engine::PointerEvent& eventData);

 protected:
  void OnCreate() override;
  void Start() override;
  void ClearScriptHooks() override;

 private:
  // Finds the parts and attaches the input once the children exist.
  void EnsureParts();
  void FindParts();
  void AttachInput();
  // Moves the content to x over `duration` (0: at once); `onEnd` after.
  void MoveContent(float x, float duration, std::function<void()> onEnd = {});
  Str ChannelId() const;

  bool mPartsFound = false;
  Platform::Engine::TweenHandle mContentTween;
};
