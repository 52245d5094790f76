#pragma once

// Test kinds for items and summons: a real unit whose player, item-taking
// and kill answers the test sets and that records what it was asked; a
// rule set that records the summon hooks; and a factory that builds those
// units, hands out that rule set and, when given one, a scripted random
// source. ItemFactoryScope installs the factory for one
// test and puts the engine's default back.

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "zone/data/item_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/simple_formula.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/i_summoned_unit.h"

namespace CommonAI::Zone::Instance {

class ItemUnit : public TestUnit, public ISummonedUnit {
 public:
  ItemUnit(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
           const CommonLang::Str& name, uint8_t force, int32_t level)
      : TestUnit(key, zone, info, name, force, level) {}

  // The settable answers.
  bool player = true;
  // Whether taking an item succeeds (false: a full inventory).
  bool takes = true;
  // What it was asked.
  int32_t gotCalls = 0;
  int32_t kills = 0;
  uint64_t killedAtTick = 0;

  CommonLang::Ref<InstanceUnit> SummonerUnit() const override { return mSummoner.lock(); }
  void SummonerUnit(InstanceUnit* value) override {
    mSummoner = value == nullptr ? CommonLang::WeakRef<InstanceUnit>() : CommonLang::RefOf(value);
  }
  bool IsPlayer() const override { return player; }
  bool doGotInstanceItem(InstanceItem& item, bool& removeItem) override {
    ++gotCalls;
    removeItem = takes && item.Info()->RemoveOnFinishPick;
    return takes;
  }
  void kill(InstanceUnit*, bool, UnitHitEvent*) override {
    ++kills;
    killedAtTick = Parent().Tick();
    CurrentHP(0);
  }
  void Face(float d) { this->mDirection = d; }

 protected:
  // The unit's own tick, so picks run their course.
  void onUpdate() override {
    ++updates;
    InstanceUnit::onUpdate();
  }

 private:
  CommonLang::WeakRef<InstanceUnit> mSummoner;
};

// Records the summon hooks; TrySummonUnit refuses when `refuse` is set.
class RecordingFormula : public Formula::SimpleFormula {
 public:
  std::vector<std::string> calls;
  bool refuse = false;
  // When set, handed back in place of the template, with `replacementName`.
  CommonLang::Ref<UnitInfo> replacement;
  CommonLang::Str replacementName;
  std::vector<InstanceUnit*> buffed;

  void TryLaunchSummonSpell(InstanceUnit&, SummonUnit&) override {
    calls.push_back("TryLaunchSummonSpell");
  }
  bool TrySummonUnit(InstanceUnit&, SummonUnit&, CommonLang::Ref<UnitInfo>& info,
                     CommonLang::Str& name) override {
    calls.push_back("TrySummonUnit");
    if (replacement != nullptr) {
      info = replacement;
      name = replacementName;
    }
    return !refuse;
  }
  void BindSummonUnitBuff(InstanceUnit&, InstanceUnit& summonUnit, SummonUnit&) override {
    buffed.push_back(&summonUnit);
  }
};

class ItemTestFactory : public SimpleInstanceZoneFactory {
 public:
  Zone::Formula::IFormula& Formula() override { return *formula; }
  CommonLang::Ref<CommonLang::Random> CreateRandom(int32_t seed) override {
    if (random != nullptr) return random;
    return SimpleInstanceZoneFactory::CreateRandom(seed);
  }
  CommonLang::Ref<InstanceUnit> CreateUnit(InstanceZone& zone,
                                           const CommonLang::Ref<UnitInfo>& info,
                                           const CommonLang::Str& name, uint8_t force,
                                           int32_t level) override {
    return InstanceUnit::Create<ItemUnit>(zone, info, name, force, level);
  }

  CommonLang::Ref<RecordingFormula> formula = CommonLang::New<RecordingFormula>();
  // Handed to every zone made while set.
  CommonLang::Ref<CommonLang::Random> random;
};

// Installs an ItemTestFactory for the scope's life.
class ItemFactoryScope {
 public:
  ItemFactoryScope() : factory(InstanceZoneFactory::Create<ItemTestFactory>()) {
    TemplateManager::setFactory(factory);
  }
  ~ItemFactoryScope() {
    TemplateManager::setFactory(InstanceZoneFactory::Create<SimpleInstanceZoneFactory>());
  }
  ItemFactoryScope(const ItemFactoryScope&) = delete;
  ItemFactoryScope& operator=(const ItemFactoryScope&) = delete;

  CommonLang::Ref<ItemTestFactory> factory;
};

}  // namespace CommonAI::Zone::Instance
