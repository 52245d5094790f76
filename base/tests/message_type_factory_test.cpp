#include "base/binding/message_type_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/lang/console.h"

// The factory's tables are one per process: every test here uses classes
// of its own, so the tests hold in any order and in one process.
namespace FactoryTest {

using namespace CommonLang;

class RecordBase : public Object, public IExternalizable {
 public:
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

#define FACTORY_TEST_RECORD(Name)  \
  class Name : public RecordBase { \
    CL_REFLECT(Name)               \
  };

FACTORY_TEST_RECORD(Abc)
FACTORY_TEST_RECORD(FixedId)
FACTORY_TEST_RECORD(ZeroId)
FACTORY_TEST_RECORD(KnownTwice)
FACTORY_TEST_RECORD(SaUmlaut)
FACTORY_TEST_RECORD(Ta)

class InheritsId : public FixedId {
  CL_REFLECT(InheritsId)
};

class NotRecord : public Object {
  CL_REFLECT(NotRecord)
};

CL_TYPE(Abc, "abc", IExternalizable) {}
CL_TYPE(FixedId, "RegistryTest.Factory.FixedId", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x7001);
}
CL_TYPE(ZeroId, "RegistryTest.Factory.ZeroId", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0);
}
CL_TYPE(InheritsId, "RegistryTest.Factory.InheritsId", FixedId) {}
CL_TYPE(KnownTwice, "RegistryTest.Factory.KnownTwice", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x7003);
}
// Their names hash alike: 'S' * 131 + 'ä' == 'T' * 131 + 'a'.
CL_TYPE(SaUmlaut, "RegistryTest.Sä", IExternalizable) {}
CL_TYPE(Ta, "RegistryTest.Ta", IExternalizable) {}
CL_TYPE(NotRecord, "RegistryTest.Factory.NotRecord") {
  t.Attr<MessageTypeAttribute>(0x7002);
}

// A record class description that lives for the process, as the
// factory's tables do.
const TypeMeta& RecordShell(const std::string& fullName) {
  static std::deque<TypeMeta>* store = new std::deque<TypeMeta>();
  TypeMeta::Shell shell;
  shell.name = fullName.substr(fullName.rfind('.') + 1);
  shell.fullName = fullName;
  shell.supertypes.push_back(&IExternalizable::StaticType());
  return store->emplace_back(std::move(shell));
}

std::string Failure(const std::string& message) {
  return "MessageTypeFactory - " + message + " : " + message + "\r\n";
}

TEST(MessageTypeFactoryTest, HashStringRunsOverUtf16Units) {
  // Expected values from an independent computation.
  const struct {
    const char* text;
    int32_t hash;
  } cases[] = {
      {"", 0},
      {"abc", 1677554},
      {"CommonAI.Zone.UnitInfo", 67034685},
      {"\xe2\x82\xac", 8364},           // one unit, three UTF-8 bytes
      {"\xf0\x9f\x98\x80", 7308599},    // a surrogate pair: two units
      {"RegistryTest.Ta", 1486393028},  // bit 31 of the raw hash cleared
  };
  for (const auto& c : cases) EXPECT_EQ(MessageTypeFactory::HashString(c.text), c.hash) << c.text;
  EXPECT_EQ(MessageTypeFactory::HashString(Str()), 0);
}

TEST(MessageTypeFactoryTest, RegistersClassOnFirstAsk) {
  MessageTypeFactory& factory = MessageTypeFactory::Instance();
  EXPECT_EQ(&factory, &MessageTypeFactory::Instance());
  ScopedConsoleCapture capture;
  EXPECT_EQ(factory.GetTypeID(TypeOf<Abc>()), 1677554);
  EXPECT_EQ(capture.TakeLines(),
            std::vector<std::string>{"MessageTypeFactory - Add Message Type : abc -> 1677554"});
  EXPECT_EQ(factory.GetTypeID(TypeOf<Abc>()), 1677554);
  EXPECT_TRUE(capture.TakeLines().empty());
  EXPECT_EQ(factory.GetType(1677554), &TypeOf<Abc>());
  EXPECT_EQ(factory.GetType(0x7FFF0001), nullptr);
}

TEST(MessageTypeFactoryTest, IdComesFromOwnAttributeElseFromName) {
  const struct {
    const TypeMeta* type;
    int32_t id;
  } cases[] = {
      {&TypeOf<FixedId>(), 0x7001},
      {&TypeOf<ZeroId>(), 337343742},       // hash of the full name
      {&TypeOf<InheritsId>(), 1992806034},  // the base's attribute does not count
  };
  ScopedConsoleCapture capture;
  for (const auto& c : cases) {
    EXPECT_EQ(MessageTypeFactory::Instance().GetTypeID(*c.type), c.id) << c.type->FullName();
    EXPECT_EQ(MessageTypeFactory::Instance().GetType(c.id), c.type);
  }
  EXPECT_EQ(MessageTypeFactory::GetMessageType(TypeOf<InheritsId>()), nullptr);
  ASSERT_NE(MessageTypeFactory::GetMessageType(TypeOf<FixedId>()), nullptr);
  EXPECT_EQ(MessageTypeFactory::GetMessageType(TypeOf<FixedId>())->MessageTypeID(), 0x7001);
}

TEST(MessageTypeFactoryTest, SecondClassOfAnIdIsRefused) {
  MessageTypeFactory& factory = MessageTypeFactory::Instance();
  ScopedConsoleCapture capture;
  EXPECT_EQ(factory.GetTypeID(TypeOf<SaUmlaut>()), 1486393028);
  capture.TakeLines();
  const std::string refused = "Type [RegistryTest.Ta] Already have a MessageID [RegistryTest.Sä] !";
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(factory.GetTypeID(TypeOf<Ta>()), 0);
    EXPECT_EQ(capture.TakeLines(), std::vector<std::string>{Failure(refused)});
  }
  EXPECT_EQ(factory.GetType(1486393028), &TypeOf<SaUmlaut>());
  try {
    MessageTypeFactory::RegistClass(TypeOf<Ta>());
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), refused);
  }
}

TEST(MessageTypeFactoryTest, RegistClassOfAKnownClassFails) {
  ScopedConsoleCapture capture;
  EXPECT_EQ(MessageTypeFactory::Instance().GetTypeID(TypeOf<KnownTwice>()), 0x7003);
  try {
    MessageTypeFactory::RegistClass(TypeOf<KnownTwice>());
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "Type [RegistryTest.Factory.KnownTwice] Already have a MessageID "
              "[RegistryTest.Factory.KnownTwice] !");
  }
  EXPECT_EQ(MessageTypeFactory::Instance().GetTypeID(TypeOf<KnownTwice>()), 0x7003);
}

TEST(MessageTypeFactoryTest, ClassThatIsNoRecordIsRefused) {
  const std::string refused = "Type [RegistryTest.Factory.NotRecord] is not a IExternalizable !";
  ScopedConsoleCapture capture;
  EXPECT_EQ(MessageTypeFactory::Instance().GetTypeID(TypeOf<NotRecord>()), 0);
  EXPECT_EQ(capture.TakeLines(), std::vector<std::string>{Failure(refused)});
  EXPECT_EQ(MessageTypeFactory::Instance().GetType(0x7002), nullptr);
  try {
    MessageTypeFactory::RegistClass(TypeOf<NotRecord>());
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), refused);
  }
}

TEST(MessageTypeFactoryTest, ThreadsAskingAtOnceRegisterEachClassOnce) {
  constexpr int kTypes = 64;
  constexpr int kThreads = 8;
  std::vector<const TypeMeta*> types;
  for (int i = 0; i < kTypes; ++i)
    types.push_back(&RecordShell("RegistryTest.Concurrent.T" + std::to_string(i)));

  ScopedConsoleCapture capture;
  std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kTypes, 0));
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int k = 0; k < kTypes; ++k) {
        const int i = (k + t * 7) % kTypes;  // each thread starts elsewhere
        MessageTypeFactory& factory = MessageTypeFactory::Instance();
        seen[static_cast<size_t>(t)][static_cast<size_t>(i)] =
            factory.GetTypeID(*types[static_cast<size_t>(i)]);
        factory.GetType(seen[static_cast<size_t>(t)][static_cast<size_t>(i)]);
      }
    });
  }
  for (auto& th : threads) th.join();

  for (int i = 0; i < kTypes; ++i) {
    const int32_t id = MessageTypeFactory::HashString(types[static_cast<size_t>(i)]->FullName());
    for (int t = 0; t < kThreads; ++t)
      EXPECT_EQ(seen[static_cast<size_t>(t)][static_cast<size_t>(i)], id);
    EXPECT_EQ(MessageTypeFactory::Instance().GetType(id), types[static_cast<size_t>(i)]);
  }
  std::vector<std::string> lines = capture.TakeLines();
  EXPECT_EQ(lines.size(), static_cast<size_t>(kTypes));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::unique(lines.begin(), lines.end()), lines.end());
  for (const auto& line : lines)
    EXPECT_EQ(line.rfind("MessageTypeFactory - Add Message Type : RegistryTest.Concurrent.T", 0),
              0u)
        << line;
}

}  // namespace FactoryTest
