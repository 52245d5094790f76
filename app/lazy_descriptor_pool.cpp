// The program's message files go into protobuf's pool of generated
// descriptors when the pool is first asked for, not as the program starts:
// each file's registration parses its whole descriptor, which was most of
// the start of a command that sends no message. The Release program links
// protobuf statically and routes the library's three entry points to the
// functions below (--wrap, see CMakeLists.txt); a file registered before
// the pool is first asked for waits in a list, in the order it came, and
// the list is registered, in that order, before the pool is handed out.
// Elsewhere (no --wrap, a shared protobuf) nothing refers to these and
// registration is eager as before.

#include <google/protobuf/descriptor.h>

#include <mutex>
#include <utility>
#include <vector>

namespace pb = google::protobuf;

// The library's own functions (weak: a program linked without --wrap has
// none of these names).
extern "C" {
const pb::DescriptorPool* __real__ZN6google8protobuf14DescriptorPool14generated_poolEv()
    __attribute__((weak));
pb::DescriptorPool* __real__ZN6google8protobuf14DescriptorPool23internal_generated_poolEv()
    __attribute__((weak));
void __real__ZN6google8protobuf14DescriptorPool24InternalAddGeneratedFileEPKvi(const void* file,
                                                                               int size)
    __attribute__((weak));
}

namespace {

struct LdpPending {
  std::mutex lock;
  std::vector<std::pair<const void*, int>> files;
  bool registered = false;
};

// Never destroyed: registrations may come from other static objects'
// initialisers and the pool may be asked for during exit.
LdpPending& LdpShared() {
  static LdpPending* pending = new LdpPending();
  return *pending;
}

void LdpRegisterPending() {
  LdpPending& p = LdpShared();
  const std::lock_guard guard(p.lock);
  if (p.registered) return;
  for (const auto& [file, size] : p.files)
    __real__ZN6google8protobuf14DescriptorPool24InternalAddGeneratedFileEPKvi(file, size);
  p.files.clear();
  p.files.shrink_to_fit();
  p.registered = true;
}

}  // namespace

extern "C" {

const pb::DescriptorPool* __wrap__ZN6google8protobuf14DescriptorPool14generated_poolEv() {
  LdpRegisterPending();
  return __real__ZN6google8protobuf14DescriptorPool14generated_poolEv();
}

pb::DescriptorPool* __wrap__ZN6google8protobuf14DescriptorPool23internal_generated_poolEv() {
  LdpRegisterPending();
  return __real__ZN6google8protobuf14DescriptorPool23internal_generated_poolEv();
}

void __wrap__ZN6google8protobuf14DescriptorPool24InternalAddGeneratedFileEPKvi(const void* file,
                                                                               int size) {
  LdpPending& p = LdpShared();
  {
    const std::lock_guard guard(p.lock);
    if (!p.registered) {
      p.files.emplace_back(file, size);
      return;
    }
  }
  __real__ZN6google8protobuf14DescriptorPool24InternalAddGeneratedFileEPKvi(file, size);
}

}  // extern "C"
