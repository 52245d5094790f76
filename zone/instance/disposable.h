#pragma once

// Disposable: the dispose-once base of the zone, its objects and the client
// mirror. Dispose runs the class's clean-up (Disposing) exactly once, even
// when the clean-up itself calls Dispose again; ResetDesposed makes the
// object live again, so that the next Dispose cleans up once more.
//
// Threading: none; the object belongs to the thread that owns its zone.

#include "base/lang/object.h"

namespace CommonAI::Zone::Instance {

class Disposable : public CommonLang::Object {
 public:
  Disposable() = default;
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;
  ~Disposable() override = default;

  // Whether Dispose has run since construction or the last ResetDesposed.
  bool IsDesposed() const noexcept { return disposedValue; }

  // Marks the object disposed, then runs Disposing; does nothing when the
  // object is already disposed.
  virtual void Dispose();

  // Makes the object live again.
  void ResetDesposed() noexcept { disposedValue = false; }

 protected:
  // Releases what the object holds. Runs once per Dispose that found the
  // object live.
  virtual void Disposing() = 0;

 private:
  bool disposedValue = false;
};

}  // namespace CommonAI::Zone::Instance
