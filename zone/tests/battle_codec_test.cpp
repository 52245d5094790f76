/*
 * Sends messages through BattleCodec and back, checking both the exact bytes and the decoded
 * objects. A frame is a four-byte type id, low byte first, followed by the body the message writes
 * itself. Template records are not sent: the message swaps its record for a serial number before
 * writing, and the receiver looks that number up in its own TemplateManager after reading. The
 * failure cases separate ids or classes the registry does not know, which return false and log a
 * line, from objects that are no messages, which throw. The last tests cover the synchronized
 * codec, which works on byte arrays and is shared between threads.
 */
#include "zone/messages/battle_codec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_registry.h"
#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_manager.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/object_events.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::MemoryStream;
using CommonLang::New;
using CommonLang::Object;

// A test event with a text, a number and a template record reference.
class ProbeEvent : public ObjectEvent {
  CL_REFLECT(ProbeEvent)
  void WriteExternal(IOutputStream& output) override {
    // The base part goes first, which puts object_id ahead of Text in the frame. ReadExternal has
    // to read in this same order, because the body carries no field names or tags.
    ObjectEvent::WriteExternal(output);
    output.PutUTF(Text);
    output.PutVU32(effect_sn);
  }
  void ReadExternal(IInputStream& input) override {
    ObjectEvent::ReadExternal(input);
    Text = input.GetUTF();
    effect_sn = input.GetVU32();
  }
  // Has to run before WriteExternal, which sends just the number. Serial 0 stands for no record.
  void BeforeWrite(TemplateManager&) override { effect_sn = Effect != nullptr ? Effect->SerialNumber() : 0; }
  // Needs effect_sn, so it can run only after ReadExternal. A serial the manager does not hold
  // leaves Effect null and the message still usable.
  void EndRead(TemplateManager& templates) override { Effect = templates.GetSnData<LaunchEffect>(effect_sn); }

  Str Text;
  Ref<LaunchEffect> Effect;
  uint32_t effect_sn = 0;
};
CL_TYPE(ProbeEvent, "CommonAITest.ProbeEvent", ObjectEvent) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x7f10);
  CL_FIELDS(t, Text, effect_sn);
}

// A message class the registry does not know.
class UnlistedEvent : public ZoneEvent {
  CL_REFLECT(UnlistedEvent)
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};
// Gives the class a name but no message type id, and the class is not added to the test module.
// That is why the log line expected below shows id 0 next to the name.
CL_TYPE(UnlistedEvent, "CommonAITest.UnlistedEvent", ZoneEvent) {}

class BattleCodecTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The registry and the message codec are process-wide, so the static local registers
    // ProbeEvent a single time, even if the suite is set up again in the same run.
    static const bool registered = [] {
      auto& module = CommonLang::TypeRegistry::Global().AddModule("CommonAITest.Messages");
      module.Add<ProbeEvent>();
      const CommonLang::CodeModule* one[] = {&module};
      TemplateManager::MessageCodec().RegistAssembly(one);
      return true;
    }();
    (void)registered;
  }

  Ref<ProbeEvent> Probe(uint32_t id, const char* text) {
    auto e = New<ProbeEvent>();
    e->object_id = id;
    e->Text = text;
    return e;
  }

  static std::vector<uint8_t> Bytes(const MemoryStream& s) { return {s.Bytes().begin(), s.Bytes().end()}; }

  // Declared before codec, which is constructed from it; swapping the two would hand the codec a
  // manager not yet built.
  TemplateManager templates;
  BattleCodec codec{templates};
};

TEST_F(BattleCodecTest, FramesAreTheIdThenTheBody) {
  MemoryStream out;
  // 300 is 2 * 128 + 44, so the VU32 is 44 with the continuation bit set (0xac), then 2. The text
  // is preceded by its length in two bytes, low byte first. In all 4 + 2 + 4 + 1 = 11 bytes.
  ASSERT_TRUE(codec.doEncode(out, Probe(300, "hi")));
  // 0x7f10, VU32 300, UTF "hi", VU32 serial 0.
  const std::vector<uint8_t> expected = {0x10, 0x7f, 0, 0, 0xac, 0x02, 2, 0, 'h', 'i', 0};
  EXPECT_EQ(Bytes(out), expected);

  // Encoding leaves the position at the end of the frame, so the stream is rewound before it is
  // read.
  out.SetPosition(0);
  Ref<Object> message;
  ASSERT_TRUE(codec.doDecode(out, message));
  auto probe = std::dynamic_pointer_cast<ProbeEvent>(message);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->object_id, 300u);
  EXPECT_EQ(probe->Text, "hi");
}

TEST_F(BattleCodecTest, RecordsTravelAsSerialNumbers) {
  auto effect = New<LaunchEffect>();
  auto list = New<CommonLang::List<Ref<LaunchEffect>>>();
  list->Add(effect);
  // Makes the effect findable by serial number in this manager. The second manager below is not
  // given it, hence the null there.
  templates.Rehash(CommonLang::ToDyn(list));
  auto sent = Probe(1, "x");
  sent->Effect = effect;

  MemoryStream out;
  ASSERT_TRUE(codec.doEncode(out, sent));
  out.SetPosition(0);
  Ref<Object> message;
  ASSERT_TRUE(codec.doDecode(out, message));
  EXPECT_EQ(std::dynamic_pointer_cast<ProbeEvent>(message)->Effect, effect);

  // A receiver without that record decodes all the same, without it.
  TemplateManager other;
  BattleCodec receiver(other);
  out.SetPosition(0);
  ASSERT_TRUE(receiver.doDecode(out, message));
  EXPECT_EQ(std::dynamic_pointer_cast<ProbeEvent>(message)->Effect, nullptr);
}

TEST_F(BattleCodecTest, ErrorPathsAndTheirLogTexts) {
  CommonLang::ScopedConsoleCapture capture;
  MemoryStream out;
  EXPECT_FALSE(codec.doEncode(out, New<UnlistedEvent>()));
  // A refused message leaves no bytes behind, not even an id.
  EXPECT_EQ(out.Length(), 0);

  // The id bytes give 0x7777, which is the 30583 in the log text.
  MemoryStream unknown(std::vector<uint8_t>{0x77, 0x77, 0, 0, 9, 9});
  // Starts non-null to show that a failed decode clears it.
  Ref<Object> message = New<Object>();
  EXPECT_FALSE(codec.doDecode(unknown, message));
  EXPECT_EQ(message, nullptr);
  EXPECT_EQ(unknown.Position(), 4);  // the body is left unread

  std::string logged;
  for (const auto& line : capture.TakeLines()) logged += line + "\n";
  EXPECT_NE(logged.find("Unknow Protocol : >>>0<<< - CommonAITest.UnlistedEvent"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Unknow Protocol : >>>30583<<<"), std::string::npos) << logged;

  // 0x4002 is a known id, so this does not take the unknown-id path: the cast to a message fails
  // and throws.
  MemoryStream notMessage(std::vector<uint8_t>{0x02, 0x40, 0, 0});  // a unit template's id
  EXPECT_THROW(codec.doDecode(notMessage, message), CommonLang::InvalidCastException);
  EXPECT_THROW(codec.doEncode(out, New<Object>()), CommonLang::InvalidCastException);
}

TEST_F(BattleCodecTest, PausesHaveTheirOwnIdAndTheSharedIdStaysTheBuffs) {
  MemoryStream out;
  ASSERT_TRUE(codec.doEncode(out, New<SpellPauseEvent>(5, true)));
  const std::vector<uint8_t> head(out.Bytes().begin(), out.Bytes().begin() + 4);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x33, 0x81, 0, 0}));
  out.SetPosition(0);
  Ref<Object> message;
  ASSERT_TRUE(codec.doDecode(out, message));
  ASSERT_NE(std::dynamic_pointer_cast<SpellPauseEvent>(message), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<SpellPauseEvent>(message)->pause);

  MemoryStream buff;
  ASSERT_TRUE(codec.doEncode(buff, New<UnitBuffAddLifeTimeEvent>(5, 4001, 500)));
  buff.SetPosition(0);
  ASSERT_TRUE(codec.doDecode(buff, message));
  EXPECT_NE(std::dynamic_pointer_cast<UnitBuffAddLifeTimeEvent>(message), nullptr);
  EXPECT_EQ(std::vector<uint8_t>(buff.Bytes().begin(), buff.Bytes().begin() + 4),
            (std::vector<uint8_t>{0x31, 0x81, 0, 0}));
}

// Runs a long frame before a short one, so that leftovers of the first would show up in the second
// if the codec kept them.
TEST_F(BattleCodecTest, SynchronizedCodecWritesTheSameBytesAndNoStaleOnes) {
  SynchronizedBattleCodec sync(templates);
  MemoryStream plain;
  ASSERT_TRUE(codec.doEncode(plain, Probe(7, "same")));
  Ref<CommonLang::ByteArray> bin;
  ASSERT_TRUE(sync.doEncodeBin(bin, Probe(7, "same")));
  EXPECT_EQ(std::vector<uint8_t>(bin->Span().begin(), bin->Span().end()), Bytes(plain));

  Ref<CommonLang::ByteArray> longer;
  ASSERT_TRUE(sync.doEncodeBin(longer, Probe(7, "a much longer text than the next one")));
  Ref<CommonLang::ByteArray> shorter;
  ASSERT_TRUE(sync.doEncodeBin(shorter, Probe(7, "s")));
  // 4 for the id, 1 for object_id 7, 2 for the text length, 1 for the "s" and 1 for serial 0.
  EXPECT_EQ(shorter->Length(), 9);

  Ref<Object> message;
  // Decoded first so that a longer frame has gone through the codec before the cut one.
  ASSERT_TRUE(sync.doDecodeBin(longer->Span(), message));
  // A frame cut short fails instead of reading the earlier frame's bytes.
  const auto cut = shorter->Span().subspan(0, 6);
  EXPECT_THROW(sync.doDecodeBin(cut, message), CommonLang::IOException);
  // The exception must not leave the codec locked or holding part of a frame.
  ASSERT_TRUE(sync.doDecodeBin(shorter->Span(), message));
  EXPECT_EQ(std::dynamic_pointer_cast<ProbeEvent>(message)->Text, "s");

  Ref<CommonLang::ByteArray> none = New<CommonLang::ByteArray>(1);
  EXPECT_FALSE(sync.doEncodeBin(none, New<UnlistedEvent>()));
  EXPECT_EQ(none, nullptr);
}

TEST_F(BattleCodecTest, SynchronizedCodecServesSeveralThreads) {
  SynchronizedBattleCodec sync(templates);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    // t is captured by value because the loop goes on changing it; sync and failures are shared by
    // reference. The text names both thread and round, so a frame mixed up between threads is
    // noticed even though the object ids repeat.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; i++) {
        const std::string text = "t" + std::to_string(t) + "-" + std::to_string(i);
        Ref<CommonLang::ByteArray> bin;
        if (!sync.doEncodeBin(bin, Probe(static_cast<uint32_t>(i), text.c_str()))) failures++;
        Ref<Object> message;
        if (!sync.doDecodeBin(bin->Span(), message)) failures++;
        auto probe = std::dynamic_pointer_cast<ProbeEvent>(message);
        if (probe == nullptr || probe->Text.str() != text || probe->object_id != static_cast<uint32_t>(i)) failures++;
      }
    });
  }
  // All threads must finish before the count is read and before the locals they refer to go away.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace CommonAI::Zone
