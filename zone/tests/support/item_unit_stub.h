#pragma once

// Test doubles for items and summons: a unit that offers the item and
// summon services with answers the test sets and records what it was
// asked; a rule set that records the summon hooks; and a factory that
// builds those units, hands out that rule set and, when given one, a
// scripted random source. ItemFactoryScope installs the factory for one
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
#include "zone/instance/unit_item_services.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/i_summoned_unit.h"

namespace CommonAI::Zone::Instance {

class ServiceUnit : public StubKind<InstanceUnit>, public ISummonedUnit, public IUnitItemServices {
 public:
  struct Pick {
    InstanceZoneObject* item;
    int32_t timeMS;
    IUnitItemServices::OnPickDone done;
  };

  ServiceUnit(InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
              const CommonLang::Str& name, uint8_t force, int32_t level)
      : StubKind(zone, info, name, force, level) {
    MaxHP(100);
    CurrentHP(100);
  }

  // The settable answers.
  bool player = true;
  // Whether taking an item succeeds (false: a full inventory).
  bool takes = true;
  // What it was asked.
  int32_t gotCalls = 0;
  std::vector<Pick> picks;
  int32_t kills = 0;
  uint64_t killedAtTick = 0;
  bool targetSet = false;
  InstanceUnit* chosenTarget = nullptr;

  CommonLang::Ref<InstanceUnit> SummonerUnit() const override { return mSummoner.lock(); }
  void SummonerUnit(InstanceUnit* value) override {
    mSummoner = value == nullptr ? CommonLang::WeakRef<InstanceUnit>() : CommonLang::RefOf(value);
  }
  bool IsPlayer() const override { return player; }
  bool doGotInstanceItem(InstanceItem& item, bool& removeItem) override;
  void startPickProgressObject(InstanceZoneObject& item, int32_t timeMS, IUnitItemServices::OnPickDone done,
                               const CommonLang::Str&) override {
    picks.push_back({&item, timeMS, std::move(done)});
  }
  void kill(InstanceUnit*, bool, UnitHitEvent*) override {
    ++kills;
    killedAtTick = Parent().Tick();
    CurrentHP(0);
  }
  void targetUnit(InstanceUnit* target) override {
    targetSet = true;
    chosenTarget = target;
  }
  // Completes the last pick that was started.
  void CompletePick() {
    Pick p = picks.back();
    p.done(*this, *p.item);
  }
  void Face(float d) { this->mDirection = d; }

 private:
  CommonLang::WeakRef<InstanceUnit> mSummoner;
};

inline bool ServiceUnit::doGotInstanceItem(InstanceItem& item, bool& removeItem) {
  ++gotCalls;
  removeItem = takes && item.Info()->RemoveOnFinishPick;
  return takes;
}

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
    return CommonLang::New<ServiceUnit>(zone, info, name, force, level);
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
