#pragma once

// BattleEditorMgr: the game's battle data manager. It loads the zone
// engine's editor data from "GameEditor/data" through BattleResLoad, in
// steps spread over frames (the battle module's path), as one synchronous
// load (Init), stage by stage (LoadUpdate) or as one routine
// (LoadEditorFiles); keeps each unit's base scale and skill list beside
// the templates; loads single templates on demand; and renders battle-log
// records and fly words as the battle screens show them.
//
// One instance per process, made by Create; constructing it installs its
// loader as the process-wide Resource loader and its log sink on DebugLog.
//
// Threading: main thread. The on-demand loads are also called by the host
// on the main thread before it hands a verification run to a worker.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/lang/str.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_enums.h"
#include "game_utils/ports/hook_slot.h"
#include "platform/engine/routine.h"

class BattleResLoad;

namespace CommonLang {
class TypeMeta;
}
namespace HalvoCommon {
class HalvoActorProp;
enum class LogLevel : int32_t;
}  // namespace HalvoCommon

class BattleEditorMgr : public HalvoCommon::ClientEditorMgr {
 public:
  using Action = std::function<void()>;
  // The display text of a fly-word type (its number).
  using GetBattleFlyWordHandler = std::function<CommonLang::Str(int32_t flyWordType)>;

  // Templates loaded per frame by the step loaders.
  static inline int32_t OnceLoadCount = 25;
  // Each unit template's BodyScale, as the step loaders read them.
  static inline std::unordered_map<int32_t, float> AllUnitsBaseScale;
  // Called at the end of Init.
  static inline Action loadedFinishAction;
  // The display text of a fly-word type (its number); set by the scripts.
  static inline GameUtils::HookSlot<GetBattleFlyWordHandler> GetBattleFlyWord;

  BattleEditorMgr();
  ~BattleEditorMgr() override;

  // Makes the one instance, with `action` as loadedFinishAction, unless a
  // ClientEditorMgr exists already.
  static void Create(Action action);
  // The instance, or null.
  static BattleEditorMgr* Self() noexcept;

  // --- step loaders (the battle module's order) ---
  Platform::Engine::Routine LoadConfig();
  Platform::Engine::Routine LoadAllSpells();
  Platform::Engine::Routine LoadAllBuffs();
  Platform::Engine::Routine LoadAllUnits();
  Platform::Engine::Routine LoadAllSkills();
  Platform::Engine::Routine LoadAllScenes();
  Platform::Engine::Routine LoadFinished();

  // --- whole loads ---
  // Reads through the resource loader and does not throw for what failed
  // to read (the template loader logs it).
  void Init() override;
  // One stage a call (loadStep 0 to 7; 8 or more does nothing).
  void LoadUpdate();
  Platform::Engine::Routine LoadEditorFiles();

  // --- on demand ---
  CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateId);
  CommonLang::Ref<CommonAI::Zone::SkillTemplate> LoadSkill(int32_t templateId);
  void LoadSpell(int32_t templateId);
  void LoadBuff(int32_t templateId);
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> LoadScene(int32_t templateId);

  // --- queries ---
  // The recorded base scale; 1.0 when the unit was never recorded.
  static float GetUnitBaseScaleValue(int32_t templateId);
  // The skill ids filed under the unit (template id / 100); null if none.
  const std::vector<int32_t>* GetUnitAllSkills(int32_t unitId) const;
  // The properties of a copy of the unit template when they are the game's.
  CommonLang::Ref<HalvoCommon::HalvoActorProp> GetActorProp(int32_t templateID);
  int32_t Progress() const noexcept { return loadProgress; }
  int32_t LoadStep() const noexcept { return loadStep; }

  // --- texts ---
  CommonLang::Str GetUnitDesNameWR(int32_t templateID) override;
  CommonLang::Str GetSkillDesNameWR(int32_t templateID) override;
  CommonLang::Str GetBuffDesNameWR(int32_t templateID) override;
  CommonLang::Str ParseWordReport(const HalvoCommon::WordReport& report) override;
  CommonLang::Str GetBuffDesName(int32_t templateID, int32_t effectValue) override;
  CommonLang::Str ParseBuffWord(HalvoCommon::FlyWordType flyWord, int32_t effectValue) override;
  static CommonLang::Str ParseFlyWord(HalvoCommon::FlyWordType type, int32_t effectValue);

  // The battle log sink installed on DebugLog.
  static void PrintBattleLog(const std::string& text, HalvoCommon::LogLevel level);

  BattleResLoad& ResLoad() noexcept { return *mResLoad; }
  const std::shared_ptr<BattleResLoad>& ResLoadRef() const noexcept { return mResLoad; }

  // Drops the instance Create made, which takes its XML hook and Resource
  // loader off the process, and puts the default battle log sink back. A
  // later Create makes and loads a fresh one.
  static void Release();
  // Release, and the process-wide tables and hooks back to their defaults.
  static void ResetForTests();

 private:
  // Step 1 of every load: a fresh template loader with the hooks on mResLoad.
  void Wire();
  void FinishConfig();
  void FinishVersions();
  void InitPluginsData();
  // Loads the listed files of a kind, waiting a frame after every
  // `perFrame`; `record` files base scales and skill lists.
  Platform::Engine::Routine LoadKind(const char* subdir, const CommonLang::TypeMeta& type, bool record,
                                     int32_t perFrame);
  // Templates, or the template loader's catalogue while Templates is unset.
  CommonAI::Zone::TemplateManager* Catalogue();
  void Record(const CommonLang::Ref<CommonLang::Object>& loaded);
  void LoadKindNow(const char* subdir, const CommonLang::TypeMeta& type);
  void LoadOnDemand(const char* folder, const CommonLang::TypeMeta& type, int32_t templateId);
  void StageDone(int32_t nextStep, int32_t progress, const char* text);

  std::shared_ptr<BattleResLoad> mResLoad;
  std::unordered_map<int32_t, std::vector<int32_t>> allUnitSkills;
  int32_t loadStep = 0;
  int32_t loadProgress = 0;
  std::chrono::steady_clock::time_point s1;
};
