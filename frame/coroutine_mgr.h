#pragma once

// CoroutineMgr: the component on which stoppable routines run, each under
// a string key. Starting a key that is held does nothing; a key stays held
// after its routine has ended until it is stopped by key or by a stop-all,
// so the owner of a keyed routine stops its key when the routine ends.
// Keys started with the save mark survive StopAllUnSaveCor (the return to
// the login panel); the marks are a multiset apart from the held keys:
// both stop-alls keep them and a stop by key of a held key removes one.
//
// Held keys are kept in the order they were first recorded; the stop-alls
// walk that order. The handle stored under a key is taken once the start
// returns (after the routine's first step), so a routine that stops its
// own key in its first step does not release it.
//
// Threading: main thread only (no lock).

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class CoroutineMgr : public Platform::Engine::Behaviour {
 public:
  CoroutineMgr() = default;
  ~CoroutineMgr() override;

  // Registers the component as "CoroutineMgr" (short and full name).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The manager made last, or null once it is destroyed (or before any).
  static CoroutineMgr* Instance() noexcept { return instance; }
  // Returns Instance(); throws CommonLang::NullReferenceException when
  // there is none.
  static CoroutineMgr& CheckedInstance();

  // Starts `routine` on this component; its first step runs before this
  // returns. An empty key runs it unrecorded (named "null"). Otherwise
  // `save` appends the key to the saved marks (also when it is there or
  // held), and a held key drops `routine` unstarted; else the handle is
  // recorded under the key, empty when the engine refused the start or the
  // routine ended in its first step (the key is held all the same).
  void StarCor(std::string_view key, Platform::Engine::Routine routine, bool save = false);
  // Stops the routine of a held key, forgets the key and removes one saved
  // mark of it. Nothing for a key that is not held.
  void StopKeyCor(std::string_view key);
  // The same as StopKeyCor; `routine` is not used.
  void StopCor(std::string_view key, const Platform::Engine::Routine& routine);
  // Returns true iff `key` is held.
  bool HasKey(std::string_view key) const;
  // Stops every held routine and forgets every key; keeps the saved marks.
  void StopAllCor();
  // Stops and forgets every held key without a saved mark. Writes a
  // level-2 line for each saved key kept and for each forgotten key whose
  // start was refused.
  void StopAllUnSaveCor();

  // The saved marks, in the order they were made.
  const std::vector<std::string>& SaveKeys() const noexcept { return saveKeys; }
  // The held keys, in map order.
  std::vector<std::string> HeldKeys() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::string key;
    Platform::Engine::RoutineHandle handle;
  };
  using EntryList = std::list<Entry>;

  bool IsSaved(std::string_view key) const;
  // Forgets `key` when held; returns its handle (empty when not held).
  Platform::Engine::RoutineHandle Forget(std::string_view key);
  // A copy of the held entries, so a walk stays sound when stopping a
  // routine runs code that starts or stops keys.
  std::vector<Entry> Snapshot() const;

  static inline CoroutineMgr* instance = nullptr;

  EntryList key2Cor;                                                 // map order
  std::unordered_map<std::string_view, EntryList::iterator> mIndex;  // views of the entries' keys
  std::vector<std::string> saveKeys;
};
