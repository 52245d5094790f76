#pragma once

// ResourceHandleBase: what a caller of an asynchronous resource operation
// holds. The request fills the handle when its result arrives, marks it
// done and runs its callback once; a caller that gives up calls Clear(),
// which hands back whatever the handle holds and marks it interrupted, so
// a finishing request skips it.
//
// Each handle kind keeps its own result and callback types (an asset, an
// atlas's assets, an instance, bytes).
//
// Threading: main thread only.

#include <string>

class ResourceHandleBase {
 public:
  virtual ~ResourceHandleBase() = default;

  // Gives back the result held, marks the handle interrupted and not done.
  virtual void Clear() = 0;

  // The result is in the handle (or was handed to the callback).
  bool isDone = false;
  // 1 for handles that are done at once; otherwise not maintained.
  float progress = 0.0f;
  // The caller gave up; a finishing request skips the handle.
  bool isInterrupt = false;
  // Set by callers for their own use.
  std::string path;
};
