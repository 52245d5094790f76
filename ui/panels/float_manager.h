#pragma once

// FloatManager: the queue of tips. One routine on the CoroutineMgr starts
// at most one queued tip per interval on a ring of at most `cacheNum`
// FloatText objects (made through UIManager::LoadFloatText as needed,
// then reused in turn; a reused one restarts its motion). The routine
// never ends once started, so its pace is the one set when it started:
// MapRewardIntervalTime when a language tip started it, else 0.5 s.
//
// FloatTextData: one queued tip.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class FloatTextComp;

class FloatTextData {
 public:
  int32_t ID = 0;  // language id; 0 when a text is given
  CommonLang::Str iconPath;
  CommonLang::Str contetn;  // the literal text, or none
  std::string textType;     // "Warning" or "Normal"
  float showTime = 0;
};

class FloatManager {
 public:
  static constexpr float kDefaultWaitTime = 0.5f;

  // The one manager, made on first use.
  static FloatManager& Instance();
  // The same, shared (for scripts).
  static std::shared_ptr<FloatManager> SharedInstance();
  // Test only: drops the manager (its routine stops with it).
  static void TEST_Reset();

  void AddFloatText(int32_t langID, float time);
  void AddFloatText_Content(const CommonLang::Str& content, float time, bool isWarning);
  bool IsShowing() const { return showCoroutine.IsRunning(); }

  int32_t cacheNum = 10;
  int32_t curShowNum = 0;
  std::vector<Platform::Engine::Handle<FloatTextComp>> cacheFloats;
  std::vector<std::shared_ptr<FloatTextData>> cacheFloatTexts;
  float waitTime = kDefaultWaitTime;
  Platform::Engine::RoutineHandle showCoroutine;

 private:
  friend Platform::Engine::Routine FloatManagerShowRoutine(std::weak_ptr<FloatManager> self);
  void StartShow();
  // Shows the first queued tip (see the top comment).
  void ShowNext();
};
