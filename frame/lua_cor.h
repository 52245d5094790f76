#pragma once

// LuaCor and LuaIEnumerator: a list of step functions run one after
// another under a key in the keyed-routine manager. A step function is
// called every frame until it returns true (done); the next one is then
// called at once, in the same frame. Functions appended while the list
// runs are run too. When the last one is done the list empties and the
// LuaCor releases its key. A step that throws ends the routine (the engine
// logs it) and the key stays held.
//
// Both are shared objects: a running routine keeps the objects it runs
// alive when they are owned by a std::shared_ptr.
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

class LuaIEnumerator;

class LuaCor : public std::enable_shared_from_this<LuaCor> {
 public:
  // Returns true when its step is done.
  using HandlerLuaCorFunc = std::function<bool()>;
  // A step as the list holds it (LuaIEnumerator::AppendLuaFunc): the same
  // answer, true when done.
  using HandlerLuaEnumerator = std::function<bool()>;

  explicit LuaCor(std::string key);

  // Appends `func`, making the list at the first append. Throws
  // CommonLang::ArgumentNullException for an empty function.
  void AppendLuaFunc(HandlerLuaCorFunc func);
  // Starts Update() on CoroutineMgr::Instance() under the key, not saved
  // (nothing more while the key is held); nothing before the first append.
  // Throws CommonLang::NullReferenceException when a list exists but no
  // manager does.
  void Start();
  // Returns the routine that runs the list, then calls Dispose.
  Platform::Engine::Routine Update();
  // Drops the list and stops the key.
  void Dispose();

  const std::string& Key() const noexcept { return key; }
  // The list; null before the first append and after Dispose.
  const std::shared_ptr<LuaIEnumerator>& Enumerator() const noexcept { return luaEnumerator; }

 private:
  static Platform::Engine::Routine Run(LuaCor* cor, [[maybe_unused]] std::shared_ptr<LuaCor> keep);

  std::string key;
  std::shared_ptr<LuaIEnumerator> luaEnumerator;
};

class LuaIEnumerator : public std::enable_shared_from_this<LuaIEnumerator> {
 public:
  LuaIEnumerator() = default;

  // Throws CommonLang::ArgumentNullException for an empty function.
  void AppendLuaFunc(LuaCor::HandlerLuaEnumerator func);
  // Returns a routine that runs the functions from the first, each until
  // it is done, then empties the list.
  Platform::Engine::Routine Update();
  // A new routine of Update().
  Platform::Engine::Routine EnumeratorFunc() { return Update(); }

  int32_t Count() const noexcept { return static_cast<int32_t>(allFuncs.size()); }

 private:
  static Platform::Engine::Routine Run(LuaIEnumerator* steps,
                                       [[maybe_unused]] std::shared_ptr<LuaIEnumerator> keep);

  std::vector<LuaCor::HandlerLuaEnumerator> allFuncs;
};
