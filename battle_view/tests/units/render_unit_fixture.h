/*
 * Sets up and takes down the engine, zone and battle objects that render units need, and offers
 * helpers to fill them. A test describes a unit in a UnitPlan; MakeUnit adds a matching template,
 * sends the unit through the zone layer, wraps it in a UnitDE and binds that to a new render unit.
 * The skeleton arrives only in later runtime steps, so a test calls LoadSkeleton before it touches
 * one. What units ask of their surroundings is recorded in the test view and in `numbers`. Several
 * of the classes involved keep static state, which is why set-up and tear-down reset them.
 */
#pragma once

// A world for the render unit tests: an engine runtime with the battle
// view types, a formation view whose effect object shows the effects (any
// effect file is served) and whose fly words record the numbers, a zone
// mirror whose units enter with the templates a test builds, and render
// units made from the
// unit object template. The fixture skeleton is the anim tests' hero_a.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/skelan_bone_mount_object.h"
#include "anim/skeleton/skelan_pool.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_view/battle_audio_comp.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/fly_words.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/effects/object/effect_files.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "battle_view/view_host_components.h"
#include "frame/loading_comp.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/loom.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace RenderUnitTesting {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using UnitType = CommonAI::Zone::UnitInfo::UnitType;

// Seconds per frame for the stepping helpers.
constexpr float kStep = 0.033f;

// A formation view that keeps its own children out of the way and answers
// its render units from its list; destroying a unit is recorded.
class UnitsTestView : public NormalBattleObject {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry) {
    registry.Register<UnitsTestView, NormalBattleObject>("UnitsTestView", "Tests.UnitsTestView");
  }
  // Empty, so the base class's own awakening does not run; SetUp fills in the units' transform,
  // the effect object and the fly words by hand.
  void OnAwake() override {}
  BaseRenderUnit* GetRenderUnit(uint32_t unitId) const override {
    for (const auto& unit : listUnit) {
      // Handles of destroyed objects give null and units marked as destroyed are skipped, so an id
      // whose unit is going away already answers null.
      if (BaseRenderUnit* u = unit.Get(); u != nullptr && !u->IsDestroy && u->ID() == unitId) return u;
    }
    return nullptr;
  }
  void DestroyRenderUnit(BaseRenderUnit* renderUnit) override {
    ++destroyedUnits;
    // Destroys the scene object at once as far as the caller is concerned but leaves the entry in
    // `listUnit`. Loops over that list therefore have to test each handle.
    renderUnit->GetSceneObject().GetRuntime().Destroy(&renderUnit->GetSceneObject());
  }
  void StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) override {
    // Only the arguments are kept and no feature is started, so a test that needs a unit in the
    // middle of one has to set that state itself.
    features.push_back({darkTime, featureSkillID});
    (void)unit;
  }
  void FinishUnitFeature() override { ++finishedFeatures; }

  int32_t destroyedUnits = 0;
  std::vector<std::pair<int32_t, int32_t>> features;
  int32_t finishedFeatures = 0;
};

// One number shown by the fly words.
struct ShownNumber {
  uint32_t unitId;
  FlyWords::NumType type;
  int64_t value;
  // Lets whole vectors of shown numbers be compared in one expectation.
  bool operator==(const ShownNumber&) const = default;
};

// What a test unit is made of.
struct UnitPlan {
  // Must be unique within a test, since the template id is derived from it as well.
  uint32_t id = 1;
  uint8_t force = 0;
  UnitType type = UnitType::TYPE_PLAYER;
  bool elite = false;
  bool canBeTarget = true;
  int32_t index = 3;
  int32_t quality = 0;
  float x = 10;
  float y = 20;
  std::vector<std::pair<int32_t, int32_t>> skills;  // id, level, in order
  std::vector<int32_t> buffs;                        // running buffs
  // SetUp provides files for Role/hero_a alone, so a plan with another name has no skeleton in the
  // folder.
  std::string fileName = "hero_a";
  std::string bigSkillBg;
};

class RenderUnitWorld : public ::testing::Test {
 protected:
  // The order counts: files and resource folder first, then the component types, then the objects
  // that use those types, and last the battle objects that point at each other.
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path to = folder.Path() / "Role" / "hero_a";
    fs::create_directories(to);
    for (const auto& file : fs::directory_iterator(CommonLang::testing::TestDataPath("anim/role/hero_a")))
      fs::copy_file(file.path(), to / file.path().filename());
    // Written after the copy loop, because copy_file throws when its target exists, while Write
    // replaces a file of the same name.
    Write(to / "hero_a.asset", Platform::Assets::BundleBuilder().AddTexture("hero_a", 8, 8).Build());
    Write(to / "hero_a_Material.asset",
          Platform::Assets::BundleBuilder().AddMaterial("hero_a_Material", "Spine/Skeleton").Build());
    // Static state: the reset comes before the folder is set, so that it cannot undo that setting.
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(folder.Path());

    // Types are registered before the first AddComponent below asks for one of them.
    auto& registry = runtime.Registry();
    Loom::ResetForTests();
    Loom::RegisterType(registry);
    SkelanPool::RegisterTypes(registry);
    GameUtils::RegisterGameUtilsComponents(registry);
    RegisterViewHostComponents(registry);
    RegisterBarWordComponents(registry);
    BattleAudioComp::RegisterType(registry);
    RegisterRenderUnitComponents(registry);
    UnitsTestView::RegisterType(registry);
    LoadingComp::RegisterType(registry);
    runtime.CreateObject("ResMain")->AddComponent<SkelanPool>();
    // Set before Install, so the hook serves any effect name from its first request on.
    effectFiles.serveAny = true;
    effectFiles.Install(*runtime.CreateObject("BattleHost"), BattleMain::assetLoader());
    runtime.Step(kStep);
    Loom::Initialize();

    root = New<CommonAI::Zone::ZoneEditor::EditorTemplates>(Str(""), &CommonAI::Zone::TemplateManager::MessageCodec());
    layer = New<CommonAIClient::ZoneLayer>(*root, nullptr);
    editor.EditorTemplates = root;
    editor.Templates = &root->Templates();

    control = std::make_unique<BattleControl>(7, 1, 99, 1, nullptr, nullptr, Str("title"), true, true);
    control->FuncID = funcId;

    const Handle<SceneObject> viewObject = runtime.CreateObject("View");
    view = viewObject->AddComponent<UnitsTestView>().Get();
    // The parent of the render units is itself a child of the view, and the effect object sits on
    // the same scene object.
    view->TransUnits = Platform::Engine::HandleOf(&runtime.CreateObject("Units", &view->GetTransform())->GetTransform());
    view->effectObject = view->TransUnits->GetSceneObject().AddComponent<BattleEffectObject>();
    view->effectObject->SetBattleObject(view);
    view->flyWords = viewObject->AddComponent<FlyWords>();
    view->flyWords->battleObject = view;
    // Stands in for the display of numbers: each request ends up in `numbers` with the unit's id.
    // The lambda holds `this`, so it must not be called after the fixture is gone.
    view->flyWords->FuncShowNumFlyWord = [this](BaseBattleObject*, BaseRenderUnit* unit, FlyWords::NumType type,
                                                int64_t value) { numbers.push_back({unit->ID(), type, value}); };
    play = BattlePlay::Create(BattlePlay::BattleSceneType_Normal, Str(""));
    play->SetBattleControl(control.get());
    // A raw pointer; `play` owns the object, and TearDown clears this pointer before it lets go of
    // it.
    view->battlePlay = play.get();
    // A static switch that tests turn off to suppress effects, so it is put back both here and in
    // TearDown.
    BattleMain::SwitchEffectOpen = true;
  }

  void TearDown() override {
    for (auto& unit : view->listUnit) {
      // Units that are still alive drop their subscriptions before the layer is disposed, so that
      // its end does not reach them. Handles of units already destroyed are null and skipped.
      if (BaseRenderUnit* u = unit.Get()) u->UnRegistEvent();
    }
    layer->Dispose();
    if (view != nullptr) view->battlePlay = nullptr;
    play = nullptr;
    BattlePlay::ClearPool();
    BaseRenderUnit::ResetForTests();
    // Tests change statics of these classes, such as MapRenderUnit::MapDepth and
    // NormalBattleObject::ScaleObject, which would otherwise carry over into the next test.
    MapRenderUnit::ResetForTests();
    NormalBattleObject::ResetForTests();
    BattleMain::SwitchEffectOpen = true;
    effectFiles.Uninstall();
    ResourceManager::TEST_Reset();
  }

  static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends. The directory
    // has to exist already.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // ---- templates ----
  Ref<CommonAI::Zone::SkillTemplate> AddSkill(int32_t id, HalvoCommon::HalvoSkillType type,
                                              std::vector<std::pair<std::string, bool>> actions = {}) {
    auto skill = New<CommonAI::Zone::SkillTemplate>();
    skill->ID = id;
    auto prop = New<HalvoCommon::HalvoSkillProp>();
    prop->SkillType = type;
    skill->Properties = prop;
    // Set even when no actions are given, so the skill then has an empty queue and not a null one.
    skill->ActionQueue = New<CommonLang::List<Ref<CommonAI::Zone::UnitActionData>>>();
    for (auto& [name, loop] : actions) {
      auto action = New<CommonAI::Zone::UnitActionData>();
      action->ActionName = Str(name);
      action->IsCycAction = loop;
      skill->ActionQueue->Add(action);
    }
    root->Templates().addSkill(skill);
    // The object returned is the one the templates hold: a test may still change it after this
    // call and the units see the change, as the feature test does with FeatureTime.
    return skill;
  }

  static Ref<CommonAI::Zone::LaunchEffect> Effect(const std::string& name, bool link = false) {
    auto effect = New<CommonAI::Zone::LaunchEffect>();
    effect->Name = Str(name);
    effect->isLinkEffect = link;
    effect->EffectTimeMS = 1;
    return effect;
  }

  // A buff whose binding effects are named `effects`.
  Ref<HalvoCommon::HalvoBuffProp> AddBuff(int32_t id, std::vector<std::string> effects,
                                          const std::function<void(CommonAI::Zone::BuffTemplate&)>& edit = nullptr) {
    auto buff = New<CommonAI::Zone::BuffTemplate>();
    buff->ID = id;
    auto prop = New<HalvoCommon::HalvoBuffProp>();
    prop->UseNormalEffect = false;
    buff->Properties = prop;
    buff->BindingEffectList = New<CommonLang::List<Ref<CommonAI::Zone::LaunchEffect>>>();
    // A name that starts with "link" makes a link effect: "link_a" does, "fire_link" does not,
    // because rfind is asked about position 0 only.
    for (const auto& name : effects) buff->BindingEffectList->Add(Effect(name, name.rfind("link", 0) == 0));
    // Runs after the defaults and before the buff is added, so `edit` can replace anything set
    // above.
    if (edit) edit(*buff);
    root->Templates().addBuff(buff);
    // Returns the properties and not the template; the template is reachable through `edit`.
    return prop;
  }

  // ---- units ----

  Ref<UnitDE> AddUnitDE(const UnitPlan& plan) {
    auto info = New<CommonAI::Zone::UnitInfo>();
    // Each unit gets a template of its own, for example 1002 for unit 2, so two plans in one test
    // cannot overwrite each other's.
    info->ID = static_cast<int32_t>(1000 + plan.id);
    info->Name = Str("Knight");
    info->UType = plan.type;
    info->IsElite = plan.elite;
    info->IsCanBeTarget = plan.canBeTarget;
    info->FileName = Str(plan.fileName);
    info->BigSkillBg = Str(plan.bigSkillBg);
    // The placement tests count on this height of 2.
    info->BodyHeight = 2;
    info->BodyScale = 1;
    // The template has to be known before the AddUnitEvent below, which names it only by id.
    root->Templates().addUnit(info);
    auto syn = New<CommonAI::Zone::SyncUnitInfo>();
    syn->ObjectID = plan.id;
    syn->TemplateID = info->ID;
    syn->Force = plan.force;
    syn->x = plan.x;
    syn->y = plan.y;
    syn->status = static_cast<uint8_t>(CommonAI::Zone::UnitActionStatus::Idle);
    auto visible = New<HalvoCommon::HalvoSyncUnitInfo>(plan.index);
    visible->Quality = plan.quality;
    syn->VisibleInfo = visible;
    using Fields = CommonAI::Zone::UnitFieldChangedEvent;
    // Both values are marked as changed, so the unit enters with 100 of 100 HP.
    syn->fields = New<Fields>(plan.id, Fields::MASK_HP | Fields::MASK_MAX_HP);
    syn->fields->currentHP = 100;
    syn->fields->maxHP = 100;
    // Without skills or buffs the matching field of the message is left unset, and no empty
    // container is sent.
    if (!plan.skills.empty()) {
      syn->allSkills = New<CommonLang::HashMap<int32_t, int32_t>>();
      for (auto [id, level] : plan.skills) syn->allSkills->Put(id, level);
    }
    if (!plan.buffs.empty()) {
      syn->CurrentBuffStatus = New<CommonLang::Array<CommonAI::Zone::ClientStruct::UnitBuffStatus>>(
          static_cast<int32_t>(plan.buffs.size()));
      for (size_t i = 0; i < plan.buffs.size(); ++i)
        (*syn->CurrentBuffStatus)[static_cast<int32_t>(i)].BuffTemplateID = plan.buffs[i];
    }
    layer->ProcessMessage(New<CommonAI::Zone::AddUnitEvent>(syn));
    // The layer handles the message within the call, so the unit can be looked up right away
    // without a frame in between.
    auto unit = CommonLang::RefIfHeld(layer->GetUnit(plan.id));
    auto de = New<UnitDE>();
    de->Init(unit);
    return de;
  }

  // A render unit of kind T made from the unit object template and bound
  // to a new unit of `plan` (its skeleton loads on the next frames).
  template <class T = NormalRenderUnit>
  T* MakeUnit(const UnitPlan& plan) {
    const Handle<SceneObject> object =
        view->assetLoader.LoadGameObjectSync(NormalBattleObject::RenderUnitPath, view->TransUnits);
    T* unit = object->AddComponent<T>().Get();
    unit->SetBattleObject(view);
    // Listing the unit is what lets GetRenderUnit find it and TearDown unsubscribe it.
    view->listUnit.push_back(Platform::Engine::HandleOf<BaseRenderUnit>(unit));
    unit->SetUnitDE(AddUnitDE(plan), 1, view);
    // The scene object owns the unit; the pointer is of no use once that object has been
    // destroyed.
    return unit;
  }

  // Frames until the unit's skeleton has loaded; false when 60 did not do.
  bool LoadSkeleton(BaseRenderUnit& unit) {
    // At most 60 frames of 33 ms, about two seconds. A unit that already has its skeleton costs no
    // frame.
    for (int32_t i = 0; i < 60 && !unit.SkeletonAnimation(); ++i) runtime.Step(kStep);
    return static_cast<bool>(unit.SkeletonAnimation());
  }

  void Run(float seconds) {
    // Runs whole frames until `seconds` are covered: 0.1 takes four, since three reach only 0.099.
    // The small margin keeps float rounding from adding a frame when the time is an exact
    // multiple, so 0.099 takes three.
    for (float t = 0; t < seconds - 1e-4f; t += kStep) runtime.Step(kStep);
  }

  // The names of the effects the view's effect object holds, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // Effects already in the main list come first, followed by those waiting in the insert list.
    for (const auto* list : {&view->effectObject->ListSpellEffect(), &view->effectObject->InsertList()}) {
      for (const auto& handle : *list) {
        const RenderSpellEffect* effect = handle.Get();
        // Leaves out destroyed handles, effects no longer valid and those without a launch effect,
        // which have no name to report.
        if (effect != nullptr && effect->isValid && effect->LaunchEffect() != nullptr)
          names.push_back(effect->LaunchEffect()->Name.str());
      }
    }
    return names;
  }

  // Copied into the control during SetUp, so a derived fixture has to set it before that; a later
  // change has no effect on the control.
  int32_t funcId = 0;
  EffectTesting::EffectFiles effectFiles;
  CommonLang::testing::TempDir folder;
  Platform::Engine::LogCapture log;
  // Members are destroyed in reverse order, so the layer, the control and the play go before the
  // runtime, and the temporary folder and the log capture outlast it.
  Platform::Engine::Runtime runtime;
  HalvoCommon::ClientEditorMgr editor;
  Ref<CommonAI::Zone::ZoneEditor::EditorTemplates> root;
  Ref<CommonAIClient::ZoneLayer> layer;
  BattleMain host;
  std::unique_ptr<BattleControl> control;
  std::shared_ptr<BattlePlay> play;
  // Belongs to its scene object in `runtime`, not to the fixture.
  UnitsTestView* view = nullptr;
  std::vector<ShownNumber> numbers;
};

}  // namespace RenderUnitTesting
