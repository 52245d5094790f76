/*
 * Resets a byte-load handle, releasing its bytes before marking it interrupted.
 */
#include "resources/resource_stream_handle.h"

void ResourceStreamHandle::Clear() {
  bytes.reset();
  isInterrupt = true;
  isDone = false;
}
