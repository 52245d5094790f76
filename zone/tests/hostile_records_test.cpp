// Hostile bytes for the zone's records: nesting 100,000 deep through the
// records that hold records, counts that claim more than the bytes hold,
// and every record kind cut at every length.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/hostile_bytes.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/unit_event.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/system_messages.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/record_test_util.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/values/integer_value.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::testing::NestingPrefix;
using CommonLang::testing::Repeat;
using testing::EncodeExt;
using testing::RecordCodec;

constexpr int kHostileDepth = 100000;

// A record of kind T whose `member` holds the child; every level alike.
template <class T>
std::function<Ref<Object>(Ref<Object>)> SelfNested(Ref<T> T::*member) {
  return [member](Ref<Object> child) {
    auto r = New<T>();
    r->SerialNumber(7);
    (*r).*member = std::dynamic_pointer_cast<T>(child);
    return Ref<Object>(r);
  };
}

// Each kind of record that holds a record of its own kind, nested 100,000
// deep and cut off there: the read ends in the depth error, not the stack.
TEST(HostileZoneRecordsTest, DeepNestingEndsInTheDepthError) {
  struct Case {
    const char* name;
    std::function<Ref<Object>(Ref<Object>)> make;  // the kind holding `child`
  };
  const std::vector<Case> cases = {
      {"launch effect target", SelfNested(&LaunchEffect::TargetEffect)},
      {"launch effect link", SelfNested(&LaunchEffect::LinkTargetEffect)},
      {"attack property hit move", SelfNested(&AttackProp::HitMoveBodyAttack)},
      {"attack property fall", SelfNested(&AttackProp::FlyFallenDownAttack)},
      {"message pack",
       [](Ref<Object> child) {
         auto p = New<PackEvent>();
         if (child != nullptr)
           p->events->Add(std::dynamic_pointer_cast<CommonLang::IMessage>(child));
         return Ref<Object>(p);
       }},
      {"typed value",
       [](Ref<Object> child) {
         return Ref<Object>(New<SyncEnvironmentVarEvent>(Str("k"), Dyn(child)));
       }},
  };
  CommonLang::ScopedConsoleCapture console;  // the message pack reports each failed level
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prefix =
        NestingPrefix(EncodeExt(c.make(nullptr)), EncodeExt(c.make(c.make(nullptr))));
    ASSERT_FALSE(prefix.empty());
    const auto bytes = Repeat(prefix, kHostileDepth);
    CommonLang::MemoryStream ms{std::span<const uint8_t>(bytes)};
    CommonLang::InputStream input(&ms, &RecordCodec());
    try {
      input.GetExtAny();
      ADD_FAILURE() << "read " << kHostileDepth << " levels";
    } catch (const CommonLang::IOException& e) {
      EXPECT_EQ(e.Message(), "Records nested deeper than 512 levels");
    }
    EXPECT_EQ(input.Depth(), 0);
  }
}

// Trigger values and actions arrive inside event scripts as XML blocks;
// the XML reader cuts a nest at its own limit, so a 100,000-deep block
// reads with the deep part left out.
TEST(HostileZoneRecordsTest, DeepTriggerValuesInAnEventScriptStopAtTheXmlLimit) {
  using namespace ZoneEditor::EventTrigger;
  const std::string ns = "CommonAI.Zone.ZoneEditor.EventTrigger.";
  struct Case {
    const char* name;
    std::string open, close;                                // one level of nesting
    std::function<int(const Ref<DelayedAction>&)> depthOf;  // levels that were read
  };
  const std::vector<Case> cases = {
      {"actions", "<DelayAction type=\"" + ns + "DelayedAction\">", "</DelayAction>",
       [](const Ref<DelayedAction>& a) {
         int depth = 0;
         for (auto d = std::dynamic_pointer_cast<DelayedAction>(a->DelayAction); d != nullptr;
              d = std::dynamic_pointer_cast<DelayedAction>(d->DelayAction))
           ++depth;
         return depth;
       }},
      {"values", "<Value1 type=\"" + ns + "IntegerValue+IntegerOP\">", "</Value1>",
       [](const Ref<DelayedAction>& a) {
         int depth = 0;
         auto v = std::dynamic_pointer_cast<IntegerValue::IntegerOP>(a->DelayTimeMS);
         for (; v != nullptr; v = std::dynamic_pointer_cast<IntegerValue::IntegerOP>(v->Value1))
           ++depth;
         return depth;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string xml =
        "<Actions type=\"CommonAI.Zone.UnitEvent+UnitActions\"><Datas element_type=\"" + ns +
        "AbstractAction\"><element type=\"" + ns + "DelayedAction\">";
    if (std::string(c.name) == "values")
      xml += "<DelayTimeMS type=\"" + ns + "IntegerValue+IntegerOP\">";
    for (int i = 0; i < kHostileDepth; ++i) xml += c.open;
    for (int i = 0; i < kHostileDepth; ++i) xml += c.close;
    if (std::string(c.name) == "values") xml += "</DelayTimeMS>";
    xml += "</element></Datas></Actions>";

    CommonLang::MemoryStream ms;
    CommonLang::OutputStream output(&ms, &RecordCodec());
    output.PutS32(RecordCodec().GetTypeID(UnitEvent::StaticType()));
    output.PutUTF(Str("deep"));
    output.PutBool(true);
    output.PutUTF(Str());
    output.PutUTF(Str());
    output.PutS32(0);
    for (int i = 0; i < 3; ++i) output.PutBytes(nullptr);  // no variables, triggers, conditions
    output.PutBytes(New<CommonLang::ByteArray>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size())));
    ms.SetPosition(0);

    CommonLang::InputStream input(&ms, &RecordCodec());
    const auto event = input.GetExt<UnitEvent>();
    ASSERT_NE(event, nullptr);
    ASSERT_NE(event->Actions, nullptr);
    ASSERT_EQ(event->Actions->Datas->Count(), 1);
    const auto first = std::dynamic_pointer_cast<DelayedAction>((*event->Actions->Datas)[0]);
    ASSERT_NE(first, nullptr);
    const int depth = c.depthOf(first);
    EXPECT_GT(depth, 400);
    EXPECT_LE(depth, CommonLang::XmlUtil::kMaxDepth);
    EXPECT_EQ(ms.Position(), ms.Length());
  }
}

// Counts read from the bytes that claim far more than the bytes hold.
TEST(HostileZoneRecordsTest, LyingCountsEndAtTheEndOfTheBytes) {
  struct Case {
    const char* name;
    std::function<void(CommonLang::IOutputStream&)> write;  // after the type id
    const CommonLang::TypeMeta& type;
  };
  const std::vector<Case> cases = {
      {"message pack",
       [](CommonLang::IOutputStream& o) {
         o.PutVS32(1);
         o.PutVS32(0x7FFFFFFF);
       },
       PackEvent::StaticType()},
      {"unit positions",
       [](CommonLang::IOutputStream& o) {
         o.PutU8(0);
         o.PutVS64(0);
         o.PutVS32(65535);
       },
       SyncPosEvent::StaticType()},
  };
  CommonLang::ScopedConsoleCapture console;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonLang::MemoryStream ms;
    CommonLang::OutputStream output(&ms, &RecordCodec());
    output.PutS32(RecordCodec().GetTypeID(c.type));
    c.write(output);
    output.PutS32(0);  // a few bytes of what the count claims
    ms.SetPosition(0);
    CommonLang::InputStream input(&ms, &RecordCodec());
    EXPECT_THROW(input.GetExtAny(), CommonLang::EndOfStreamException);
  }
}

// Bodies found by fuzzing that once escaped as other errors or crashed;
// each is refused as bad data now.
TEST(HostileZoneRecordsTest, MalformedBodiesAreDataErrors) {
  struct Case {
    const char* name;
    const CommonLang::TypeMeta& type;
    std::function<void(CommonLang::IOutputStream&)> write;  // after the type id
    const char* message;
  };
  const std::vector<Case> cases = {
      {"flag map with a none key", SyncFlagsEvent::StaticType(),
       [](CommonLang::IOutputStream& o) {
         o.PutS32(0);  // no closed decorations
         o.PutS32(1);
         o.PutUTF(Str());
         o.PutUTF(Str("blue"));
       },
       "Map key is none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonLang::MemoryStream ms;
    CommonLang::OutputStream output(&ms, &RecordCodec());
    output.PutS32(RecordCodec().GetTypeID(c.type));
    c.write(output);
    ms.SetPosition(0);
    CommonLang::InputStream input(&ms, &RecordCodec());
    try {
      input.GetExtAny();
      ADD_FAILURE() << "read";
    } catch (const CommonLang::IOException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Every record kind of the zone, as made and as the fixtures hold it, cut
// at every length: each cut ends in "EOF of stream".
TEST(HostileZoneRecordsTest, EveryRecordKindCutAtEveryLengthEndsAtTheEnd) {
  CommonLang::ScopedConsoleCapture console;
  const auto cut = CommonLang::testing::CutEveryRecordKindAndCase(
      RecordCodec(),
      {"zone/records/records.hex", "zone/units/units.hex", "zone/messages/client.hex",
       "zone/messages/sync.hex", "zone/messages/unit.hex"});
  EXPECT_GT(cut.kinds, 100);
  EXPECT_GT(cut.cases, 50);
}

}  // namespace
}  // namespace CommonAI::Zone
