/*
 * Loads the editor templates and serves the battle client from them. Init fills EditorTemplates
 * and points Templates into it; the lookups go through Templates and answer null, empty or a
 * default while it is unset. The log text is built on top: ParseWordReport picks the markup, and
 * FormatWordReport picks the format by record kind and fills it through the virtual name
 * operations, so a derived manager can change the names without touching the formats. A
 * process-wide pointer gives access to the newest manager.
 */
#include "battle_play/client_editor_mgr.h"

#include <atomic>
#include <mutex>

#include "base/binding/type_registry.h"

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/scenes/word_reports.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"
#include "zone_client/zone_client_types.h"

namespace HalvoCommon {

using CommonAI::Zone::TemplateManager;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Set by each constructor and not owning. It is atomic, so loading the pointer is itself free of a
// data race, but it does not keep the manager alive.
std::atomic<ClientEditorMgr*> gInstance{nullptr};

// Str tells null from empty; this folds null into the empty text, so the name operations that use
// it do not return null.
Str TextOf(const Str& s) { return s.IsNull() ? Str("") : s; }

constexpr const char* kEnemyTag = "<f color='fff33333'>";
constexpr const char* kFriendTag = "<f color='ff23ff00'>";

}  // namespace

// Templates is left out of the fields: it is a raw pointer into EditorTemplates that Init sets
// again. CreateFormation and the word report operations are not entered either, so they are
// reached from C++ only.
CL_TYPE(ClientEditorMgr, "HalvoCommon.ClientEditorMgr") {
  CL_FIELDS(t, EditorTemplates, Version, ResVersion, GameEditorData);
  t.Method("Init", &ClientEditorMgr::Init);
  t.Method("GetSceneData", &ClientEditorMgr::GetSceneData);
  t.Method("GetUnitInfo", &ClientEditorMgr::GetUnitInfo);
  t.Method("ValidateUnit", &ClientEditorMgr::ValidateUnit);
  t.Method("GetUnitResName", &ClientEditorMgr::GetUnitResName);
  t.Method("GetUnitHeight", &ClientEditorMgr::GetUnitHeight);
  t.Method("CreateUnitView", &ClientEditorMgr::CreateUnitView);
  t.Method("GetUnitDesNameWR", &ClientEditorMgr::GetUnitDesNameWR);
  t.Method("GetSkillDesNameWR", &ClientEditorMgr::GetSkillDesNameWR);
  t.Method("GetBuffDesNameWR", &ClientEditorMgr::GetBuffDesNameWR);
  t.Method("GetBuffDesName", &ClientEditorMgr::GetBuffDesName);
}

CL_TYPE(StageScene, "HalvoCommon.StageScene") {
  CL_FIELDS(t, stageName, templateID, isBossStage, monsterStrongRate, backFileName, bgm);
}

CL_TYPE(ItemView, "HalvoCommon.ItemView") { CL_FIELDS(t, itemId, id, count); }

void RegisterBattlePlayTypes(CommonLang::TypeRegistry& registry) {
  // The flag is one for the process, not one for each registry: after the first call, a call with
  // another registry adds nothing.
  static std::once_flag once;
  std::call_once(once, [&] { registry.AddModule("HalvoCommon").Add<ClientEditorMgr, StageScene, ItemView>(); });
}

void RegisterBattleStackTypes(CommonLang::TypeRegistry& registry) {
  CommonLang::RegisterCommonLangTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  CommonAIClient::RegisterZoneClientTypes(registry);
  RegisterBattleRulesTypes(registry);
  RegisterBattlePlayTypes(registry);
}

ClientEditorMgr::ClientEditorMgr() { gInstance.store(this); }

// Clears the instance only if it still points here, so destroying an older manager leaves a newer
// one in place. When the newest goes, the pointer becomes null; an earlier manager is not put
// back.
ClientEditorMgr::~ClientEditorMgr() {
  ClientEditorMgr* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
}

ClientEditorMgr* ClientEditorMgr::Instance() noexcept { return gInstance.load(); }

void ClientEditorMgr::Init() {
  // The factory goes in first, so it is already in place when the templates are created and
  // loaded.
  TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoZoneFactory>());
  EditorTemplates =
      New<CommonAI::Zone::ZoneEditor::EditorTemplates>(GameEditorData, &TemplateManager::MessageCodec());
  EditorTemplates->LoadAllTemplates();
  // Borrowed from EditorTemplates, so it must be set again whenever that object is replaced, and
  // it must not outlive it.
  Templates = &EditorTemplates->Templates();
  const auto config = std::dynamic_pointer_cast<HalvoConfigProp>(Templates->ExtConfig());
  // Stays a null Str when the data carries no config of the expected class.
  Version = config != nullptr ? config->Version : Str();
  ResVersion = Templates->ResourceVersion;
  const auto& summary = EditorTemplates->LastLoadSummary();
  // Tested last on purpose: Templates, Version and ResVersion are already filled when this throws,
  // so a caller that catches the exception can still inspect what was read.
  if (!summary.Ok())
    throw CommonLang::IOException("The editor data " + TextOf(GameEditorData).str() +
                                  " did not load: " + summary.Describe());
}

// Null before Init as well as when the lookup finds nothing; GetUnitInfo follows the same rule,
// and the unit helpers build on it.
Ref<CommonAI::Zone::ZoneEditor::SceneData> ClientEditorMgr::GetSceneData(int32_t sceneID) const {
  return Templates != nullptr ? Templates->getSceneData(sceneID) : nullptr;
}

Ref<CommonAI::Zone::UnitInfo> ClientEditorMgr::GetUnitInfo(int32_t templateID) const {
  return Templates != nullptr ? Templates->getUnit(templateID) : nullptr;
}

bool ClientEditorMgr::ValidateUnit(int32_t templateID) const { return GetUnitInfo(templateID) != nullptr; }

Str ClientEditorMgr::GetUnitResName(int32_t templateID) const {
  const auto info = GetUnitInfo(templateID);
  return info != nullptr ? info->FileName : Str();
}

float ClientEditorMgr::GetUnitHeight(int32_t templateID) const {
  const auto info = GetUnitInfo(templateID);
  return info != nullptr ? info->BodyHeight : 3.0f;
}

Ref<HalvoUnitView> ClientEditorMgr::CreateUnitView(int32_t templateID, int32_t index) const {
  const auto info = GetUnitInfo(templateID);
  if (info == nullptr) return nullptr;
  auto view = New<HalvoUnitView>();
  view->TemplateID = templateID;
  view->Index = index;
  // Only the id, index and name are filled in; everything else keeps the defaults of a new view.
  view->Name = info->Name;
  return view;
}

// Builds both lists through CreateUnitView, which returns null for an unknown template. The index
// is the position in the input, not in the result, so a skipped entry leaves a gap: with the
// second of three units unknown, the views get indexes 0 and 2.
Ref<Formation> ClientEditorMgr::CreateFormation(const CommonLang::List<int32_t>& ourFormate,
                                                const CommonLang::List<int32_t>& ourRescue) const {
  auto formation = New<Formation>();
  constexpr int32_t kFirstPetIndex = 9;
  // Appended as given, not sorted in through addUnit.
  for (int32_t i = 0; i < ourFormate.Count(); ++i)
    if (auto view = CreateUnitView(ourFormate[i], i)) {
      // Created for the first view only, so with no known unit the list stays as the new Formation
      // left it. The pet list below works the same way.
      if (formation->UnitList == nullptr) formation->UnitList = New<UnitViewList>();
      formation->UnitList->Add(view);
    }
  // Pets are numbered after the units' range: the first gets 0 + 9 = 9, the second 10.
  for (int32_t i = 0; i < ourRescue.Count(); ++i)
    if (auto view = CreateUnitView(ourRescue[i], i + kFirstPetIndex)) {
      if (formation->PetList == nullptr) formation->PetList = New<UnitViewList>();
      formation->PetList->Add(view);
    }
  return formation;
}

// A missing template, properties of another class and a null name all give the empty text, so
// callers can format the result unchecked. The skill and buff versions keep the same rule.
Str ClientEditorMgr::GetUnitDesNameWR(int32_t templateID) {
  const auto info = GetUnitInfo(templateID);
  if (info == nullptr) return Str("");
  const auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
  return prop != nullptr ? TextOf(prop->DesNameWR) : Str("");
}

Str ClientEditorMgr::GetSkillDesNameWR(int32_t templateID) {
  const auto skill = Templates != nullptr ? Templates->getSkill(templateID) : nullptr;
  if (skill == nullptr) return Str("");
  const auto prop = std::dynamic_pointer_cast<HalvoSkillProp>(skill->Properties);
  return prop != nullptr ? TextOf(prop->DesNameWR) : Str("");
}

Str ClientEditorMgr::GetBuffDesNameWR(int32_t templateID) {
  const auto buff = Templates != nullptr ? Templates->getBuff(templateID) : nullptr;
  if (buff == nullptr) return Str("");
  const auto prop = std::dynamic_pointer_cast<HalvoBuffProp>(buff->Properties);
  return prop != nullptr ? TextOf(prop->DesNameWR) : Str("");
}

// Only these two words have a text here. The effect value is ignored, but it stays in the
// signature for overrides.
Str ClientEditorMgr::ParseBuffWord(FlyWordType flyWord, int32_t) {
  switch (flyWord) {
    case FlyWordType::Miss:
      return "未命中";
    case FlyWordType::Immunity:
      return "免疫";
    default:
      return Str("");
  }
}

// Goes from the buff's template to its FlyWord and through the virtual ParseBuffWord, so
// overriding that one operation changes the text. An empty result matters to FormatWordReport,
// which then takes the buffNoText format.
Str ClientEditorMgr::GetBuffDesName(int32_t templateID, int32_t effectValue) {
  const auto buff = Templates != nullptr ? Templates->getBuff(templateID) : nullptr;
  const auto prop = buff != nullptr ? std::dynamic_pointer_cast<HalvoBuffProp>(buff->Properties) : nullptr;
  if (prop == nullptr) return Str("");
  return ParseBuffWord(prop->FlyWord, effectValue);
}

Str ClientEditorMgr::ParseWordReport(const WordReport& report) {
  // The entries are matched to the WordReportMarkup fields by position, so their order must follow
  // the struct. In the buff formats {6}, and in the killed format {2}, is an opening side tag that
  // the </f> after the name closes; both tags must therefore open exactly one element.
  static constexpr WordReportMarkup kMarkup{
      "<f color='ffeccac8'>{0}:{1}</f> 发动<f color='ffd6a850'>[{2}]</f>",
      "<f color='ffeccac8'>{0}:{1}</f> <f color='ffd6a850'>[{2}]</f>被{3}<f color='ffd6a850'>[{4}]</f>打断",
      "<f color='ffeccac8'>{0}:{1}</f> <f color='fff33333'>[{2}]</f>被{3}<f color='ffd6a850'>[{4}]</f>打断",
      "<f color='ffeccac8'>{0}:{1}</f>  被{6}{2}</f><f color='ffd6a850'>[{3}]</f><f color='ffd6a850'>{4}</f>，{5}",
      "<f color='ffeccac8'>{0}:{1}</f>  被{6}{2}</f><f color='ffd6a850'>[{3}]</f><f color='ffd6a850'>{4}</f>",
      "<f color='ffffa200'><f color='ffeccac8'>{0}:{1}</f> 击杀<f color='fff33333'>{2}</f>获得{3}怒气</f>",
      "<f color='ffeccac8'>{0}:{1}</f> <f color='ffffa200'> 被{2}{3}</f>击杀</f>",
      kEnemyTag,
      kFriendTag,
  };
  return FormatWordReport(report, kMarkup);
}

Str ClientEditorMgr::FormatWordReport(const WordReport& report, const WordReportMarkup& markup) {
  // The clock counts down from 90 seconds, with milliseconds cut off first: timeMS 25400 gives 90
  // - 25 = 65, shown as 1:05. Only the seconds are padded to two digits.
  const int64_t t = 90 - report.timeMS / 1000;
  const int64_t minutes = t / 60;
  const int64_t seconds = t % 60;
  const std::string m = std::to_string(minutes);
  const std::string s = (seconds < 10 ? "0" : "") + std::to_string(seconds);
  using CommonLang::Format;
  if (const auto* r = dynamic_cast<const LaunchSkillWR*>(&report)) {
    return Format(markup.launch, {m, s, GetSkillDesNameWR(r->skillID)});
  }
  if (const auto* r = dynamic_cast<const BlockedSkillWR*>(&report)) {
    // The arguments are the blocked skill, then the unit that blocked it and the skill it used.
    // Both formats take the same list, so their placeholders must stay in step.
    return Format(r->isEnemy ? markup.blockedByEnemy : markup.blockedOwn,
                  {m, s, GetSkillDesNameWR(r->blockedSkillID), GetUnitDesNameWR(r->senderID),
                   GetSkillDesNameWR(r->fromSkillID)});
  }
  if (const auto* r = dynamic_cast<const AddBuffWR*>(&report)) {
    // TextOf is applied again because an override of GetBuffDesName may return null.
    const std::string buffText = TextOf(GetBuffDesName(r->buffID, r->buffEffectValue)).str();
    // The buff format ends in a comma and {5}, so an empty text would leave the comma hanging;
    // buffNoText takes the same arguments and leaves {5} out.
    return Format(buffText.empty() ? markup.buffNoText : markup.buff,
                  {m, s, GetUnitDesNameWR(r->senderID), GetSkillDesNameWR(r->fromSkillID),
                   GetBuffDesNameWR(r->buffID), buffText, r->isEnemy ? markup.enemyTag : markup.friendTag});
  }
  if (const auto* r = dynamic_cast<const KillWR*>(&report)) {
    return Format(markup.kill, {m, s, GetUnitDesNameWR(r->killedID), r->killMP});
  }
  if (const auto* r = dynamic_cast<const KilledWR*>(&report)) {
    // The side tag comes before the name here, as {2}, while the buff line passes it last, as {6}.
    return Format(markup.killed,
                  {m, s, r->isEnemy ? markup.enemyTag : markup.friendTag, GetUnitDesNameWR(r->killerID)});
  }
  return Str("");
}

}  // namespace HalvoCommon
