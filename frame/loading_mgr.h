#pragma once

// LoadingMgr: a loading manager without members, made on first use of
// Instance. Nothing in the client uses it; it is kept for the script layer.

#include "game_utils/singleton_t.h"

class LoadingMgr {
 public:
  static LoadingMgr& Instance() { return SingletonT<LoadingMgr>::Inst(); }

 private:
  friend class SingletonT<LoadingMgr>;
  LoadingMgr() = default;
};
