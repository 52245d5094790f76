#pragma once

// Helpers of the sync record, scene event and zone event tests: frames
// (type id + body) through the zone's message registry with the serial
// hooks around them, and the generated golden bytes
// (testdata/gen/zone_messages_sync.py). Bodies of records without type id
// and member comparison come from record_test_util.h.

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
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone::testing {

using CommonLang::Object;

// The frame of `msg`: BeforeWrite when it is a message, then its type id
// and its body.
inline std::vector<uint8_t> EncodeSyncFrame(const Ref<Object>& msg, TemplateManager& templates) {
  if (auto* battle = dynamic_cast<BattleMessage*>(msg.get())) battle->BeforeWrite(templates);
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  out.PutExt(dynamic_cast<CommonLang::IExternalizable*>(msg.get()));
  return CommonLang::testing::BytesOf(buffer);
}

// Reads one frame that must use up all of `bytes`, then EndRead.
inline Ref<Object> DecodeSyncFrame(const std::vector<uint8_t>& bytes, TemplateManager& templates) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &TemplateManager::MessageCodec());
  Ref<Object> msg = in.GetExtAny();
  if (auto* battle = dynamic_cast<BattleMessage*>(msg.get())) battle->EndRead(templates);
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the frame";
  return msg;
}

// Encodes, decodes, and returns the decoded frame as a T (null when it is
// not one).
template <class T>
Ref<T> SyncRoundTrip(const Ref<T>& msg, TemplateManager& templates) {
  return std::dynamic_pointer_cast<T>(DecodeSyncFrame(EncodeSyncFrame(msg, templates), templates));
}

inline std::vector<uint8_t> SyncGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/messages/sync.hex", name);
}

}  // namespace CommonAI::Zone::testing
