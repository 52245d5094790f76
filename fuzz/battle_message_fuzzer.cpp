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

#include "base/binding/xml_util.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_types.h"
#include "zone/data/template_manager.h"
#include "zone/messages/battle_codec.h"

namespace {

using CommonLang::ByteArray;
using CommonLang::Object;
using CommonLang::Ref;

constexpr int kMaxFrames = 32;

struct Setup {
  Setup() {
    tolvane_fuzz::InstallCheckingLogs();
    tolvane_fuzz::InstallGameTypes();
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

std::string Hex(const Ref<ByteArray>& bytes) {
  return bytes == nullptr ? "none" : tolvane_fuzz::Hex(bytes->Span());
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
    if (!State().codec->doDecodeBin(first->Span(), again))
      tolvane_fuzz::Fail("an encoded frame does not decode", "");
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("an encoded frame does not decode", &e);
  }
  const Ref<ByteArray> second = Encoded(again);
  // Positions and directions travel quantised, so values may move by a
  // step; the layout may not.
  if (second == nullptr || second->Length() != first->Length() ||
      !std::ranges::equal(first->Span().first(4), second->Span().first(4))) {
    std::fprintf(stderr, "first  %s\nsecond %s\n", Hex(first).c_str(), Hex(second).c_str());
    tolvane_fuzz::Fail("a message decodes different", "");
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
  tolvane_fuzz::RecordRefusable([&] { decoded = State().codec->doDecodeBin(bytes, message); });
  if (decoded) RoundTrip(message);

  CommonLang::MemoryStream stream(bytes);
  tolvane_fuzz::RecordRefusable([&] {
    for (int i = 0; i < kMaxFrames && stream.Position() < stream.Length(); ++i) {
      Ref<Object> frame;
      if (!State().codec->doDecode(stream, frame)) break;
    }
  });
  return 0;
}
