#pragma once

// InstalledPort<I, Default>: the static Get / Install / Reset of a port
// whose default is a `Default` (the interface itself when its members
// already do what a client with nothing connected does). A port class
// derives from it and adds nothing.
//
// Threading: any thread.

#include <memory>
#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace FramePorts {

template <class I, class Default = I>
class InstalledPort {
 public:
  // The installed port, or the default; the caller's copy keeps it alive
  // when it is replaced meanwhile.
  static std::shared_ptr<I> Get() { return Slot().Get(); }
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<I> port) { Slot().Install(std::move(port)); }
  static void Reset() { Install(nullptr); }

 private:
  static PortSlot<I>& Slot() {
    static PortSlot<I> slot(std::make_shared<Default>());
    return slot;
  }
};

}  // namespace FramePorts
