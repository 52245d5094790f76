/*
 * Turns zone messages into frames and back. Both codecs share Encode and Decode and differ in
 * where the reader and writer come from: the plain one builds them per call, the synchronized one
 * lends out its own under a lock. The byte-array calls wrap the stream calls, taking a buffer lock
 * first and the stream lock inside it.
 */
#include "zone/messages/battle_codec.h"

#include "base/binding/reflection_util.h"
#include "base/io/net_message.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::Object;

BattleCodec::BattleCodec(TemplateManager& templates)
    : log(CommonLang::LoggerFactory::GetLogger("BattleCodec")),
      templates(templates),
      codec(TemplateManager::MessageCodec()) {}

bool BattleCodec::Encode(CommonLang::IOutputStream& writer, const Ref<Object>& message) {
  auto* msg = dynamic_cast<CommonLang::IMessage*>(message.get());
  // A null message ends here too, since casting a null pointer gives null. Nothing has been
  // written at this point.
  if (msg == nullptr) throw CommonLang::InvalidCastException("Specified cast is not valid.");
  const int32_t id = codec.GetTypeID(message->GetTypeMeta());
  if (id == 0) {
    log->Error("Unknow Protocol : >>>" + std::to_string(id) + "<<< - " + message->GetTypeMeta().FullName());
    return false;
  }
  // The id goes first; BeforeWrite only changes the body.
  writer.PutS32(id);
  if (auto* battle = dynamic_cast<BattleMessage*>(message.get())) battle->BeforeWrite(templates);
  msg->WriteExternal(writer);
  return true;
}

bool BattleCodec::Decode(CommonLang::IInputStream& reader, Ref<Object>& message) {
  // Cleared first and set only after the whole body is read, so an unknown id or an exception
  // halfway leaves the caller with null and not a half-filled message.
  message = nullptr;
  const int32_t id = reader.GetS32();
  const CommonLang::TypeMeta* type = codec.GetType(id);
  if (type == nullptr) {
    log->Error("Unknow Protocol : >>>" + std::to_string(id) + "<<<");
    return false;
  }
  // Checked on the type, before an instance is made, so an id registered for some other class
  // constructs nothing.
  if (!CommonLang::IMessage::StaticType().IsAssignableFrom(*type))
    throw CommonLang::InvalidCastException("Specified cast is not valid.");
  Ref<Object> made = CommonLang::ReflectionUtil::CreateInstance(type).ObjectRef();
  auto* msg = dynamic_cast<CommonLang::IMessage*>(made.get());
  if (msg == nullptr) throw CommonLang::InvalidCastException("Specified cast is not valid.");
  msg->ReadExternal(reader);
  // Must follow ReadExternal, because it works on the fields the body has just filled.
  if (auto* battle = dynamic_cast<BattleMessage*>(made.get())) battle->EndRead(templates);
  message = std::move(made);
  return true;
}

bool BattleCodec::doDecode(CommonLang::Stream& input, Ref<Object>& message) {
  CommonLang::InputStream reader(&input, &codec);
  return Decode(reader, message);
}

bool BattleCodec::doEncode(CommonLang::Stream& output, const Ref<Object>& message) {
  CommonLang::OutputStream writer(&output, &codec);
  return Encode(writer, message);
}

// The base is built before the members, so codec is already bound when both streams take its
// address. They start without a stream and get one only for the length of a call.
SynchronizedBattleCodec::SynchronizedBattleCodec(TemplateManager& templates)
    : BattleCodec(templates), mInputStream(nullptr, &codec), mOutputStream(nullptr, &codec) {}

namespace {

// Points a reader or writer at a stream for one call and detaches it in
// every outcome.
template <class S>
class Attached {
 public:
  Attached(S& s, CommonLang::Stream& stream) : mS(s) { mS.SetStream(&stream); }
  ~Attached() { mS.SetStream(nullptr); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  S& mS;
};

}  // namespace

bool SynchronizedBattleCodec::doDecode(CommonLang::Stream& input, Ref<Object>& message) {
  std::lock_guard<std::mutex> g(mInputLock);
  // Declared after the lock guard and so destroyed before it: the shared reader is detached while
  // the lock is still held, also when Decode throws.
  Attached<CommonLang::InputStream> attached(mInputStream, input);
  return Decode(mInputStream, message);
}

bool SynchronizedBattleCodec::doEncode(CommonLang::Stream& output, const Ref<Object>& message) {
  std::lock_guard<std::mutex> g(mOutputLock);
  Attached<CommonLang::OutputStream> attached(mOutputStream, output);
  return Encode(mOutputStream, message);
}

bool SynchronizedBattleCodec::doDecodeBin(std::span<const uint8_t> input, Ref<Object>& message) {
  std::lock_guard<std::mutex> g(mBinInLock);
  // The buffer is cut to this frame, so a short frame cannot read bytes
  // left over from an earlier, longer one.
  mBinBufferIn.SetPosition(0);
  mBinBufferIn.SetLength(0);
  mBinBufferIn.Write(input);
  // Writing left the position at the end of the frame, so it goes back to the start for the
  // reader.
  mBinBufferIn.SetPosition(0);
  return doDecode(mBinBufferIn, message);
}

bool SynchronizedBattleCodec::doEncodeBin(Ref<CommonLang::ByteArray>& output, const Ref<Object>& message) {
  std::lock_guard<std::mutex> g(mBinOutLock);
  output = nullptr;
  mBinBufferOut.SetPosition(0);
  if (!doEncode(mBinBufferOut, message)) return false;
  // The buffer is not cut between calls, so the position marks the end of the frame. After a
  // 50-byte frame, a 20-byte one leaves old bytes from offset 20 on, and only the first 20 are
  // copied.
  const auto written = static_cast<size_t>(mBinBufferOut.Position());
  output = CommonLang::New<CommonLang::ByteArray>(mBinBufferOut.Bytes().subspan(0, written));
  return true;
}

}  // namespace CommonAI::Zone
