#pragma once

// The map frame's error guard: a failure inside a tick step, a hook or a
// task is written with Fun::LogErr as "<where>: <message>" and the caller
// goes on with its next step.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "game_utils/fun.h"

namespace MapFrameInternal {

template <class F>
void Guarded(std::string_view where, F&& step) noexcept {
  try {
    std::forward<F>(step)();
  } catch (const std::exception& e) {
    try {
      Fun::LogErr(std::string(where) + ": " + e.what());
    } catch (...) {
      // a log line never fails the loop
    }
  } catch (...) {
    try {
      Fun::LogErr(std::string(where) + ": unknown error");
    } catch (...) {
    }
  }
}

}  // namespace MapFrameInternal
