#pragma once

// BattleCodec: frames a zone message as its s32 type id (the shared message
// registry's) followed by the body its class writes. The frame holds no
// length: the transport delimits frames. BeforeWrite runs before a message
// is written and EndRead right after it is read, so template records travel
// as serial numbers and resolve in the receiver's catalogue.
//
// BattleCodec keeps no state between calls (each builds its own reader or
// writer), so one instance may serve several threads, one message per
// thread at a time. SynchronizedBattleCodec reuses its reader, writer and
// buffers and guards each with its own lock; decoding and encoding never
// wait for each other.

#include <cstdint>
#include <mutex>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/net_package_codec.h"
#include "base/io/output_stream.h"
#include "base/lang/array.h"
#include "base/log/logger.h"

namespace CommonAI::Zone {

class TemplateManager;

using CommonLang::Ref;

class BattleCodec : public CommonLang::INetPackageCodec {
 public:
  static constexpr int32_t FIXED_HEADER_SIZE = 4;
  static constexpr int32_t DEFAULT_BUFFER_SIZE = 1024;

  explicit BattleCodec(TemplateManager& templates);
  ~BattleCodec() override = default;

  TemplateManager& Templates() const { return templates; }
  CommonLang::IExternalizableFactory& Factory() const { return codec; }

  // Reads one frame from the current position. An unknown id logs
  // "Unknow Protocol : >>>id<<<" and gives false with no message, the body
  // left unread; a registered class that is no message is an invalid cast.
  bool doDecode(CommonLang::Stream& input, Ref<CommonLang::Object>& message) override;
  // Appends one frame. A class without an id logs the unknown-class error,
  // writes nothing and gives false.
  bool doEncode(CommonLang::Stream& output, const Ref<CommonLang::Object>& message) override;

 protected:
  bool Decode(CommonLang::IInputStream& reader, Ref<CommonLang::Object>& message);
  bool Encode(CommonLang::IOutputStream& writer, const Ref<CommonLang::Object>& message);

  Ref<CommonLang::Logger> log;
  TemplateManager& templates;
  CommonLang::IExternalizableFactory& codec;
};

class SynchronizedBattleCodec : public BattleCodec {
 public:
  explicit SynchronizedBattleCodec(TemplateManager& templates);

  bool doDecode(CommonLang::Stream& input, Ref<CommonLang::Object>& message) override;
  bool doEncode(CommonLang::Stream& output, const Ref<CommonLang::Object>& message) override;
  // Decodes the one frame held in `input`. Only those bytes are read: a
  // frame shorter than its body fails with the end-of-stream error.
  bool doDecodeBin(std::span<const uint8_t> input, Ref<CommonLang::Object>& message);
  // Encodes one frame into a new array of exactly its length; null on
  // failure.
  bool doEncodeBin(Ref<CommonLang::ByteArray>& output, const Ref<CommonLang::Object>& message);

 private:
  std::mutex mInputLock;
  CommonLang::InputStream mInputStream;
  std::mutex mOutputLock;
  CommonLang::OutputStream mOutputStream;
  std::mutex mBinInLock;
  CommonLang::MemoryStream mBinBufferIn{DEFAULT_BUFFER_SIZE};
  std::mutex mBinOutLock;
  CommonLang::MemoryStream mBinBufferOut{DEFAULT_BUFFER_SIZE};
};

}  // namespace CommonAI::Zone
