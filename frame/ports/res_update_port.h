#pragma once

// ResUpdatePort: the resource layer's version and bundle update, as the
// consent gate starts it. The resource layer installs its update; until
// then starting it does nothing.
//
// Threading: main thread only.

#include <memory>

class IResUpdate {
 public:
  virtual ~IResUpdate() = default;
  // Shows the update progress panel and goes on with the update at its
  // current step.
  virtual void StartWithProgressUI() = 0;
};

// The installed update.
IResUpdate& ResUpdate();
// Installs `update` (null: the default); returns the update it replaces.
std::shared_ptr<IResUpdate> SetResUpdate(std::shared_ptr<IResUpdate> update);
