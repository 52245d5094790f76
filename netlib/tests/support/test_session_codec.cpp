#include "netlib/tests/support/test_session_codec.h"

#include <vector>

#include "base/io/io_util.h"
#include "base/io/little_edian.h"
#include "base/io/stream.h"

namespace CommonNetWork::Testing {

using CommonLang::LittleEdian;

CL_TYPE(TestSessionMessage, "CommonNetWork.Testing.TestSessionMessage", CommonLang::NetMessage) {}

bool TestSessionCodec::doDecode(CommonLang::Stream& input, CommonLang::Ref<CommonLang::Object>& message) {
  message = nullptr;
  const uint8_t kind = LittleEdian::GetU8(input);
  if (kind != 1 && kind != 2) return false;
  const int32_t id = LittleEdian::GetS32(input);
  std::string text;
  if (kind == 1) {
    const uint16_t count = LittleEdian::GetU16(input);
    text.resize(count);
    CommonLang::IOUtil::ReadToEnd(input, std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), count));
  }
  message = CommonLang::New<TestSessionMessage>(id, CommonLang::Str(text));
  return true;
}

bool TestSessionCodec::doEncode(CommonLang::Stream& output, const CommonLang::Ref<CommonLang::Object>& message) {
  auto* m = dynamic_cast<TestSessionMessage*>(message.get());
  if (m == nullptr || m->Text.str() == "!noencode") return false;
  const std::string body = TestSessionBody(m->MessageID(), m->Text.str());
  output.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
  return true;
}

std::string TestSessionBody(int32_t messageId, const std::string& text) {
  std::string out(1, '\1');
  const auto id = static_cast<uint32_t>(messageId);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
  const auto n = static_cast<uint16_t>(text.size());
  out.push_back(static_cast<char>(n & 0xFF));
  out.push_back(static_cast<char>(n >> 8));
  out += text;
  return out;
}

}  // namespace CommonNetWork::Testing
