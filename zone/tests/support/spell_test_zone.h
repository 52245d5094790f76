#pragma once

// A zone with a catalogue of spell templates, test units registered in it,
// and a count of the random draws the zone made, for the spell tests.

#include <cstdint>
#include <vector>

#include "base/lang/list.h"
#include "base/math/random.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance::testing {

using CommonLang::New;
using CommonLang::Ref;

// A test unit whose side the test sets.
using SidedUnit = TestUnit;

struct SpellTestZone {
  static constexpr int32_t kSeed = 11;

  explicit SpellTestZone(std::vector<Ref<SpellTemplate>> spells) {
    templates = New<TemplateManager>();
    for (const auto& s : spells) templates->addSpell(s);
    zone = New<InstanceZone>(templates.get(), nullptr, nullptr, 1, 100, kSeed);
  }

  // A unit in the zone at (x, y), id 100 + n for the n-th unit.
  Ref<SidedUnit> AddUnit(float x, float y, uint8_t force = 1) {
    auto u = TestUnit::Make(*zone, static_cast<uint32_t>(101 + units.size()));
    u->Place(x, y);
    u->SetForce(force);
    zone->Registry().AddObject(u);
    units.push_back(u);
    return u;
  }

  std::vector<Ref<InstanceSpell>> Spells() {
    std::vector<Ref<InstanceSpell>> ret;
    for (const auto& s : zone->AllSpells()) ret.push_back(s);
    return ret;
  }

  // How many draws the zone's random source has made since it was made.
  int32_t DrawsUsed() const {
    // A copy of the zone's source cannot be taken, so replay from the seed
    // until the next draw matches (distinct doubles make this exact).
    CommonLang::Random probe(kSeed);
    std::vector<double> seq;
    for (int i = 0; i < 200; ++i) seq.push_back(probe.NextDouble());
    CommonLang::Random& live = *zone->RandomN();
    const double next = live.NextDouble();
    for (int i = 0; i < 200; ++i)
      if (seq[static_cast<size_t>(i)] == next) return i;
    return -1;
  }

  Ref<TemplateManager> templates;
  Ref<InstanceZone> zone;
  std::vector<Ref<SidedUnit>> units;
};

inline Ref<SpellTemplate> MakeSpell(int32_t id) {
  auto t = New<SpellTemplate>();
  t->ID = id;
  return t;
}

inline Ref<LaunchSpell> MakeLaunch(int32_t spellID, LaunchSpell::PosType type, int32_t count) {
  auto l = New<LaunchSpell>();
  l->SpellID = spellID;
  l->PType = type;
  l->Count = count;
  return l;
}

}  // namespace CommonAI::Zone::Instance::testing
