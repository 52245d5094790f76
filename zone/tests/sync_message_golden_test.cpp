// One table over the client sync records, scene events and zone events:
// each sample encodes to the generator's bytes
// (testdata/gen/zone_messages_sync.py), and the bytes decode, through the
// zone's message registry, to a value whose members all equal the sample's.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_of.h"
#include "zone/data/template_records.h"
#include "zone/messages/sync_records.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/sync_message_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;
using testing::DecodeBody;
using testing::DecodeFrame;
using testing::EncodeBody;
using testing::EncodeFrame;
using testing::SyncGolden;

// ---- Samples, with the generator's values ----

Ref<LaunchBuff> ExtBuff() {
  auto buff = New<LaunchBuff>(2002);
  buff->SerialNumber(900001);
  buff->LaunchPercent = 50;
  return buff;
}

ClientStruct::UnitBuffStatus BuffStatus() { return {2001, 300, true, 5000, -20, 3}; }
ClientStruct::UnitSkillStatus SkillStatus() { return {3001, 1500}; }
ClientStruct::UnitItemStatus ItemStatus() { return {4001, 7}; }

Ref<ClientStruct::ZoneEnvironmentVar> ZoneVarSample() {
  auto v = New<ClientStruct::ZoneEnvironmentVar>();
  v->Key = "gate";
  v->SyncToClient = true;
  v->Value = CommonLang::Dyn(int32_t{42});
  return v;
}

Ref<SyncItemInfo> ItemFull() {
  auto s = New<SyncItemInfo>(false);
  s->ObjectID = 17;
  s->TemplateID = 5001;
  s->x = 10.5f;
  s->y = 20.25f;
  s->direction = 1.5f;
  s->Force = 2;
  s->ItemTotalTimeMS = 60000;
  s->ItemExpireTimeMS = 45000;
  s->Name = "Potion";
  return s;
}

Ref<SyncItemInfo> ItemHalfExt() {
  auto s = New<SyncItemInfo>(true);
  s->ObjectID = 18;
  s->TemplateID = 5002;
  s->x = 3.0f;
  s->y = 10.0f;
  s->ExtData = ExtBuff();
  s->Force = 1;
  s->ItemTotalTimeMS = 1000;
  s->ItemExpireTimeMS = -1;
  s->Alias = "alias";
  return s;
}

Ref<SyncSpellInfo> SpellSpeed() {
  auto s = New<SyncSpellInfo>(false);
  s->ObjectID = 300;
  s->TemplateID = 6001;
  s->x = 1.25f;
  s->y = -2.5f;
  s->direction = -1.5f;
  s->Force = 1;
  s->HasSpeed(true);
  s->CurSpeed = 12.5f;
  return s;
}

Ref<SyncSpellInfo> SpellExt(uint32_t id) {
  auto s = New<SyncSpellInfo>(true);
  s->ObjectID = id;
  s->TemplateID = 6002;
  s->x = 3.0f;
  s->y = 10.0f;
  s->ExtData = ExtBuff();
  s->Force = 3;
  return s;
}

Ref<SyncSpellInfo> SpellSpeedExt() {
  auto s = SpellExt(302);
  s->HasSpeed(true);
  s->CurSpeed = 4.0f;
  return s;
}

// ---- The table ----

// The catalogue that resolves the samples' serial numbers.
TemplateManager& Catalogue() {
  static TemplateManager* templates = new TemplateManager();
  return *templates;
}

struct GoldenCase {
  const char* name;
  // Encodes the sample.
  std::function<std::vector<uint8_t>()> encode;
  // Decodes `bytes` and returns the names of the members that differ from
  // the sample's.
  std::function<std::vector<std::string>(const std::vector<uint8_t>&)> decode;
};

// A message or snapshot, as its frame.
template <class T>
GoldenCase Framed(const char* name, Ref<T> (*make)()) {
  return {name, [make] { return EncodeFrame(make(), Catalogue()); },
          [make](const std::vector<uint8_t>& bytes) {
            const Ref<Object> back = DecodeFrame(bytes, Catalogue());
            const Ref<T> sample = make();
            EXPECT_NE(back, nullptr);
            if (back == nullptr) return std::vector<std::string>{"<none>"};
            EXPECT_EQ(&back->GetTypeMeta(), &sample->GetTypeMeta());
            EncodeFrame(sample, Catalogue());  // the flags a write derives
            return testing::DifferingMembers(*back, *sample);
          }};
}

// A record that travels without type id, as its body.
template <class T>
GoldenCase Body(const char* name, Ref<T> (*make)()) {
  return {name, [make] { return EncodeBody(*make()); },
          [make](const std::vector<uint8_t>& bytes) {
            auto back = New<T>();
            DecodeBody(bytes, *back);
            return testing::DifferingMembers(*back, *make());
          }};
}

// A value record, as its body; compared through its boxed form.
template <class T>
GoldenCase Value(const char* name, T (*make)()) {
  return {name, [make] {
            T v = make();
            return EncodeBody(v);
          },
          [make](const std::vector<uint8_t>& bytes) {
            T back{};
            DecodeBody(bytes, back);
            const CommonLang::Box<T> a(back), b(make());
            return testing::DifferingMembers(a, b);
          }};
}

Ref<SyncSpellInfo> SpellExt301() { return SpellExt(301); }

const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      Value("unit_buff_status", BuffStatus),
      Value("unit_skill_status", SkillStatus),
      Value("unit_item_status", ItemStatus),
      Body("zone_environment_var", ZoneVarSample),
      Framed("sync_item_full", ItemFull),
      Framed("sync_item_half_ext", ItemHalfExt),
      Framed("sync_spell_speed", SpellSpeed),
      Framed("sync_spell_ext", SpellExt301),
      Framed("sync_spell_speed_ext", SpellSpeedExt),
  };
  return cases;
}

TEST(SyncMessageGoldenTest, EncodesToGoldenBytesAndDecodesBack) {
  for (const GoldenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto golden = SyncGolden(c.name);
    const auto bytes = c.encode();
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);
    EXPECT_EQ(c.decode(golden), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace CommonAI::Zone
