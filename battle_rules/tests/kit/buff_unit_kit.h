#pragma once

// BuffUnitKit: a GameUnitScene with a FakeLuaState, game units made from
// edited attribute records, and buff templates registered both in the
// zone's catalogue and in the editor data the game formula copies from.
//
//   BuffUnitKit kit;
//   HalvoUnit* u = kit.AddUnit(0, [](HalvoActorProp& p) { p.Atk = 300; });
//   kit.Buff(101, [](HalvoBuffProp& p) { p.ConType = BuffConType::Stun; });
//   kit.Give(u, 101);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/data/buff_template.h"
#include "zone/editor/editor_templates.h"
#include "zone/tests/kit/templates.h"
#include "zone/units/instance_unit_buffs.h"

namespace HalvoCommon::Testing {

// The editor data buff copies come from; it outlives every test.
inline CommonAI::Zone::ZoneEditor::EditorTemplates& BuffDataRoot() {
  static CommonAI::Zone::ZoneEditor::EditorTemplates root("unused", nullptr);
  return root;
}

class BuffUnitKit {
 public:
  using BuffTemplate = CommonAI::Zone::BuffTemplate;

  BuffUnitKit() {
    GameFormula formula;
    formula.InitPluginsData(BuffDataRoot());
    scene->OnInitScene(lua);
  }

  HalvoUnit* AddUnit(uint8_t force, const std::function<void(HalvoActorProp&)>& edit = {},
                     int32_t templateId = 1001) {
    auto info = CommonAI::Zone::testing::UnitBuilder(templateId).Name("unit").HP(100).Build();
    auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
    if (edit) edit(*prop);
    return dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, 0, 0, 0));
  }

  static HalvoUnitVirtual& V(HalvoUnit* unit) { return *unit->UnitVirtual(); }

  CommonLang::Ref<BuffTemplate> Buff(int32_t id, const std::function<void(HalvoBuffProp&)>& edit = {},
                                     bool harmful = false, int32_t lifeTimeMS = 10000) {
    auto buff = CommonAI::Zone::testing::BuffBuilder(id).LifeTime(lifeTimeMS).Harmful(harmful).Build();
    if (edit) edit(*std::dynamic_pointer_cast<HalvoBuffProp>(buff->Properties));
    scene->Templates().addBuff(buff);
    BuffDataRoot().Templates().addBuff(buff);
    return buff;
  }

  // Through the engine, as a skill would add it.
  bool Give(HalvoUnit* to, int32_t id, HalvoUnit* sender = nullptr) {
    return to->addBuff(scene->Templates().getBuff(id), sender, nullptr, false, 0);
  }

  // The fly words queued for `unit`, in order.
  std::vector<FlyWordType> Words(const HalvoUnit* unit) const {
    std::vector<FlyWordType> ret;
    for (const auto& e : scene->SendingEvents()) {
      const auto* word = dynamic_cast<const HalvoFlyWordEvent*>(e.get());
      if (word != nullptr && word->object_id == unit->ID()) ret.push_back(word->type);
    }
    return ret;
  }

  std::shared_ptr<FakeLuaState> lua = std::make_shared<FakeLuaState>();
  CommonLang::Ref<GameUnitScene> scene = CommonLang::New<GameUnitScene>();
};

}  // namespace HalvoCommon::Testing
