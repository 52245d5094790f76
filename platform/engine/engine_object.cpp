/*
 * Gives out the instance ids and raises the error for absent handles.
 */
#include "platform/engine/engine_object.h"

#include <atomic>
#include <string>

#include "base/lang/exceptions.h"

namespace Platform::Engine {
namespace {

std::atomic<int32_t> gLastInstanceId{0};

}  // namespace

// fetch_add returns the old value, so the first id is 1 and 0 stays free for the empty handle.
EngineObject::EngineObject() : mInstanceId(gLastInstanceId.fetch_add(1) + 1) {}

void ThrowAbsentObject(int32_t id) {
  if (id == 0) throw CommonLang::NullReferenceException("The engine object handle is empty.");
  throw CommonLang::NullReferenceException("The engine object " + std::to_string(id) +
                                           " has been destroyed.");
}

}  // namespace Platform::Engine
