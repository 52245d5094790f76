/*
 * Wraps dlopen and dlsym so that a library or function that can't be found raises an exception
 * carrying the loader's own message.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace Platform {

namespace {

std::string SharedLibraryError() {
  const char* detail = ::dlerror();
  return detail != nullptr ? std::string(detail) : std::string("unknown error");
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) : mName(soname) {
  mHandle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (mHandle == nullptr)
    throw std::runtime_error(mName + " cannot be loaded: " + SharedLibraryError());
}

// Clears any older loader error first, so the message belongs to this lookup.
void* SharedLibrary::Symbol(const char* name) const {
  ::dlerror();
  void* address = ::dlsym(mHandle, name);
  if (address == nullptr)
    throw std::runtime_error(mName + " has no " + name + ": " + SharedLibraryError());
  return address;
}

}  // namespace Platform
