#pragma once

// Helpers of the client, player, chat, system and client-action message
// tests: a message framed as the shared registry's s32 type id and its body
// (BeforeWrite first), the frame decoded through the registry (EndRead
// after), and the generated golden frames
// (testdata/gen/zone_messages_client.py).

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"
#include "zone/data/template_manager.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone::testing {

inline std::vector<uint8_t> ClientGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/messages/client.hex", name);
}

// The frame of `msg`: its class's registered id, then its body.
inline std::vector<uint8_t> EncodeFrame(CommonLang::IMessage& msg, TemplateManager& templates) {
  auto& codec = TemplateManager::MessageCodec();
  const int32_t id = codec.GetTypeID(dynamic_cast<CommonLang::Object&>(msg).GetTypeMeta());
  EXPECT_NE(id, 0) << "unregistered message class";
  if (auto* battle = dynamic_cast<BattleMessage*>(&msg)) battle->BeforeWrite(templates);
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &codec);
  out.PutS32(id);
  msg.WriteExternal(out);
  return CommonLang::testing::BytesOf(buffer);
}

inline std::vector<uint8_t> EncodeFrame(CommonLang::IMessage& msg) {
  TemplateManager templates;
  return EncodeFrame(msg, templates);
}

// Decodes one frame that must use up all of `bytes`; null when the id
// names no class.
inline Ref<CommonLang::Object> DecodeFrame(const std::vector<uint8_t>& bytes, TemplateManager& templates) {
  auto& codec = TemplateManager::MessageCodec();
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &codec);
  const CommonLang::TypeMeta* type = codec.GetType(in.GetS32());
  if (type == nullptr) return nullptr;
  Ref<CommonLang::Object> obj = type->CreateInstance().ObjectRef();
  auto* msg = dynamic_cast<CommonLang::IMessage*>(obj.get());
  EXPECT_NE(msg, nullptr) << type->FullName() << " is not a message";
  if (msg == nullptr) return nullptr;
  msg->ReadExternal(in);
  if (auto* battle = dynamic_cast<BattleMessage*>(obj.get())) battle->EndRead(templates);
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the body";
  return obj;
}

inline Ref<CommonLang::Object> DecodeFrame(const std::vector<uint8_t>& bytes) {
  TemplateManager templates;
  return DecodeFrame(bytes, templates);
}

template <class T>
Ref<T> DecodeFrameAs(const std::vector<uint8_t>& bytes) {
  Ref<T> out = std::dynamic_pointer_cast<T>(DecodeFrame(bytes));
  EXPECT_NE(out, nullptr) << "decoded to another class";
  return out;
}

}  // namespace CommonAI::Zone::testing
