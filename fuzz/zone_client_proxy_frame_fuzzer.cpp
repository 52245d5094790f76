// Reads arbitrary bytes as what a proxy sends the network battle client:
// frame after frame through the proxy session's frame decoder and the zone
// message codec with the room messages registered, whole and in small
// reads, until the decoder refuses or the bytes run out. Only the
// libraries' own refusals may come out, and no frame may claim more bytes
// than its 3-byte length allows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/binding/type_registry.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "netlib/tests/support/canned_stream.h"
#include "zone/data/template_manager.h"
#include "zone/messages/battle_codec.h"
#include "zone_client/battle/battle_client_proxy.h"
#include "zone_client/zone_client_types.h"

namespace {

class ProxyFrameFuzzReader : public CommonAIClient::BattleProxyNetSession {
 public:
  explicit ProxyFrameFuzzReader(CommonLang::INetPackageCodec& codec) : mFuzzCodec(&codec) {}
  CommonLang::INetPackageCodec* Codec() const override { return mFuzzCodec; }

  bool Next(CommonLang::Stream& input, CommonLang::Ref<CommonLang::Object>& msg, int32_t& readBytes) {
    return doDecode(input, msg, readBytes);
  }

 private:
  CommonLang::INetPackageCodec* mFuzzCodec;
};

CommonAI::Zone::TemplateManager* gProxyFuzzTemplates = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  // The room messages first: installing the factory numbers the classes.
  CommonAIClient::RegisterZoneClientTypes(CommonLang::TypeRegistry::Global());
  tolvane_fuzz::InstallZoneTypes();
  gProxyFuzzTemplates = new CommonAI::Zone::TemplateManager();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view wire(reinterpret_cast<const char*>(data), size);
  CommonAI::Zone::SynchronizedBattleCodec codec(*gProxyFuzzTemplates);
  for (size_t limit : {size_t{0}, size_t{3}}) {
    CommonNetWork::Testing::CannedStream stream(wire, limit);
    ProxyFrameFuzzReader reader(codec);
    int64_t counted = 0;
    try {
      for (;;) {
        CommonLang::Ref<CommonLang::Object> msg;
        int32_t readBytes = -1;
        const bool delivered = reader.Next(stream, msg, readBytes);
        if (readBytes < 4 || readBytes > 0xFFFFFF + 4) tolvane_fuzz::Fail("frame size", std::to_string(readBytes));
        if (delivered && msg == nullptr) tolvane_fuzz::Fail("delivered", "no message");
        counted += readBytes;
        if (counted > static_cast<int64_t>(size)) tolvane_fuzz::Fail("counted", "more than the input");
      }
    } catch (const CommonLang::Exception&) {
    }
  }
  return 0;
}
