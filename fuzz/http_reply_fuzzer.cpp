// Reads arbitrary bytes as the reply body of an HTTP post, the way the
// message channel does: the first byte picks the namespace the request
// went out in, the rest is the body (a little-endian id, then the
// message). A reply that decodes is of a class of that namespace with the
// id read, and its own bytes decode again to the same bytes.

#include <google/protobuf/descriptor.h>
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

#include "net/server_main_http.h"
#include "protocol/pb_registry.h"

namespace {

[[noreturn]] void HttpReplyFuzzFail(const char* what, const std::string& type) {
  std::fprintf(stderr, "http_reply_fuzzer: %s (%s)\n", what, type.c_str());
  std::abort();
}

constexpr const char* kHttpReplyFuzzNamespaces[] = {"loginpb", "gamepb", "dirpb", "battlereportpb"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A text that is not UTF-8 is refused with a library log line: noise here.
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const PbRegistry* table =
      ServerMain::Http::GetEnumType(kHttpReplyFuzzNamespaces[data[0] % std::size(kHttpReplyFuzzNamespaces)]);
  if (table == nullptr) HttpReplyFuzzFail("a carried namespace has no table", "");
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  uint32_t id = 0;
  const std::unique_ptr<google::protobuf::Message> reply = ServerMain::Http::DecodeReply(*table, body, id);
  if (!reply) return 0;
  const std::string type = reply->GetDescriptor()->full_name();
  if (reply->GetDescriptor() != table->DescriptorOf(static_cast<int32_t>(id)))
    HttpReplyFuzzFail("decoded as a class its id does not name", type);
  std::string again(body.substr(0, 4));
  again += reply->SerializeAsString();
  uint32_t againId = 0;
  const std::unique_ptr<google::protobuf::Message> second = ServerMain::Http::DecodeReply(*table, again, againId);
  if (!second || againId != id) HttpReplyFuzzFail("its own bytes do not decode", type);
  if (second->SerializeAsString() != reply->SerializeAsString()) HttpReplyFuzzFail("a second pass changes the bytes", type);
  return 0;
}
