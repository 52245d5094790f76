// Decodes arbitrary bytes as a message body through the protocol id
// registry, the way a received frame is read. The first byte chooses the
// namespace (its low bits) and how the id is given: as an index into the
// namespace's id table (two bytes, so every class is in reach), or, with
// bit 7 set, as the raw 32-bit id (four bytes, little-endian; unknown and
// class-less ids included). The rest is the body. A body that decodes is
// serialized, decoded again and serialized again: our own bytes must read
// back, and the second pass must give the same bytes.

#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/pb_registry.h"

namespace {

[[noreturn]] void PbRegistryFuzzFail(const char* what, const std::string& type) {
  std::fprintf(stderr, "pb_registry_fuzzer: %s (%s)\n", what, type.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A body with a text that is not UTF-8 is refused with a library log line;
  // refusing is the expected outcome, the line is noise.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const PbRegistry& registry = PbRegistry::Get(kPbNamespaces[data[0] % std::size(kPbNamespaces)]);
  int32_t id = 0;
  size_t head = 0;
  if (data[0] & 0x80) {
    if (size < 5) return 0;
    id = static_cast<int32_t>(uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 |
                              uint32_t(data[4]) << 24);
    head = 5;
  } else {
    const size_t index = (size_t(data[1]) | size_t(data[2]) << 8) % registry.Entries().size();
    id = registry.Entries()[index].id;
    head = 3;
  }
  const std::string_view body(reinterpret_cast<const char*>(data) + head, size - head);

  const std::unique_ptr<google::protobuf::Message> message = registry.Decode(id, body);
  if (!message) {
    if (registry.DescriptorOf(id) == nullptr && registry.PrototypeOf(id) != nullptr)
      PbRegistryFuzzFail("a prototype without a class", std::to_string(id));
    return 0;
  }
  const std::string type = message->GetDescriptor()->full_name();
  if (message->GetDescriptor() != registry.DescriptorOf(id)) PbRegistryFuzzFail("decoded as another class", type);
  const std::string first = message->SerializeAsString();
  if (first.size() != message->ByteSizeLong()) PbRegistryFuzzFail("size and bytes disagree", type);
  const std::unique_ptr<google::protobuf::Message> again = registry.Decode(id, first);
  if (!again) PbRegistryFuzzFail("its own bytes do not decode", type);
  if (again->SerializeAsString() != first) PbRegistryFuzzFail("a second pass changes the bytes", type);
  return 0;
}
