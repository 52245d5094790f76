#pragma once

// ListenerWalks<L>: walks of a module's listener table over the table as
// it stood when the walk began, so listeners that callbacks add or remove
// meanwhile count from the next walk. Walks may nest (a callback that
// triggers again); a listener freed during a walk reads as null in every
// walk under way. The outermost walk reuses one buffer, so a walk
// allocates nothing once the table's size has been seen.
//
// Threading: main thread only, as the modules.

#include <utility>
#include <vector>

namespace GameFrame {

template <class L>
class ListenerWalks {
 public:
  // fill(snapshot) appends the table's listeners to an empty vector; then
  // visit(snapshot) runs over it.
  template <class Fill, class Visit>
  void Run(Fill&& fill, Visit&& visit) {
    const bool outermost = mTop == nullptr;
    Frame frame{outermost ? std::move(mSpare) : std::vector<L*>{}, mTop};
    frame.listeners.clear();
    fill(frame.listeners);
    mTop = &frame;
    struct End {
      ListenerWalks& self;
      Frame& frame;
      bool outermost;
      ~End() {
        self.mTop = frame.outer;
        if (outermost) self.mSpare = std::move(frame.listeners);
      }
    } end{*this, frame, outermost};
    visit(static_cast<const std::vector<L*>&>(frame.listeners));
  }

  // Nulls `listener` in every walk under way.
  void Forget(const L* listener) noexcept {
    for (Frame* frame = mTop; frame != nullptr; frame = frame->outer)
      for (L*& entry : frame->listeners)
        if (entry == listener) entry = nullptr;
  }

 private:
  struct Frame {
    std::vector<L*> listeners;
    Frame* outer = nullptr;
  };
  Frame* mTop = nullptr;
  std::vector<L*> mSpare;
};

}  // namespace GameFrame
