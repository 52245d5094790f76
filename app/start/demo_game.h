#pragma once

// The game side of the developer start (`tolvane start --console`): the
// stand-ins for what the client has not built yet and the record of what
// the game modules did.
//   - Battle and map modules, made through the module manager's
//     creators. The battle one is a stand-in that keeps the three
//     battle-event chains, raises start and exit and adds a line to the
//     timeline for each life-cycle step it hears. The map one is the map
//     module (GameModuleMap) over the demo scene maps
//     (app/start/demo_scene_maps.h); their loads, enters and B2M events
//     are timeline lines (source "map"), their logic phases and task
//     passes are not.
//   - UI tools: the upgrade panel is the script hook
//     `Game.UI.UITools.ShowUpgradePanel`; the common query only writes a
//     line.
//   - StartDemoPopups follows the pop-up queue: each task it sees queued,
//     played and finished is a timeline line (source "popups").
//
// Threading: main thread, one run at a time (the creators, the UI tools
// port and the upgrade hook are process-wide while a run holds them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/start/start_timeline.h"

class GameModuleMgr;
class IGameModule;
class IAllToOneselfTask;

namespace Platform::Engine {
class SceneObject;
}
namespace Platform::Lua {
class LuaTypeRegistry;
}

namespace tolvane {

// The battle module's stand-in: it keeps the three battle-event chains
// and raises start and exit; with a timeline, each life-cycle step it
// hears is a line there (source "battle").
std::shared_ptr<IGameModule> MakeStartDemoBattleModule(StartTimeline* timeline);

// Installs the battle and map creators and the UI tools for one run;
// the destructor takes them away and forgets every script hook the run's
// scripts left in the modules, the map module, the function unlock, the
// red dots and the UI tools, and stops the pop-up queue.
class StartDemoGameInstall {
 public:
  explicit StartDemoGameInstall(StartTimeline& timeline);
  ~StartDemoGameInstall();
  StartDemoGameInstall(const StartDemoGameInstall&) = delete;
  StartDemoGameInstall& operator=(const StartDemoGameInstall&) = delete;

  // The script hooks only (they hold functions of the run's state).
  static void ForgetScriptHooks();
};

// The names of the modules the manager holds, in its order.
std::vector<std::string> StartDemoModuleNames(const GameModuleMgr& modules);

// The pop-up queue as the timeline sees it.
class StartDemoPopups {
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
nlohmann::json StartDemoFunctions(const Platform::Engine::SceneObject& panel);
// The red-dot listeners under `panel`: { "element", "types", "shown" (the
// element's child "RedDot" is active) }.
nlohmann::json StartDemoDots(const Platform::Engine::SceneObject& panel);

}  // namespace tolvane
