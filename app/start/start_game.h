#pragma once

// The game side of the developer start (`tolvane start --console`): the
// game modules as the program composes them and the record of what they
// did.
//   - The battle module is the battle flow's (GameModuleBattle), made by
//     the module manager through its creator, with the battle data load
//     of the battle flow (the editor templates, battle scripts and battle
//     configs of the resource folder). The map module comes from the map
//     composition (app/start/game_maps.h).
//   - StartPopups follows the pop-up queue: each task it sees queued,
//     played and finished is a timeline line (source "popups").
//
// Threading: main thread, one run at a time (the creators and the battle
// load's hooks are process-wide while a run holds them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/start/start_timeline.h"

class GameModuleMgr;
class IAllToOneselfTask;

namespace Platform::Engine {
class SceneObject;
}

namespace tolvane {

// Installs the battle module's creator and its data load for one run; the
// destructor takes them away, drops the battle data the run loaded,
// forgets every script hook the run's scripts left in the modules, the
// function unlock, the red dots and the UI tools, and stops the pop-up
// queue.
class StartGameInstall {
 public:
  StartGameInstall();
  ~StartGameInstall();
  StartGameInstall(const StartGameInstall&) = delete;
  StartGameInstall& operator=(const StartGameInstall&) = delete;

  // The script hooks only (they hold functions of the run's state).
  static void ForgetScriptHooks();
};

// The names of the modules the manager holds, in its order.
std::vector<std::string> StartModuleNames(const GameModuleMgr& modules);
// What the battle module has loaded: "battle data loaded: U units, S
// skills, C scenes", or empty while it loads (or without one).
std::string StartBattleLoaded();

// The pop-up queue as the timeline sees it.
class StartPopups {
 public:
  // Notes the tasks the queue holds now and what became of the ones seen
  // before; `frame` stamps the record.
  void Scan(StartTimeline& timeline, int64_t frame);
  // Every task seen has ended and the queue holds none.
  bool Settled() const;
  // { "task": text when queued, "queued", "played" (absent when never
  // played), "finished" (absent while not) } for each task, in the order
  // they were seen.
  nlohmann::json Json() const;

 private:
  struct Seen {
    std::weak_ptr<IAllToOneselfTask> task;
    const IAllToOneselfTask* address = nullptr;
    std::string text;
    int64_t queued = 0;
    int64_t played = -1;
    int64_t finished = -1;
  };
  void See(const std::shared_ptr<IAllToOneselfTask>& task, StartTimeline& timeline, int64_t frame);

  std::vector<Seen> mSeen;
};

// The function listeners on `panel` and its children: for each function
// they hold, { "id", "name", "element", "open", "interactable" (the
// element's first button), "notice" (its notice button's name, or null) }.
nlohmann::json StartFunctions(const Platform::Engine::SceneObject& panel);
// The red-dot listeners under `panel`: { "element", "types", "shown" (the
// element's child "RedDot" is active) }.
nlohmann::json StartDots(const Platform::Engine::SceneObject& panel);

}  // namespace tolvane
