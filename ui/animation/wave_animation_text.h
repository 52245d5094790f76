#pragma once

// WaveAnimation_Text: one letter of a text wave (TextWaveAnimation). After
// its start delay it bobs its local y for ever: linear moves of `moveTime`
// each up to `moveY`, back to rest, down to `moveBY`, back to rest. The
// amplitude and pace come from the constant table (WaveEffectHight in UI
// units, WaveEffectSpeed in milliseconds a quarter wave), read when the
// letter is created.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class LangText;

class WaveAnimation_Text : public Platform::Engine::Behaviour {
 public:
  Platform::Engine::Handle<LangText> contentTxt;
  float waitTime = 0;  // start delay, seconds
  Platform::Engine::Vector3 normalPos;
  Platform::Engine::TweenHandle tweener;
  float moveY = 0;   // top height
  float moveBY = 0;  // bottom height
  float moveTime = 0;

  // Shows `content`; unless the wave is under way (it then keeps its
  // delay and place), takes the delay and rest position, goes there and
  // starts.
  void ResetInfo(const std::string& content, float delay, float x, float y, float z);
  // Waits out the delay, then waves; nothing while under way.
  void StarAni();
  // Ends the wave and puts the letter back at rest; nothing while idle.
  void StopAni();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Runs leg `leg` (0 to 3: up, rest, down, rest) and the ones after it.
  void Wave(int32_t leg);
  void PlaceAtRest();
};
