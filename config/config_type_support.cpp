#include "config/config_type_support.h"

namespace config_detail {

namespace {
// Destroys and frees what ConfigNewErased built.
struct ConfigErasedDelete {
  ConfigInPlace destroy;
  void operator()(void* storage) const noexcept {
    destroy(storage);
    ::operator delete(storage);
  }
};
}  // namespace

std::shared_ptr<void> ConfigNewErased(std::size_t size, ConfigInPlace construct, ConfigInPlace destroy) {
  void* storage = ::operator new(size);
  try {
    construct(storage);
  } catch (...) {
    ::operator delete(storage);
    throw;
  }
  // Should the control block fail to allocate, shared_ptr runs the deleter.
  return std::shared_ptr<void>(storage, ConfigErasedDelete{destroy});
}

}  // namespace config_detail
