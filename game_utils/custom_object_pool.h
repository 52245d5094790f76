#pragma once

// CustomObjectPool<T>: a pool whose owner says, through handlers, how
// objects are made, reset, judged fit and destroyed. Idle objects are lent
// oldest first; the pool keeps no record of lent objects. While the
// application quits, Put and Clear do nothing. An object already idle is
// not taken back a second time.
//
// REQUIRES: the validity handler is set for Get, GetAsync, Put and Clear,
// the reset handler for Put, the create handler (or the stored
// asynchronous one) for a Get or GetAsync that finds nothing valid.
// Threading: Get, GetAsync, Put and Clear may run on several threads at
// once; SetHandler must not overlap other calls.

#include <functional>
#include <mutex>
#include <utility>

#include "game_utils/a_object_pool.h"
#include "game_utils/pool_steps_internal.h"

template <class T>
class CustomObjectPool : public AObjectPool<T>,
                         public GameUtils::PoolHandlers<T, std::function<T()>> {
  using Handlers = GameUtils::PoolHandlers<T, std::function<T()>>;

 public:
  using CreateHandler = std::function<T()>;
  using typename Handlers::CheckValidHandler;
  using typename Handlers::DestroyHandler;
  using typename Handlers::ResetHandler;
  using Callback = std::function<void(const T&)>;
  using CreateAsyncHandler = std::function<void(Callback)>;

  CustomObjectPool() = default;
  CustomObjectPool(CreateHandler create, ResetHandler reset, CheckValidHandler checkValid,
                   DestroyHandler destroy) {
    this->SetHandler(std::move(create), std::move(reset), std::move(checkValid),
                     std::move(destroy));
  }

  // (SetHandler replaces the four handlers and keeps the asynchronous one.)
  void SetAsyncHandler(CreateAsyncHandler handler) {
    std::lock_guard<std::mutex> lock(mAsyncLock);
    handlerCreateAsync = std::move(handler);
  }

  // Returns the oldest valid idle object (invalid ones are dropped), else a
  // new one from the create handler.
  T Get() override {
    if (std::optional<T> item = GameUtils::TakeValidIdle(this->pool, this->handlerCheckValid))
      return std::move(*item);
    return this->handlerCreate();
  }

  // Without `handler`: calls `callback` at once with Get(). With one: the
  // first handler given is stored and used from then on; `callback` gets
  // the oldest valid idle object at once, else the stored handler makes
  // one and delivers it.
  void GetAsync(const Callback& callback, CreateAsyncHandler handler) {
    if (!handler) {
      callback(this->Get());
      return;
    }
    CreateAsyncHandler stored;
    {
      std::lock_guard<std::mutex> lock(mAsyncLock);
      if (!handlerCreateAsync) handlerCreateAsync = std::move(handler);
      stored = handlerCreateAsync;
    }
    if (std::optional<T> item = GameUtils::TakeValidIdle(this->pool, this->handlerCheckValid)) {
      callback(*item);
      return;
    }
    stored(callback);
  }

  void Put(T t) override {
    GameUtils::PutIdle(this->pool, this->handlerCheckValid, this->handlerReset, std::move(t));
  }

  // Destroys the valid idle objects (when a destroy handler is set) and
  // drops the rest.
  void Clear() override {
    GameUtils::ClearIdle(this->pool, this->handlerCheckValid, this->handlerDestroy, false);
  }

 protected:
  CreateAsyncHandler handlerCreateAsync;  // under mAsyncLock

 private:
  std::mutex mAsyncLock;
};
