#pragma once

// Item_HorseRaceLamp: the announcement marquee's item. Scrolls its text
// from its rest x 708 leftwards, linear, for a time computed over
// w + 708 + W (text and own width) at BroadOffsetTime ms a unit, though it
// travels w + W; shows the close button 0.3 s in, and calls back
// `intervalTime` after the end unless ClearInfo forgot the callback.
//
// Parts by child path: "Content/Text" (LangText), "Content", "CloseBtn".
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "game_utils/c_vector.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class LangText;
namespace Platform::Engine {
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class Item_HorseRaceLamp : public LifecycleComp {
 public:
  using Action = std::function<void()>;
  static constexpr float kRestX = 708;
  static constexpr float kTextHeight = 58;

  Platform::Engine::TweenHandle _twTextMoveX;
  float textMoveTime = 0;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _parentRect;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _transRect;
  Platform::Engine::Handle<LangText> _valueText;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _textParentRect;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _textRect;
  Platform::Engine::Handle<Platform::Engine::Transform> _closeBtnTrans;
  float intervalTime = 0;
  Action endWaitCallBack;
  CVector2 tempTextSizeDelta;
  float tempDistance = 0;
  float tempEndPosX = 0;
  Platform::Engine::Vector3 normalPos{kRestX, 0, 0};

  // `time` in milliseconds.
  void SetInfo(const std::string& value, float time, Action callBack);
  void Play();
  void PlayEnd();
  void ClearInfo() { endWaitCallBack = nullptr; }
  void Dispose() override;

 protected:
  void OnCreate() override;
};
