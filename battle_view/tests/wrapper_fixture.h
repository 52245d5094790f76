#pragma once

// A zone mirror for the display wrapper tests: a layer on an in-memory data
// root, units and spells entering through its add messages and events
// reaching them through ProcessMessage, as a battle's zone tick delivers
// them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_layer.h"

namespace BattleViewTesting {

// The zone's entering of spell `id` of template `t` at (x, y), launched at
// `height` by `launcher` (0 for none).
inline CommonLang::Ref<CommonAI::Zone::AddSpellEvent> SpellEnterEvent(uint32_t id,
                                                                       const CommonAI::Zone::SpellTemplate& t,
                                                                       float x, float y, float height,
                                                                       uint32_t launcher) {
  auto e = CommonLang::New<CommonAI::Zone::AddSpellEvent>();
  e->launch_data = CommonLang::New<CommonAI::Zone::LaunchSpell>();
  e->launch_data->SpellID = t.ID;
  e->spell_id = id;
  e->x = x;
  e->y = y;
  e->height = height;
  e->IsHeight(true);
  e->sender_unit_id = launcher;
  e->launcher_unit_id = launcher;
  return e;
}

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

class WrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = New<CommonAI::Zone::ZoneEditor::EditorTemplates>(Str(""), &CommonAI::Zone::TemplateManager::MessageCodec());
    layer = New<CommonAIClient::ZoneLayer>(*root, nullptr);
  }
  void TearDown() override { layer->Dispose(); }

  // A unit named "Knight" of `force` with `hp` of 100 HP and 50 of 100 MP,
  // at formation slot 3.
  Ref<CommonAIClient::ZoneUnit> AddUnit(uint32_t id, uint8_t force = 0, int64_t hp = 100) {
    auto info = New<CommonAI::Zone::UnitInfo>();
    info->ID = static_cast<int32_t>(1000 + id);
    info->Name = Str("Knight");
    info->BodyHeight = 2.5f;
    info->BodyScale = 1.25f;
    if (unitProperties != nullptr) info->Properties = unitProperties;
    root->Templates().addUnit(info);
    auto syn = New<CommonAI::Zone::SyncUnitInfo>();
    syn->ObjectID = id;
    syn->TemplateID = info->ID;
    syn->Force = force;
    syn->status = static_cast<uint8_t>(CommonAI::Zone::UnitActionStatus::Idle);
    syn->VisibleInfo = New<HalvoCommon::HalvoSyncUnitInfo>(3);
    using Fields = CommonAI::Zone::UnitFieldChangedEvent;
    syn->fields = New<Fields>(id, Fields::MASK_HP | Fields::MASK_MAX_HP | Fields::MASK_MP | Fields::MASK_MAX_MP);
    syn->fields->currentHP = hp;
    syn->fields->maxHP = 100;
    syn->fields->currentMP = 50;
    syn->fields->maxMP = 100;
    layer->ProcessMessage(New<CommonAI::Zone::AddUnitEvent>(syn));
    return CommonLang::RefIfHeld(layer->GetUnit(id));
  }

  // A spell of `kind` at (x, y), launched at `height` by `launcher`
  // toward `target` (0 for none).
  Ref<CommonAIClient::ZoneSpell> AddSpell(uint32_t id, const Ref<CommonAI::Zone::SpellTemplate>& t, float x, float y,
                                          float height, uint32_t launcher = 0, uint32_t target = 0) {
    root->Templates().addSpell(t);
    auto e = SpellEnterEvent(id, *t, x, y, height, launcher);
    e->target_obj_id = target;
    layer->ProcessMessage(e);
    return CommonLang::RefIfHeld(layer->GetObject<CommonAIClient::ZoneSpell>(id));
  }

  static Ref<CommonAI::Zone::SpellTemplate> Spell(CommonAI::Zone::SpellTemplate::MotionType kind, int32_t id = 77) {
    auto t = New<CommonAI::Zone::SpellTemplate>();
    t->ID = id;
    t->MType = kind;
    t->LifeTimeMS = 1000;
    t->MSpeedSEC = 10;
    t->UseLaunchOffset = false;
    return t;
  }

  // Delivers `e` through the mirror, as the zone tick does.
  void Send(const Ref<CommonLang::IMessage>& e) { layer->ProcessMessage(e); }

  Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> root;
  Ref<CommonAIClient::ZoneLayer> layer;
  Ref<CommonAI::Zone::IUnitProperties> unitProperties;  // for the next AddUnit
};

}  // namespace BattleViewTesting
