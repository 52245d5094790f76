#pragma once

// GameReLoading: the reload after a reconnect, run as a loading task of
// the Simple kind behind the small waiting panel. The script layer starts
// it once the lost game connection has been closed; its steps, one per
// step of the loading routine:
//   0 leave the home and stage maps (the map on screen is remembered);
//   1 once both are left, enter the game server again with the stored
//     token (GameReLoadingWait waits 2 s, then 4 s, before a new attempt
//     after a failed connection; the third failure, or 150 steps without
//     an answer, reports CONNECT_STOP);
//   2 reload the player data; once five data parts are in, enter the map
//     that was on screen; the main panel shows when the data is in, and
//     step 3 follows when both are done, in either order;
//   3 enter the other map in the background (not waited for);
//   4 tell the game modules that the game was entered;
//   5 turn the map camera on, raise "ClientEnterGame", finish.
// While the tutorial map runs only the login is repeated. The keyed
// routine GameReLoadingTips rotates the loading tips (LoadDesc) every
// LoginRndWordWaitTime ms until the reload finishes.
//
// Failures end at the login panel: a refusal by the server, or a retry
// wait beginning after three completed ones, go back through
// NetPort::BackToLogin; no player, a time-out
// and the third failed connection report CONNECT_STOP after clearing the
// client block (the handling ignores reports while it is set). None of
// them raises "ClientEnterGame", which is raised only when the reload got
// the player back into the game.
//
// Neighbours are reached through ports (frame/ports/): account, data
// main, net, chat, map, map scenes, main panel, UI shell, floating text.
//
// Ownership: the current reload is `instance`; the loading routine, the
// keyed routines and the answers it waits for each hold it too, so a
// reload dropped meanwhile runs its pending callbacks on a live object.
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "base/lang/str.h"
#include "frame/loading_task.h"
#include "frame/ports/map_port.h"
#include "platform/engine/routine.h"

namespace gamepb {
class EnterQXGameRep;
}

class GameReLoading final : public ILoadingTask,
                            public std::enable_shared_from_this<GameReLoading> {
  struct MakeKey {};

 public:
  // One second of the retry wait.
  static inline const Platform::Engine::WaitSeconds waitForSeconds{1.0f};
  // Connection attempts per reload; also the divisor of the retry wait.
  static constexpr int32_t MaxReConnectCount = 3;
  // The keyed routines of the retry wait and of the tips.
  static constexpr const char* kWaitKey = "GameReLoadingWait";
  static constexpr const char* kTipsKey = "GameReLoadingTips";

  // The current reload; the script layer may read and replace it.
  static inline std::shared_ptr<GameReLoading> instance;

  explicit GameReLoading(MakeKey) {}

  // The current reload, made (fresh) when there is none.
  static std::shared_ptr<GameReLoading> Instance();
  // Forgets the current reload.
  static void Destroy();

  // Begins the reload: with no player (DataMain::userID 0) shows warning
  // 941010051 and reports CONNECT_STOP; otherwise (unless the tutorial map
  // runs) hides the main panel, closes all but the main forms, pauses the
  // UI for the reload, then starts the tips and the Simple loading task.
  // Throws CommonLang::NullReferenceException when no keyed-routine
  // manager exists.
  void Start();
  // One step of the reload (the loading routine calls it).
  void LoadUpdate() override;
  // Stops all loading, the retry wait and the tips; back to step 0 with
  // no attempt counted and no request outstanding. Maps already left stay
  // left.
  void Stop();

  bool IsFinished() const override { return isFinish; }
  int32_t Progress() const override { return 0; }
  const CommonLang::Str& LoadDesc() const override { return desc; }
  const CommonLang::Str& BGPath() const override { return mNoPath; }
  bool IsLocalRes() const override { return false; }

  // Kept for the script layer; nothing native reads it.
  bool showPoint = false;
  // A login request is outstanding, or its retry wait runs.
  bool isReqLogin = false;

 private:
  using Reply = std::shared_ptr<const gamepb::EnterQXGameRep>;

  void ReLogin();
  void ReloadByGuideAllMap();
  // Sends the login request; the answer goes to OnReLoginAnswer.
  void RequestLogin(bool byGuide);
  void OnReLoginAnswer(int32_t result, Reply reply, bool byGuide);
  void RequestStepLoad(int32_t index);
  void OnEnterMapFinished();
  void OnLoadDataSuccess();
  void OnEnterOtherMapFinished();
  void StartTips();
  void StartWait();
  // Ends the reload: "ClientEnterGame" only when `entered`, the UI
  // resumed, the instance forgotten.
  void Over(bool entered);

  static Platform::Engine::Routine Tips(std::shared_ptr<GameReLoading> self);
  static Platform::Engine::Routine Wait(std::shared_ptr<GameReLoading> self);

  bool isFinish = false;
  CommonLang::Str desc;
  int32_t step = 0;
  int32_t reConnectCount = 0;
  Platform::Engine::WaitSeconds tipsWaitTime{0.0f};
  int32_t waitCount = 0;
  int32_t totalTry = 0;
  Reply rep;
  bool outerHomeMapFinished = false;
  bool outerStageMapFinished = false;
  MapTypeEnum showMapType = MapTypeEnum::None;
  bool enterMapSuccess = false;
  bool startEnterMap = false;
  bool loadDataSuccess = false;
  const CommonLang::Str mNoPath;
};
