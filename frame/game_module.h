#pragma once

// IGameModule: one of the client's game modules (battle, map, function
// unlock, red dots), at most one of each kind, held by the module manager
// and told the game's life-cycle steps in the order they were added.
//
// Threading: main thread only.

#include <cstdint>

enum class GameModuleTypeEnum : int32_t { None = 0, Battle = 1, Map = 2, Func = 3, RedDot = 4 };

class IGameModule {
 public:
  virtual ~IGameModule() = default;
  virtual GameModuleTypeEnum ModuleType() const = 0;
  virtual void OnInit() = 0;
  virtual bool Enable() const = 0;
  virtual void Enable(bool enable) = 0;
  virtual void OnDestroy() = 0;
  virtual void ConfigLoadSuccess() = 0;
  virtual void OnEnterGameSuccess() = 0;
  virtual void OnStartOuterGame(bool toLogin) = 0;
};
