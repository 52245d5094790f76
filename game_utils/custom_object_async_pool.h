#pragma once

// CustomObjectAsyncPool<T>: a handler-driven pool whose objects are made
// over time: the create handler delivers each new object to a callback.
// Otherwise as CustomObjectPool: oldest valid idle object first, nothing
// taken back or destroyed while the application quits, an object already
// idle not taken back twice.
//
// REQUIRES: as CustomObjectPool; Clear also needs the destroy handler.
// Threading: Get, Put and Clear may run on several threads at once;
// SetHandler must not overlap other calls.

#include <functional>
#include <utility>

#include "game_utils/idle_queue.h"
#include "game_utils/pool_steps_internal.h"

template <class T>
class CustomObjectAsyncPool
    : public GameUtils::PoolHandlers<T, std::function<void(std::function<void(const T&)>)>> {
  using Handlers = GameUtils::PoolHandlers<T, std::function<void(std::function<void(const T&)>)>>;

 public:
  using Callback = std::function<void(const T&)>;
  using ASyncCreateHandler = std::function<void(Callback)>;
  using typename Handlers::CheckValidHandler;
  using typename Handlers::DestroyHandler;
  using typename Handlers::ResetHandler;

  CustomObjectAsyncPool(ASyncCreateHandler create = {}, ResetHandler reset = {},
                        CheckValidHandler checkValid = {}, DestroyHandler destroy = {}) {
    this->SetHandler(std::move(create), std::move(reset), std::move(checkValid),
                     std::move(destroy));
  }
  CustomObjectAsyncPool(const CustomObjectAsyncPool&) = delete;
  CustomObjectAsyncPool& operator=(const CustomObjectAsyncPool&) = delete;

  // Calls `callback` at once with the oldest valid idle object, else hands
  // it to the create handler.
  void Get(const Callback& callback) {
    if (std::optional<T> item = GameUtils::TakeValidIdle(pool, this->handlerCheckValid)) {
      callback(*item);
      return;
    }
    this->handlerCreate(callback);
  }

  void Put(T t) {
    GameUtils::PutIdle(pool, this->handlerCheckValid, this->handlerReset, std::move(t));
  }

  // Destroys every valid idle object and drops the rest.
  void Clear() { GameUtils::ClearIdle(pool, this->handlerCheckValid, this->handlerDestroy, true); }

  int IdleCount() const { return pool.Count(); }

 protected:
  GameUtils::IdleQueue<T> pool;
};
