#pragma once

// ClientEditorMgr: the client's holder of the battle editor data. It
// installs the game's zone factory, loads the editor templates, answers
// lookups into them and turns battle-log records into marked-up text. The
// battle flow's data manager derives from it and replaces the six virtual
// operations; the last constructed manager is Instance.
//
// Threading: set up on the main thread; lookups are read-only afterwards.

#include <cstdint>
#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_enums.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"

namespace HalvoCommon {

class Formation;
class HalvoUnitView;
class WordReport;

// The texts a battle-log line is written with: one format per record kind
// ({0}:{1} the clock, the other arguments as ParseWordReport fills them)
// and the side tags of the buff and killed lines.
struct WordReportMarkup {
  const char* launch;
  const char* blockedByEnemy;
  const char* blockedOwn;
  const char* buff;        // with the buff's text
  const char* buffNoText;
  const char* kill;
  const char* killed;
  const char* enemyTag;
  const char* friendTag;
};

class ClientEditorMgr : public CommonLang::Object {
  CL_REFLECT(ClientEditorMgr)
  ClientEditorMgr();
  ~ClientEditorMgr() override;
  ClientEditorMgr(const ClientEditorMgr&) = delete;
  ClientEditorMgr& operator=(const ClientEditorMgr&) = delete;

  // The last constructed manager still alive, or null.
  static ClientEditorMgr* Instance() noexcept;

  // Installs a new HalvoZoneFactory, then loads every template of the
  // folder GameEditorData. Throws CommonLang::IOException naming the file
  // (and member) when anything failed to read, after the load and its
  // logging are done: a battle on partly read data would give another
  // result without a word. EditorTemplates->LastLoadSummary() lists all.
  // The battle flow's manager loads through its own resource loader.
  virtual void Init();

  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> GetSceneData(int32_t sceneID) const;
  CommonLang::Ref<CommonAI::Zone::UnitInfo> GetUnitInfo(int32_t templateID) const;
  bool ValidateUnit(int32_t templateID) const;
  CommonLang::Str GetUnitResName(int32_t templateID) const;
  // The template's BodyHeight, or 3 when there is no such template.
  float GetUnitHeight(int32_t templateID) const;
  // A view with the template's id and name at `index`; null for an
  // unknown template.
  CommonLang::Ref<HalvoUnitView> CreateUnitView(int32_t templateID, int32_t index) const;
  // Units at 0.., pets at 9..; unknown templates are left out.
  CommonLang::Ref<Formation> CreateFormation(const CommonLang::List<int32_t>& ourFormate,
                                             const CommonLang::List<int32_t>& ourRescue) const;

  virtual CommonLang::Str GetUnitDesNameWR(int32_t templateID);
  virtual CommonLang::Str GetSkillDesNameWR(int32_t templateID);
  virtual CommonLang::Str GetBuffDesNameWR(int32_t templateID);
  virtual CommonLang::Str ParseWordReport(const WordReport& report);
  // The empty text for a buff id without a template.
  virtual CommonLang::Str GetBuffDesName(int32_t templateID, int32_t effectValue);
  virtual CommonLang::Str ParseBuffWord(FlyWordType flyWord, int32_t effectValue);

 protected:
  // A record's line in `markup`, the names taken through the virtual name
  // operations; the empty text for another kind of record.
  CommonLang::Str FormatWordReport(const WordReport& report, const WordReportMarkup& markup);

 public:

  CommonLang::Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> EditorTemplates;
  CommonAI::Zone::TemplateManager* Templates = nullptr;
  CommonLang::Str Version;
  CommonLang::Str ResVersion;
  CommonLang::Str GameEditorData;
};

// One stage (wave) of a client battle.
class StageScene : public CommonLang::Object {
  CL_REFLECT(StageScene)
  CommonLang::Str stageName;
  int32_t templateID = 0;
  bool isBossStage = false;
  int32_t monsterStrongRate = 10000;  // parts per ten thousand
  CommonLang::Str backFileName;
  CommonLang::Str bgm;
};

// One item of a reward list.
class ItemView : public CommonLang::Object {
  CL_REFLECT(ItemView)
  CommonLang::Str itemId;
  int32_t id = 0;
  int32_t count = 0;
};

// Enters the shell's types into the "HalvoCommon" module, once.
void RegisterBattlePlayTypes(CommonLang::TypeRegistry& registry);
// What a battle needs registered: the base, zone, client mirror, battle
// rules and battle play types, each once.
void RegisterBattleStackTypes(CommonLang::TypeRegistry& registry);

}  // namespace HalvoCommon
