/*
 * Loads the battle's templates and configuration and answers queries and text requests from them.
 * There are three routes: Init in one blocking call, LoadUpdate one stage per call, and coroutines
 * that spread the files over frames. Wire binds a fresh EditorTemplates to the resource loader
 * before anything is read, and FinishConfig has to run before FinishVersions, which reads the
 * config it puts in place. Single templates can also be fetched on demand, whereas the text
 * functions use only what is already loaded. The current instance and several hooks are
 * process-wide, so the constructor installs them and the destructor withdraws them.
 */
#include "battle_flow/data/battle_editor_mgr.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "base/io/resource.h"
#include "battle_flow/data/battle_res_load.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/scenes/word_reports.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone_factory.h"

using CommonAI::Zone::BuffTemplate;
using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::SpellTemplate;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::Ref;
using CommonLang::Str;
using HalvoCommon::FlyWordType;
using HalvoCommon::LogLevel;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

namespace {

// The manager constructed last, or null. It is set by the constructor itself, so a manager made
// without Create is found through Self too.
std::atomic<BattleEditorMgr*> gSelf{nullptr};
// The one Create made. It lives to the end of the process and is never
// destroyed at exit: its destructor reaches the resource and log statics,
// which may be gone by then.
std::unique_ptr<BattleEditorMgr>& Owned() {
  static auto* owned = new std::unique_ptr<BattleEditorMgr>();
  return *owned;
}

// Used by LoadEditorFiles alone; the LoadAll routines take their pace from OnceLoadCount.
constexpr int32_t kEditorFilesPerFrame = 3;
// Language keys of the endings ParseFlyWord adds for a positive and for a negative effect value.
constexpr int32_t kLanguageRise = 940410296;
constexpr int32_t kLanguageFall = 940410297;

constexpr const char* kEnemyTag = "<color='#fff33333'>";
constexpr const char* kFriendTag = "<color='#ff23ff00'>";

// Turns a null text into an empty one, so callers can join or return it without a null test.
Str TextOf(const Str& s) { return s.IsNull() ? Str("") : s; }

// Tells which words may carry a rise or fall ending. A new attribute type must be listed here, or
// its word is shown without one.
bool IsAttributeWord(FlyWordType type) {
  switch (type) {
    case FlyWordType::AttackSpeed:
    case FlyWordType::Attack:
    case FlyWordType::Def:
    case FlyWordType::CritRate:
    case FlyWordType::CritDefRate:
    case FlyWordType::CritEff:
    case FlyWordType::CritEffDef:
    case FlyWordType::HitRate:
    case FlyWordType::DodgeRate:
    case FlyWordType::APDamUp:
    case FlyWordType::ADDamUp:
    case FlyWordType::ADDamRed:
    case FlyWordType::APDamRed:
    case FlyWordType::AllDamRad:
    case FlyWordType::RedDamRate:
      return true;
    default:
      return false;
  }
}

// The templates the log names come from: the current manager's.
TemplateManager* CurrentTemplates() {
  // Null before a manager exists, and also while its Templates is not set; callers have to handle
  // both.
  const auto* mgr = HalvoCommon::ClientEditorMgr::Instance();
  return mgr != nullptr ? mgr->Templates : nullptr;
}

std::string Describe(const std::exception& e) { return e.what(); }

// The template's Name when it is there and its properties are the game's
// kind `Prop`; the empty text otherwise.
template <class Prop, class T>
Str NameOfGameTemplate(const Ref<T>& found) {
  // The cast gives null for missing Properties as well as for another kind, so one test covers
  // both.
  if (found == nullptr || std::dynamic_pointer_cast<Prop>(found->Properties) == nullptr) return Str("");
  return TextOf(found->Name);
}

}  // namespace

// Publishes the instance and takes over the log printer and the process's resource loader. No
// template is read here; that waits for one of the load routes.
BattleEditorMgr::BattleEditorMgr() {
  gSelf.store(this);
  HalvoCommon::DebugLog::SetOnPrint(&BattleEditorMgr::PrintBattleLog);
  GameEditorData = BattleResLoad::kDefaultDataRoot;
  mResLoad = std::make_shared<BattleResLoad>();
  CommonLang::Resource::SetLoader(mResLoad);
}

BattleEditorMgr::~BattleEditorMgr() {
  BattleEditorMgr* self = this;
  // Clears the shared state only if this manager is still the current one. If a newer manager has
  // replaced it, the exchange fails and that one's pointer and loadXmlAs stay. The loader below is
  // guarded in the same way.
  if (gSelf.compare_exchange_strong(self, nullptr)) EditorTemplates::loadXmlAs = nullptr;
  if (CommonLang::Resource::CurrentLoader() == mResLoad) CommonLang::Resource::SetLoader(nullptr);
}

void BattleEditorMgr::Create(Action action) {
  // With an instance already present the call does nothing, and the passed action is dropped
  // without being stored or run.
  if (ClientEditorMgr::Instance() != nullptr) return;
  loadedFinishAction = std::move(action);
  Owned() = std::make_unique<BattleEditorMgr>();
}

BattleEditorMgr* BattleEditorMgr::Self() noexcept { return gSelf.load(); }

void BattleEditorMgr::Release() {
  // Has to be noted before the reset, which empties the pointer. The printer is then withdrawn
  // only if a manager made by Create was really destroyed.
  const bool owned = Owned() != nullptr;
  Owned().reset();
  if (owned) HalvoCommon::DebugLog::SetOnPrint(nullptr);
}

void BattleEditorMgr::ResetForTests() {
  // The manager goes first, because its destructor still uses the loader and the hooks cleared
  // below. Those are then cleared unconditionally, while Release and the destructor do so only
  // under conditions.
  Release();
  AllUnitsBaseScale.clear();
  OnceLoadCount = 25;
  loadedFinishAction = nullptr;
  GetBattleFlyWord = nullptr;
  EditorTemplates::loadXmlAs = nullptr;
  HalvoCommon::DebugLog::SetOnPrint(nullptr);
  CommonLang::Resource::SetLoader(nullptr);
  BattleResLoad::ResetForTests();
}

// ---- wiring and finishing ----

void BattleEditorMgr::Wire() {
  // Each call replaces the EditorTemplates object, so whatever was reached only through the former
  // one is gone.
  EditorTemplates = CommonLang::New<CommonAI::Zone::ZoneEditor::EditorTemplates>(
      GameEditorData, &TemplateManager::MessageCodec(), false);
  // The callbacks capture the shared loader and not `this`, so they keep the loader alive and do
  // not depend on the manager's lifetime.
  const std::shared_ptr<BattleResLoad> res = mResLoad;
  EditorTemplates->loadTemplate = [res](const Str& file) { return res->LoadTemplate(file); };
  EditorTemplates->loadList = [res](const Str& subdir) { return res->LoadList(subdir); };
  EditorTemplates->loadScene = [res](const Str& file) { return res->LoadScene(file); };
  // This hook is static, unlike the three above, which is why the destructor has to reset it.
  EditorTemplates::loadXmlAs = [](const Str& path, const Ref<CommonLang::Object>& fallback) {
    return BattleResLoad::LoadXmlAs(path, fallback);
  };
}

void BattleEditorMgr::FinishConfig() {
  TemplateManager& templates = EditorTemplates->Templates();
  // A config that came with the loaded data is kept. Only when there is none is a default one
  // created and given to both the templates and the formulas, so that the two share one object.
  if (templates.ExtConfig() != nullptr) return;
  auto config = CommonLang::New<HalvoCommon::HalvoConfigProp>();
  templates.ExtConfig(config);
  HalvoCommon::GameFormula::SetConfig(config);
}

void BattleEditorMgr::FinishVersions() {
  Templates = &EditorTemplates->Templates();
  // Stays "1.0.0" only if ExtConfig is not a HalvoConfigProp; otherwise the config's own version
  // replaces it.
  Version = "1.0.0";
  if (const auto config = std::dynamic_pointer_cast<HalvoCommon::HalvoConfigProp>(Templates->ExtConfig()))
    Version = config->Version;
  ResVersion = Templates->ResourceVersion;
}

void BattleEditorMgr::InitPluginsData() { TemplateManager::Formula().InitPluginsData(*EditorTemplates); }

// ---- step loaders ----

Routine BattleEditorMgr::LoadConfig() {
  Wire();
  // Set already here, ahead of FinishVersions, so that Catalogue answers from the new templates
  // during the frame break below.
  Templates = &EditorTemplates->Templates();
  EditorTemplates->LoadCFG();
  EditorTemplates->LoadResVersion();
  co_await NextFrame{};
  InitPluginsData();
  FinishConfig();
  FinishVersions();
  co_await NextFrame{};
}

void BattleEditorMgr::Record(const Ref<CommonLang::Object>& loaded) {
  if (const auto unit = std::dynamic_pointer_cast<UnitInfo>(loaded)) {
    AllUnitsBaseScale[unit->TemplateID()] = unit->BodyScale;
  } else if (const auto skill = std::dynamic_pointer_cast<SkillTemplate>(loaded)) {
    // A skill's id holds its unit's id in front of the last two digits: skill 120103 / 100 gives
    // unit 1201. The list keeps the order in which the skills were loaded.
    allUnitSkills[skill->TemplateID() / 100].push_back(skill->TemplateID());
  }
}

// Loads one folder as a coroutine, pausing after each perFrame files. `subdir` and `type` are held
// as pointer and reference across frames, so they must outlive the routine; the callers pass
// string literals and StaticType().
Routine BattleEditorMgr::LoadKind(const char* subdir, const CommonLang::TypeMeta& type, bool record,
                                  int32_t perFrame) {
  // Lets a kind be loaded without LoadConfig having run first.
  if (EditorTemplates == nullptr) Wire();
  const auto files = EditorTemplates->LoadList(subdir);
  for (int32_t i = 0; i < files->Length(); ++i) {
    // Stays null when the load throws, so the failed file is not recorded.
    Ref<CommonLang::Object> loaded;
    try {
      loaded = EditorTemplates->LoadTemplate(type, (*files)[i]);
    } catch (const std::exception& e) {
      // One bad file is skipped; the rest of the kind still loads.
      Fun::LogErr("LoadTemplate Error : " + (*files)[i].str() + " : " + Describe(e));
    }
    if (record && loaded != nullptr) Record(loaded);
    // With 60 files and perFrame 25 it pauses after the 25th and 50th, and the last 10 end without
    // a pause. The max turns zero or a negative pace into one file per frame and prevents a
    // division by zero.
    if ((i + 1) % std::max(1, perFrame) == 0) co_await NextFrame{};
  }
}

// OnceLoadCount is copied when the routine is created, so a change takes effect from the next call
// on. Of these five, only units and skills are recorded for the scale and skill queries.
Routine BattleEditorMgr::LoadAllSpells() { return LoadKind("/spells", SpellTemplate::StaticType(), false, OnceLoadCount); }
Routine BattleEditorMgr::LoadAllBuffs() { return LoadKind("/buffs", BuffTemplate::StaticType(), false, OnceLoadCount); }
Routine BattleEditorMgr::LoadAllUnits() { return LoadKind("/units", UnitInfo::StaticType(), true, OnceLoadCount); }
Routine BattleEditorMgr::LoadAllSkills() { return LoadKind("/skills", SkillTemplate::StaticType(), true, OnceLoadCount); }
Routine BattleEditorMgr::LoadAllScenes() { return LoadKind("/scenes", SceneData::StaticType(), false, OnceLoadCount); }

Routine BattleEditorMgr::LoadFinished() {
  mResLoad->Destroy();
  co_await NextFrame{};
}

// ---- whole loads ----

void BattleEditorMgr::Init() {
  TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  Wire();
  const auto& summary = EditorTemplates->LoadAllTemplates(false);
  // Each failure was logged where it happened; the load goes on as the
  // staged ones do, with one line naming what is missing.
  if (!summary.Ok()) Fun::LogErr("BattleEditorMgr Init : " + summary.Describe());
  FinishConfig();
  EditorTemplates->CacheAllScenes();
  FinishVersions();
  // Runs last, so the callback finds Templates, the versions and the scenes in place. The action
  // is kept, and a second Init would call it again.
  if (loadedFinishAction) loadedFinishAction();
}

// The blocking counterpart of LoadKind: it logs and skips a bad file in the same way, but records
// nothing. It does not call Wire, so stage 0 of LoadUpdate must have run.
void BattleEditorMgr::LoadKindNow(const char* subdir, const CommonLang::TypeMeta& type) {
  const auto files = EditorTemplates->LoadList(subdir);
  for (int32_t i = 0; i < files->Length(); ++i) {
    try {
      EditorTemplates->LoadTemplate(type, (*files)[i]);
    } catch (const std::exception& e) {
      Fun::LogErr("LoadTemplate Error : " + (*files)[i].str() + " : " + Describe(e));
    }
  }
}

// To be called at the end of a stage: the logged time counts from s1, which LoadUpdate sets on
// entry. As loadStep moves on only here, a stage that throws is repeated by the next call.
void BattleEditorMgr::StageDone(int32_t nextStep, int32_t progress, const char* text) {
  loadStep = nextStep;
  loadProgress = progress;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s1);
  Fun::OutputLog(1, std::string(text) + std::to_string(ms.count()));
}

void BattleEditorMgr::LoadUpdate() {
  // Runs one stage per call, so eight calls take loadStep from 0 to 8 and the progress from 5 to
  // 100. Further calls return at once.
  if (loadStep >= 8) return;
  s1 = std::chrono::steady_clock::now();
  switch (loadStep) {
    case 0:
      Wire();
      StageDone(1, 5, "LoadTask BattleEditor GetAssemblies useMS = ");
      break;
    case 1:
      EditorTemplates->LoadCFG();
      EditorTemplates->LoadResVersion();
      EditorTemplates->LoadTerrainDefinitionMap();
      StageDone(2, 15, "LoadTask BattleEditor LoadCFG useMS = ");
      break;
    case 2:
      LoadKindNow("/units", UnitInfo::StaticType());
      StageDone(3, 35, "LoadTask BattleEditor LoadUnits useMS = ");
      break;
    case 3:
      LoadKindNow("/skills", SkillTemplate::StaticType());
      StageDone(4, 45, "LoadTask BattleEditor LoadSkills useMS = ");
      break;
    case 4:
      LoadKindNow("/spells", SpellTemplate::StaticType());
      StageDone(5, 55, "LoadTask BattleEditor LoadSpells useMS = ");
      break;
    case 5:
      LoadKindNow("/buffs", BuffTemplate::StaticType());
      StageDone(6, 65, "LoadTask BattleEditor LoadBuffs useMS = ");
      break;
    case 6:
      InitPluginsData();
      StageDone(7, 90, "LoadTask BattleEditor InitPluginsData useMS = ");
      break;
    default:
      // The last stage, step 7. The loader is destroyed only after the scenes are cached and the
      // versions read.
      FinishConfig();
      EditorTemplates->CacheAllScenes();
      FinishVersions();
      mResLoad->Destroy();
      StageDone(8, 100, "LoadTask BattleEditor LoadFinish useMS = ");
      break;
  }
}

Routine BattleEditorMgr::LoadEditorFiles() {
  Wire();
  co_await NextFrame{};
  EditorTemplates->LoadCFG();
  EditorTemplates->LoadResVersion();
  co_await NextFrame{};
  // Each co_await runs the whole kind to its end before the next begins. At 3 files per frame, 7
  // units pause after the 3rd and the 6th.
  co_await LoadKind("/units", UnitInfo::StaticType(), false, kEditorFilesPerFrame);
  co_await LoadKind("/skills", SkillTemplate::StaticType(), false, kEditorFilesPerFrame);
  co_await LoadKind("/spells", SpellTemplate::StaticType(), false, kEditorFilesPerFrame);
  co_await LoadKind("/buffs", BuffTemplate::StaticType(), false, kEditorFilesPerFrame);
  co_await NextFrame{};
  EditorTemplates->CacheAllScenes();
  co_await NextFrame{};
  InitPluginsData();
  FinishConfig();
  FinishVersions();
  co_await NextFrame{};
  mResLoad->Destroy();
}

// ---- on demand ----

TemplateManager* BattleEditorMgr::Catalogue() {
  // Prefers the published Templates. Before any load has set it, the lookup falls back to the
  // EditorTemplates' own manager, wiring it first if necessary, so the result is never null.
  if (Templates != nullptr) return Templates;
  if (EditorTemplates == nullptr) Wire();
  return &EditorTemplates->Templates();
}

void BattleEditorMgr::LoadOnDemand(const char* folder, const CommonLang::TypeMeta& type, int32_t templateId) {
  if (EditorTemplates == nullptr) Wire();
  // Builds the file name from root, folder and id: unit 1001 becomes GameEditorData +
  // "/units/1001". A failure is logged and not thrown, so callers learn of it only by looking the
  // template up again.
  const Str file = GameEditorData + folder + Str(std::to_string(templateId));
  try {
    EditorTemplates->LoadTemplate(type, file);
  } catch (const std::exception& e) {
    Fun::LogErr("LoadTemplate Error : " + file.str() + " : " + Describe(e));
  }
}

Ref<UnitInfo> BattleEditorMgr::LoadUnitInfo(int32_t templateId) {
  // Looks up, loads if absent, and looks up again. The second lookup is the result, so null means
  // that the load did not bring the template into the catalogue.
  if (auto unit = Catalogue()->getUnit(templateId)) return unit;
  LoadOnDemand("/units/", UnitInfo::StaticType(), templateId);
  return Catalogue()->getUnit(templateId);
}

Ref<SkillTemplate> BattleEditorMgr::LoadSkill(int32_t templateId) {
  if (auto skill = Catalogue()->getSkill(templateId)) return skill;
  LoadOnDemand("/skills/", SkillTemplate::StaticType(), templateId);
  return Catalogue()->getSkill(templateId);
}

void BattleEditorMgr::LoadSpell(int32_t templateId) {
  // Returns nothing, so a failed load shows only in the log.
  if (Catalogue()->getSpell(templateId) == nullptr)
    LoadOnDemand("/spells/", SpellTemplate::StaticType(), templateId);
}

void BattleEditorMgr::LoadBuff(int32_t templateId) {
  if (Catalogue()->getBuff(templateId) == nullptr) LoadOnDemand("/buffs/", BuffTemplate::StaticType(), templateId);
}

Ref<SceneData> BattleEditorMgr::LoadScene(int32_t templateId) {
  if (auto scene = GetSceneData(templateId)) return scene;
  if (EditorTemplates == nullptr) Wire();
  return EditorTemplates->LoadScene(templateId, true, false, true);
}

// ---- queries ----

float BattleEditorMgr::GetUnitBaseScaleValue(int32_t templateId) {
  const auto found = AllUnitsBaseScale.find(templateId);
  // A unit that was never recorded counts as scale 1.
  return found != AllUnitsBaseScale.end() ? found->second : 1.0f;
}

const std::vector<int32_t>* BattleEditorMgr::GetUnitAllSkills(int32_t unitId) const {
  const auto found = allUnitSkills.find(unitId);
  // Points into the manager's own map, so copy the list if it has to last beyond further loading
  // or the manager itself.
  return found != allUnitSkills.end() ? &found->second : nullptr;
}

Ref<HalvoCommon::HalvoActorProp> BattleEditorMgr::GetActorProp(int32_t templateID) {
  const auto unit = LoadUnitInfo(templateID);
  if (unit == nullptr) return nullptr;
  // Taken from a clone of the unit and not from the catalogue's entry. Null if the unit cannot be
  // loaded or its Properties are of another kind.
  return std::dynamic_pointer_cast<HalvoCommon::HalvoActorProp>(unit->CloneUnitInfo()->Properties);
}

// ---- texts ----

Str BattleEditorMgr::GetUnitDesNameWR(int32_t templateID) {
  // Unlike LoadUnitInfo this never loads: a unit not yet in the templates gives the empty text.
  TemplateManager* templates = CurrentTemplates();
  return NameOfGameTemplate<HalvoCommon::HalvoActorProp>(templates != nullptr ? templates->getUnit(templateID) : nullptr);
}

Str BattleEditorMgr::GetSkillDesNameWR(int32_t templateID) {
  TemplateManager* templates = CurrentTemplates();
  return NameOfGameTemplate<HalvoCommon::HalvoSkillProp>(templates != nullptr ? templates->getSkill(templateID)
                                                                                : nullptr);
}

Str BattleEditorMgr::GetBuffDesNameWR(int32_t templateID) {
  TemplateManager* templates = CurrentTemplates();
  return NameOfGameTemplate<HalvoCommon::HalvoBuffProp>(templates != nullptr ? templates->getBuff(templateID) : nullptr);
}

Str BattleEditorMgr::ParseWordReport(const HalvoCommon::WordReport& report) {
  // The clock counts down from 90 s whatever the scene's limit, and the
  // texts are the client's own (kept for result parity).
  static constexpr HalvoCommon::WordReportMarkup kMarkup{
      "<color='#ffeccac8'>{0}:{1} 发动<color='#ffd6a850'>[{2}]",
      "<color='#ffeccac8'>{0}:{1} <color='#ffd6a850'>[{2}]被{3}<color='#ffd6a850'>[{4}]打断",
      "<color='#ffeccac8'>{0}:{1} <color='#fff33333'>[{2}]被{3}<color='#ffd6a850'>[{4}]打断",
      "<color='#ffeccac8'>{0}:{1}  被{6}{2}<color='#ffd6a850'>[{3}]<color='#ffd6a850'>{4}，{5}",
      "<color='#ffeccac8'>{0}:{1}  被{6}{2}<color='#ffd6a850'>[{3}]<color='#ffd6a850'>{4}",
      "<color='#ffffa200'><color='#ffeccac8'>{0}:{1} 击杀<color='#fff33333'>{2}获得{3}怒气",
      "<color='#ffeccac8'>{0}:{1} <color='#ffffa200'> 被{2}{3}击杀",
      kEnemyTag,
      kFriendTag,
  };
  // Only the wording and colours are chosen here; FormatWordReport does the filling in.
  return FormatWordReport(report, kMarkup);
}

Str BattleEditorMgr::GetBuffDesName(int32_t templateID, int32_t effectValue) {
  TemplateManager* templates = CurrentTemplates();
  const auto buff = templates != nullptr ? templates->getBuff(templateID) : nullptr;
  const auto prop = buff != nullptr ? std::dynamic_pointer_cast<HalvoCommon::HalvoBuffProp>(buff->Properties) : nullptr;
  // Covers three cases at once: no templates, no such buff, and properties of another kind.
  if (prop == nullptr) return Str("");
  return ParseBuffWord(prop->FlyWord, effectValue);
}

Str BattleEditorMgr::ParseBuffWord(FlyWordType flyWord, int32_t) {
  // Leaves before the word hook is called, so the hook is never asked for None through this path.
  if (flyWord == FlyWordType::None) return Str("");
  // The effect value is not passed on: buff words show no rise or fall.
  return ParseFlyWord(flyWord, 0);
}

Str BattleEditorMgr::ParseFlyWord(FlyWordType type, int32_t effectValue) {
  const Str word = GetBattleFlyWord(static_cast<int32_t>(type));
  if (word.IsNullOrEmpty()) return Str("");
  // The ending needs both an attribute type and a nonzero value. Attack with 5 gives the word plus
  // the rise text, with -5 the word plus the fall text, and with 0 the bare word.
  if (!IsAttributeWord(type) || effectValue == 0) return word;
  return word + TextOf(ConfigToolsHooks::GetLanguageValue(effectValue > 0 ? kLanguageRise : kLanguageFall));
}

// The printer that the constructor installs in DebugLog. Log, Info and Notice go out at level 0,
// Exception and Error at level 2, and warnings are not printed.
void BattleEditorMgr::PrintBattleLog(const std::string& text, LogLevel level) {
  switch (level) {
    case LogLevel::Log:
      Fun::OutputLog(0, "BattleControl DebugLog Log : " + text);
      break;
    case LogLevel::Info:
      Fun::OutputLog(0, "BattleControl DebugLog Info : " + text);
      break;
    case LogLevel::Notice:
      Fun::OutputLog(0, "BattleControl DebugLog Notice : " + text);
      break;
    case LogLevel::Exception:
      Fun::OutputLog(2, "BattleControl DebugLog Exception : " + text);
      break;
    case LogLevel::Error:
      Fun::OutputLog(2, "BattleControl DebugLog Error : " + text);
      break;
    case LogLevel::Warning:
      break;
  }
}
