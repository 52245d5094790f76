#pragma once

// InstalledSlot<I>: the static Get / Install of a resource-layer port whose
// default is the interface itself (its members do what a client with
// nothing connected does). A port class derives from it and adds nothing.
//
// Get hands out a reference: the slot keeps the installed object alive
// until it is replaced, and ports are replaced between frames, never
// during a call into them.
//
// Threading: main thread only.

#include <memory>
#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace Resource {

template <class I>
class InstalledSlot {
 public:
  // The installed object, or the default.
  static I& Get() { return *Slot().Get(); }
  // Installs `port` (null: the default); returns the one replaced.
  static std::shared_ptr<I> Install(std::shared_ptr<I> port) {
    std::shared_ptr<I> old = Slot().Get();
    Slot().Install(std::move(port));
    return old;
  }

 private:
  static FramePorts::PortSlot<I>& Slot() {
    static FramePorts::PortSlot<I> slot(std::make_shared<I>());
    return slot;
  }
};

}  // namespace Resource
