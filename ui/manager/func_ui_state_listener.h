#pragma once

// FuncUIStateListener: what a function area (home, system, the two stage
// kinds) hears of the forms that belong to it. The form manager keeps one
// per target (UIManager::RegistFuncUIStateListener) and calls it when a
// form whose config names that target opens or closes, with the target and
// the form's function id. A missing handler is skipped.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "config/config_enums.h"  // FunctionTagertEnum
#include "frame/function_enum.h"

class FuncUIStateListener {
 public:
  using OnFuncUIOpenedHandler = std::function<void(FunctionTagertEnum funcTarget, FunctionEnum function)>;
  using OnFuncUIClosedHandler = std::function<void(FunctionTagertEnum funcTarget, FunctionEnum function)>;

  FunctionTagertEnum funcTarget = FunctionTagertEnum::FTag_Home;
  OnFuncUIOpenedHandler onFuncUIOpened;
  OnFuncUIClosedHandler onFuncUIClosed;
};
