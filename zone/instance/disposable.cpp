#include "zone/instance/disposable.h"

namespace CommonAI::Zone::Instance {

void Disposable::Dispose() {
  if (disposedValue) return;
  // Set first: a clean-up that disposes again finds the object disposed.
  disposedValue = true;
  Disposing();
}

}  // namespace CommonAI::Zone::Instance
