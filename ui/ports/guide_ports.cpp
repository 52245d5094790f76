#include "ui/ports/guide_ports.h"

// A routine body of its own file: coroutines defined in headers do not
// build everywhere.
Platform::Engine::Routine IGuideHomeMap::UpdateView(float /*detlaAnimationTime*/) { co_return; }
