#pragma once

// AObjectPool<T>: the base of the pools that keep idle objects of one type
// in a concurrent first-in-first-out queue. Subclasses say how objects are
// lent (Get) and taken back (Put). An object already idle in the queue is
// never queued twice.
//
// Threading: Get, Put and Clear may run on several threads at once.

#include "game_utils/idle_queue.h"

template <class T>
class AObjectPool {
 public:
  virtual ~AObjectPool() = default;
  AObjectPool(const AObjectPool&) = delete;
  AObjectPool& operator=(const AObjectPool&) = delete;

  virtual T Get() = 0;
  virtual void Put(T t) = 0;
  // Drops every idle object without calling anything on it.
  virtual void Clear() { pool.TakeAll(); }

  // Returns the number of idle objects.
  int IdleCount() const { return pool.Count(); }

 protected:
  AObjectPool() = default;

  GameUtils::IdleQueue<T> pool;
};
