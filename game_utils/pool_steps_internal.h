#pragma once

// The steps that the handler-driven pools share: lending the oldest valid
// idle object, taking one back, and clearing. Handlers are called on the
// calling thread; a required handler that is absent throws
// std::bad_function_call.

#include <functional>
#include <optional>
#include <utility>

#include "game_utils/app_quit_state.h"
#include "game_utils/idle_queue.h"

namespace GameUtils {

// The four handlers of a handler-driven pool; `Create` is how the pool
// makes objects (at once, or through a callback).
template <class T, class Create>
class PoolHandlers {
 public:
  using ResetHandler = std::function<void(const T&)>;
  using CheckValidHandler = std::function<bool(const T&)>;
  using DestroyHandler = std::function<void(const T&)>;

  // Replaces all four, absent ones included.
  void SetHandler(Create create, ResetHandler reset, CheckValidHandler checkValid,
                  DestroyHandler destroy) {
    handlerCreate = std::move(create);
    handlerReset = std::move(reset);
    handlerCheckValid = std::move(checkValid);
    handlerDestroy = std::move(destroy);
  }

 protected:
  Create handlerCreate;
  ResetHandler handlerReset;
  CheckValidHandler handlerCheckValid;
  DestroyHandler handlerDestroy;
};

// Takes the oldest idle object that `check` accepts; rejected ones are
// dropped (neither reset nor destroyed). Empty when none is valid.
template <class T, class Check>
std::optional<T> TakeValidIdle(IdleQueue<T>& queue, const Check& check) {
  while (std::optional<T> item = queue.TryTake())
    if (check(*item)) return item;
  return std::nullopt;
}

// Resets and queues `t`, unless the application is quitting, `check`
// rejects it, or it is idle in the queue already (a second give-back of
// one loan is refused).
template <class T, class Check, class Reset>
void PutIdle(IdleQueue<T>& queue, const Check& check, const Reset& reset, T t) {
  if (AppQuitState::IsQuitting()) return;
  if (!check(t)) return;
  if (!queue.Reserve(t)) return;  // idle already, or another thread is giving it back
  try {
    reset(t);
  } catch (...) {
    queue.Unreserve(t);
    throw;
  }
  queue.Commit(std::move(t));
}

// Empties the queue, destroying each object that `check` accepts; without
// a destroy handler (and `destroyRequired` false) objects are dropped.
// Does nothing while the application is quitting.
template <class T, class Check, class Destroy>
void ClearIdle(IdleQueue<T>& queue, const Check& check, const Destroy& destroy,
               bool destroyRequired) {
  if (AppQuitState::IsQuitting()) return;
  while (std::optional<T> item = queue.TryTake())
    if (check(*item) && (destroy || destroyRequired)) destroy(*item);
}

}  // namespace GameUtils
