#pragma once

// ClassObjPool<T>: the one pool of T, made and registered with
// ClassObjPoolBase on the first Get. Lends the oldest idle T (else a new
// one), numbers each loan and calls OnInit; PooledClassObject::Release
// brings the object back.
//
// REQUIRES: T derives from PooledClassObject and is default-constructible.
// Threading: one thread; no locks.

#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>

#include "game_utils/pooled_class_object.h"

template <class T>
class ClassObjPool final : public ClassObjPoolBase {
  static_assert(std::is_base_of_v<PooledClassObject, T>);

 public:
  static std::shared_ptr<T> Get() {
    ClassObjPool& self = Instance();
    std::shared_ptr<T> obj;
    if (!self.pool.empty()) {
      obj = std::move(self.pool.front());
      self.pool.pop_front();
    } else {
      obj = std::make_shared<T>();
    }
    obj->usingSeq = ++self.reqSeq;
    obj->holder = &self;
    static_cast<PooledClassObject&>(*obj).OnInit();
    return obj;
  }

  // Returns the number of loans made so far.
  static uint32_t ReqSeq() { return Instance().reqSeq; }
  static int IdleCount() { return static_cast<int>(Instance().pool.size()); }

  void Release(PooledClassObject& obj) override {
    if (obj.usingSeq == 0) return;  // never queue one object twice
    obj.usingSeq = 0;
    pool.push_back(std::static_pointer_cast<T>(obj.shared_from_this()));
  }

 protected:
  void OnDispose() override {
    while (!pool.empty()) {
      std::shared_ptr<T> obj = std::move(pool.front());
      pool.pop_front();
      static_cast<PooledClassObject&>(*obj).Dispose();
    }
  }

 private:
  ClassObjPool() { AddInstance(*this); }

  static ClassObjPool& Instance() {
    static ClassObjPool* const instance = new ClassObjPool();  // lives for the process
    return *instance;
  }

  uint32_t reqSeq = 0;
  std::deque<std::shared_ptr<T>> pool;
};
