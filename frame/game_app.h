#pragma once

// GameApp: the application root. This file holds its class-wide state
// flags, which code apart from the root reads at any time without an
// instance: whether the player is in the game, whether the application is
// quitting (it only ever goes from false to true), and the application's
// state.
//
// It also holds the root's loading entries, through which everyone reaches
// the loading component (loading_comp.h). They forward to the component
// the root has set with SetLoadingComp when it starts; before that, or once
// that component is destroyed, they do nothing.
//
// Threading: the flags are atomic; InGame is cleared on the thread that
// reports a lost connection and read on the main thread. The loading
// entries are main thread only.

#include <atomic>
#include <cstdint>
#include <memory>

#include "frame/loading_task.h"
#include "game_utils/app_quit_state.h"

class LoadingComp;

enum class EnumAppState : int32_t { None = 0, Loading = 1, Play = 2, Pause = 3, Reloading = 4 };

class GameApp {
 public:
  static inline constinit std::atomic<bool> InGame{false};
  // The quitting flag that the pools below the frame read.
  static constexpr std::atomic<bool>& IsQuit = GameUtils::AppQuitState::Flag;
  static inline constinit std::atomic<EnumAppState> AppState{EnumAppState::None};

  // Sets the loading component the entries below forward to (kept weakly;
  // null forgets it).
  static void SetLoadingComp(LoadingComp* loadingComp);
  // The component set, or null when none is set or it is destroyed.
  static LoadingComp* GetLoadingComp();

  // LoadingComp::StartLoadingTask with the same arguments.
  static void StartLoading(std::shared_ptr<LoadingProgressList> progressList,
                           std::shared_ptr<LoadingTaskList> loadingTasks, LoadingUIEnum uIEnum,
                           bool isDot);
  static void StartLoading(std::shared_ptr<LoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot);
  static void StartLoading(std::shared_ptr<ILoadingTask> loadingTask, LoadingUIEnum uIEnum,
                           bool isDot);
  // LoadingComp::StopLoadingTask.
  static void StopLoading(const std::shared_ptr<ILoadingTask>& loadingTask, LoadingUIEnum uIEnum);
  // LoadingComp::StopAllLoadingTask.
  static void StopAllLoading();
};
