#pragma once

// UnitOnceList<Owner>: handlers waiting for one unit's next enter (or
// leave) of an area or a region. Each fires at most once and is dropped
// then, or once its unit is gone or out of the zone.
//
// The list holds its units weakly. Threading: the zone's thread.

#include <cstdint>
#include <functional>
#include <utility>

#include "base/containers/once_invoke_list.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit;

template <class Owner, class Unit = InstanceUnit>
class UnitOnceList {
 public:
  using UnitHandler = std::function<void(Owner& owner, Unit& unit)>;

  // REQUIRES: `unit` is held by a Ref.
  void Listen(Unit& unit, UnitHandler handler) {
    mList.Add(Entry{CommonLang::RefOf(&unit), std::move(handler), false});
  }

  // Fires the handlers waiting for `unit`, each once.
  void Run(Owner& owner, Unit& unit) {
    mList.Invoke([&](Entry& e) {
      if (e.done || e.unit.lock().get() != &unit) return;
      // Moved out first: a handler is dropped once fired.
      UnitHandler handler = std::move(e.handler);
      e.handler = nullptr;
      e.done = true;
      if (handler) handler(owner, unit);
    });
  }

  void Clear() { mList.Clear(); }
  int32_t Count() const noexcept { return mList.Count(); }

 private:
  struct Entry {
    CommonLang::WeakRef<Unit> unit;
    UnitHandler handler;
    bool done = false;
    // Done, or its unit is gone or no longer in the zone.
    bool IsDone() const {
      if (done) return true;
      const CommonLang::Ref<Unit> u = unit.lock();
      return u == nullptr || !u->Enable();
    }
  };

  CommonLang::OnceInvokeList<Entry> mList;
};

}  // namespace CommonAI::Zone::Instance
