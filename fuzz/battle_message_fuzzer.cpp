// Decodes arbitrary bytes with the battle message codec: as one frame
// (doDecodeBin, through the codec's reused reader) and as a run of frames
// from a stream. A message that decodes is encoded again, and its frame
// must decode and encode to a frame of the same class and length.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"
#include "zone/messages/battle_codec.h"
#include "zone/zone_types.h"

namespace {

using CommonLang::ByteArray;
using CommonLang::Object;
using CommonLang::Ref;

constexpr int kMaxFrames = 32;

class DropSink : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

struct Setup {
  Setup() {
    CommonLang::Console::SetSink(std::make_shared<DropSink>());
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    HalvoCommon::RegisterBattlePlayTypes(registry);
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
    templates = CommonLang::New<CommonAI::Zone::TemplateManager>();
    codec = std::make_unique<CommonAI::Zone::SynchronizedBattleCodec>(*templates);
  }
  Ref<CommonAI::Zone::TemplateManager> templates;
  std::unique_ptr<CommonAI::Zone::SynchronizedBattleCodec> codec;
};

Setup& State() {
  static Setup setup;
  return setup;
}

[[noreturn]] void Fail(const char* what, const std::exception* e) {
  std::fprintf(stderr, "battle_message_fuzzer: %s%s%s\n", what, e != nullptr ? ": " : "",
               e != nullptr ? e->what() : "");
  std::abort();
}

// Runs `decode`; the refusals the codec documents end it quietly.
template <class F>
void Refusable(F&& decode) {
  try {
    decode();
  } catch (const CommonLang::IOException&) {
  } catch (const CommonLang::InvalidCastException&) {
  } catch (const CommonLang::XmlException&) {
  } catch (const CommonLang::ArgumentOutOfRangeException& e) {
    // The sync messages refuse a negative element count so.
    if (e.ParamName() != "capacity") throw;
  }
}

std::string Hex(const Ref<ByteArray>& bytes) {
  std::string out;
  if (bytes == nullptr) return "none";
  for (const uint8_t b : bytes->Span()) out += fmt::format("{:02X}", b);
  return out;
}

Ref<ByteArray> Encoded(const Ref<Object>& message) {
  Ref<ByteArray> frame;
  try {
    if (!State().codec->doEncodeBin(frame, message)) return nullptr;
  } catch (const CommonLang::Exception&) {
    return nullptr;  // a message the data left unwritable is not a decoder fault
  }
  return frame;
}

void RoundTrip(const Ref<Object>& message) {
  if (message == nullptr) return;
  const Ref<ByteArray> first = Encoded(message);
  if (first == nullptr) return;
  Ref<Object> again;
  try {
    if (!State().codec->doDecodeBin(first->Span(), again)) Fail("an encoded frame does not decode", nullptr);
  } catch (const std::exception& e) {
    Fail("an encoded frame does not decode", &e);
  }
  const Ref<ByteArray> second = Encoded(again);
  // Positions and directions travel quantised, so values may move by a
  // step; the layout may not.
  if (second == nullptr || second->Length() != first->Length() ||
      !std::ranges::equal(first->Span().first(4), second->Span().first(4))) {
    std::fprintf(stderr, "first  %s\nsecond %s\n", Hex(first).c_str(), Hex(second).c_str());
    Fail("a message decodes different", nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  State();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Ref<Object> message;
  bool decoded = false;
  Refusable([&] { decoded = State().codec->doDecodeBin(bytes, message); });
  if (decoded) RoundTrip(message);

  CommonLang::MemoryStream stream(bytes);
  Refusable([&] {
    for (int i = 0; i < kMaxFrames && stream.Position() < stream.Length(); ++i) {
      Ref<Object> frame;
      if (!State().codec->doDecode(stream, frame)) break;
    }
  });
  return 0;
}
