// The UI's hero model and effect render managers over a local folder with
// two heroes, ring and awakening effects and a background sprite: hero
// binding and stepping, rings of five, awakening per race, per-form effect
// cameras and their places, the area records, and the script bindings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_components.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"
#include "ui/models/effect_render_manager.h"
#include "ui/models/role_model_manager.h"
#include "ui/models/stage_map_helper.h"
#include "ui/models/ui_model_components.h"
#include "ui/models/ui_models_lua_types.h"
#include "game_utils/particels_order_set.h"
#include "ui/render/ui_render_order_components.h"
#include "zone/data/unit_info.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Platform::Skeleton::SkeletonAnimation;

// A power of two is exact in binary, so summing frames brings no rounding drift: one second is
// exactly 1024 steps.
constexpr float kModelsFrame = 1.0f / 1024;
constexpr const char* kRingPath = "Prefabs/Effect/UI/Fx_Ring";
constexpr const char* kAwakePath = "Prefabs/Effect/UI/Fx_Awake";

// Makes the missing folders first, since opening a file does not create them. Binary mode keeps
// the bytes as they are on every platform, and the stream closes on return, so the file is
// complete before it is loaded.
void ModelsWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Unit templates 1 and 2 draw hero_a and hero_b.
class ModelsUnitSource final : public ActorResSource {
 public:
  // An unknown id gives null, which is how the test with template 9 gets a hero that cannot be
  // shown. A known id gives a new UnitInfo on each call, so callers never share one.
  CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateID) const override {
    static const std::map<int32_t, std::string> kFiles = {{1, "hero_a"}, {2, "hero_b"}};
    const auto it = kFiles.find(templateID);
    if (it == kFiles.end()) return nullptr;
    auto info = std::make_shared<CommonAI::Zone::UnitInfo>();
    info->FileName = it->second;
    return info;
  }
};

class UiModelsTest : public ::testing::Test {
 public:
  // Builds the resource folder, then points the global services at it, then registers component
  // types. Registration comes last here but before any test body, because the tests add these
  // components at once.
  void SetUp() override {
    for (const char* name : {"hero_a", "hero_b"}) {
      const fs::path from = CommonLang::testing::TestDataPath(std::string("anim/role/") + name);
      const fs::path to = mFolder.Path() / "Role" / name;
      fs::create_directories(to);
      fs::copy_file(from / (std::string(name) + ".atlas.txt"), to / (std::string(name) + ".atlas.txt"));
      // The skeleton is renamed on the way: the test data calls it hero_a.skel.json, while the
      // loader's path is Role/hero_a/hero_a_SkeletonData, as the hiding test shows for hero_b.
      fs::copy_file(from / (std::string(name) + ".skel.json"), to / (std::string(name) + "_SkeletonData.json"));
      ModelsWrite(to / (std::string(name) + ".asset"), Platform::Assets::BundleBuilder().AddTexture(name, 64, 64).Build());
      ModelsWrite(to / (std::string(name) + "_Material.asset"),
                  Platform::Assets::BundleBuilder().AddMaterial(std::string(name) + "_Material", "Spine/Skeleton").Build());
    }
    // The effect templates are kept as JSON text and wrapped in a bundle here. Fx_Ring lands at
    // Prefabs/Effect/UI/Fx_Ring.asset, which kRingPath names relative to the folder and without
    // the extension.
    for (const char* name : {"Fx_Ring", "Fx_Awake"}) {
      std::ifstream in(CommonLang::testing::TestDataPath(std::string("ui/models/") + name + ".json"));
      std::stringstream text;
      text << in.rdbuf();
      ModelsWrite(mFolder.Path() / "Prefabs/Effect/UI" / (std::string(name) + ".asset"),
                  Platform::Assets::BundleBuilder().AddTemplate(name, text.str()).Build());
    }
    // Sprite and texture have different names on purpose of the check: the background test expects
    // the renderer to report "bg_a", the sprite, and not "bg_a_tex".
    ModelsWrite(mFolder.Path() / "Image/RoleBg/bg_a.asset",
                Platform::Assets::BundleBuilder().AddTexture("bg_a_tex", 32, 32).AddSprite("bg_a", "bg_a_tex").Build());
    // The reset comes before the new folder is set, so nothing held from an earlier test's folder
    // is used in this one.
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    // Hands over a plain pointer to a member of the fixture, so it has to be taken back in
    // TearDown before the fixture dies.
    ActorResSource::Install(&mUnits);
    auto& registry = mRuntime.Registry();
    GameUtils::RegisterGameUtilsComponents(registry);
    SkelanPool::RegisterTypes(registry);
    RegisterUiRenderOrderComponents(registry);
    RegisterUiModelComponents(registry);
  }
  // Runs before the fixture's members are destroyed, so the global unit source stops pointing at
  // mUnits while mUnits is still alive.
  void TearDown() override {
    ActorResSource::Install(nullptr);
    ResourceManager::TEST_Reset();
    // Set by the pace test only, but global: left in place, its speed values would reach the tests
    // that run after it.
    ConfigMain::constant = nullptr;
  }

  Handle<SceneObject> Child(Transform& parent, const std::string& name) {
    return mRuntime.CreateObject(name, &parent);
  }
  // The hero model's scene object with its named children.
  RoleModelManager* MakeRoleModel() {
    // The named children are made first and the manager component last. Its texture, camera and
    // parents are read by the tests right after this returns, with no frame stepped, so they are
    // bound while the component is being added.
    const auto root = mRuntime.CreateObject("RoleModelManager");
    Transform& t = root->GetTransform();
    for (const char* name : {"CachePool", "RoleRoot", "Effect_LvUp", "Effect_StarUp", "Effect_Awake"}) Child(t, name);
    Child(t, "RoleCamera")->AddComponent<Platform::Engine::Camera>();
    Child(Child(t, "RoleBgRoot")->GetTransform(), "bgSprite")->AddComponent<Platform::Engine::SpriteRenderer>();
    return root->AddComponent<RoleModelManager>().Get();
  }
  // The effect render manager with a camera template holding "Root/Fx".
  EffectRenderManager* MakeEffectRender() {
    // The same order as for the hero model: the camera and its "Root/Fx" branch exist before the
    // component is added. The camera is left inactive as a template; the cameras that ShowEffect
    // hands out are checked to be active.
    const auto root = mRuntime.CreateObject("EffectRenderManager");
    const auto camera = Child(root->GetTransform(), "EffectCamera");
    camera->AddComponent<Platform::Engine::Camera>();
    Child(Child(camera->GetTransform(), "Root")->GetTransform(), "Fx");
    camera->SetActive(false);
    return root->AddComponent<EffectRenderManager>().Get();
  }
  // Steps whole frames, rounded to the nearest: 1 s is 1024 frames, 0.1 s is 102 (from 102.4) and
  // 0.01 s is 10 (from 10.24).
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kModelsFrame + 0.5f);
    for (int i = 0; i < frames; ++i) mRuntime.Step(kModelsFrame);
  }
  // The name of the animation on track 0, or an empty string both when no hero is bound and when
  // the track has nothing on it.
  static std::string Playing(const RoleModelManager& m) {
    SkeletonAnimation* skeleton = m.roleAnimation->SkeletonAnimation().Get();
    if (skeleton == nullptr) return "";
    const auto entry = skeleton->GetAnimationState()->GetCurrent(0);
    return entry != nullptr ? entry->AnimationName() : "";
  }

  // Members are destroyed in reverse order, so the runtime and its objects go first, while the
  // unit source, the log capture and the folder still exist.
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture mLog;
  ModelsUnitSource mUnits;
  Platform::Engine::Runtime mRuntime;
};

// ---- RoleModelManager

TEST_F(UiModelsTest, AHeroIsBoundUnderTheRootAndSteppedAtItsOwnPace) {
  // Put in place before ShowRole, since the time scale is checked right after it. No other test
  // here sets this config or looks at the time scale.
  auto constant = std::make_shared<ConstantConfig>();
  constant->BattleSpeedValue = std::make_shared<CommonLang::List<int32_t>>(std::initializer_list<int32_t>{60, 120});
  ConfigMain::constant = constant;
  RoleModelManager* m = MakeRoleModel();
  ASSERT_EQ(RoleModelManager::Instance, m);
  // Read without stepping a frame: the texture is there as soon as the component has been added.
  ASSERT_NE(m->roleTexture, nullptr);
  EXPECT_EQ(m->roleTexture->GetWidth(), 1080);
  EXPECT_EQ(m->roleTexture->GetHeight(), 1920);
  EXPECT_EQ(m->roleTexture->GetDepth(), 0);
  EXPECT_EQ(m->roleCamera->GetTargetTexture(), m->roleTexture);

  // Loading is complete when the call returns; the checks below run with no frame in between.
  m->ShowRole(1, "Image/RoleBg/bg_a");
  ASSERT_TRUE(m->roleObj);
  EXPECT_EQ(m->showTemplateId, 1);
  EXPECT_EQ(m->RoleFileName, "hero_a");
  EXPECT_TRUE(m->PlayStatus);
  EXPECT_EQ(m->roleObj->GetTransform().GetParent(), m->roleRoot);
  EXPECT_EQ(m->roleObj->GetTransform().GetLocalPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(m->roleObj->GetLayer(), 13);
  EXPECT_TRUE(m->roleObj->ActiveSelf());
  // ShowRole starts this act by itself; nothing here asked for it.
  EXPECT_EQ(Playing(*m), "Idle");
  EXPECT_EQ(m->roleAnimation->SortingOrder(), 20);
  EXPECT_EQ(m->roleAnimation->SortingLayerName(), "Default");
  EXPECT_FLOAT_EQ(m->roleAnimation->TimeScale(), 0.5f);
  EXPECT_TRUE(m->bgSprite->IsEnabled());
  EXPECT_EQ(m->bgSprite->GetSprite(), "bg_a");

  // 0.033 s steps whatever the frame: about 30 in a second of 1/1024 s frames.
  SkeletonAnimation* skeleton = m->roleAnimation->SkeletonAnimation().Get();
  // Counted from here, so that updates made while the hero was being shown are left out.
  const int64_t before = skeleton->UpdateCount();
  const int64_t refreshes = skeleton->MeshRefreshCount();
  Run(1);
  // 1 / 0.033 is 30.3, so 30 whole steps fit. The time scale of 0.5 does not halve the count: it
  // slows the animation, not the number of updates.
  EXPECT_EQ(skeleton->UpdateCount() - before, 30);
  EXPECT_EQ(skeleton->MeshRefreshCount() - refreshes, 30);

  // The same hero with an empty background path: the sprite renderer is switched off instead of
  // keeping the last picture.
  m->ShowRole(1, "");
  EXPECT_FALSE(m->bgSprite->IsEnabled());
}

TEST_F(UiModelsTest, AnotherHeroReplacesTheShownOneAndHidingReleasesItsData) {
  RoleModelManager* m = MakeRoleModel();
  m->ShowRole(1, "");
  // A handle turns false once its object is destroyed, so this copy tells later whether the first
  // hero is really gone.
  const Handle<SceneObject> first = m->roleObj;
  m->ShowRole(2, "");
  ASSERT_TRUE(m->roleObj);
  EXPECT_EQ(m->roleObj->GetName(), "hero_b");
  // The old hero's use count is dropped within the call and its key removed, not left at zero. The
  // scene object itself is only checked after some frames have run.
  EXPECT_EQ(m->skelanLoad->useCounts.count("hero_a"), 0u);
  EXPECT_EQ(m->skelanLoad->useCounts.at("hero_b"), 1);
  Run(0.1f);
  EXPECT_FALSE(first);

  const Handle<SceneObject> second = m->roleObj;
  // Three things are let go at once: the manager's handle, the cached skeleton data and the
  // loader's record of the asset. The object is looked at only after the frames below.
  m->HideRole();
  EXPECT_FALSE(m->PlayStatus);
  EXPECT_FALSE(m->roleObj);
  EXPECT_TRUE(m->skelanLoad->cacheDatas.empty());
  EXPECT_EQ(m->assetLoader->FindObjectRes("Role/hero_b/hero_b_SkeletonData"), nullptr);
  Run(0.1f);
  EXPECT_FALSE(second);
}

TEST_F(UiModelsTest, AMissingHeroShowsNothingAndOperationsWithoutOneDoNothing) {
  RoleModelManager* m = MakeRoleModel();
  // The unit source knows templates 1 and 2 only, so the lookup for 9 gives null.
  m->ShowRole(9, "");
  EXPECT_FALSE(m->roleObj);
  EXPECT_FALSE(m->PlayStatus);
  // With no skeleton bound, both calls must return without touching one; getting past them is part
  // of the check.
  m->PlayerSingleAni("Attack", true);
  m->PlayMoreAni({"Attack"}, 0);
  EXPECT_FALSE(m->roleAnimation->SkeletonAnimation());
}

TEST_F(UiModelsTest, SingleAndChainedActsPlayOnTheHero) {
  struct Case {
    // Each case plays through the same manager and hero, so the second one also shows that a new
    // chain takes over from a looping act.
    const char* name;
    std::function<void(RoleModelManager&)> play;
    const char* expected;
  };
  const Case cases[] = {
      {"a single looping act", [](RoleModelManager& m) { m.PlayerSingleAni("Victory", true); }, "Victory"},
      {"a chain with index 2 starts at its first name",
       [](RoleModelManager& m) { m.PlayMoreAni({"Attack", "Damaged", "Death"}, 2); }, "Attack"},
  };
  RoleModelManager* m = MakeRoleModel();
  m->ShowRole(1, "");
  for (const Case& c : cases) {
    // The result is read without stepping, so the new act has to be on the track when the call
    // returns.
    c.play(*m);
    EXPECT_EQ(Playing(*m), c.expected) << c.name;
  }
}

TEST_F(UiModelsTest, RingsOfFiveSpawnOnceAndReplayInTurn) {
  struct Case {
    const char* name;
    std::function<void(RoleModelManager&, const std::string&)> show;
    // Pointers to members let one body check both rings, which have the same rules but separate
    // lists, slot counters and parents.
    std::vector<Handle<SceneObject>> RoleModelManager::*ring;
    int32_t RoleModelManager::*slot;
    Handle<Transform> RoleModelManager::*parent;
  };
  const Case cases[] = {
      {"level-up", [](RoleModelManager& m, const std::string& p) { m.ShowEffect_LvUp("lv", p); },
       &RoleModelManager::Effect_LvUpList, &RoleModelManager::Effect_lvUpNum, &RoleModelManager::Effect_LvUpParent},
      {"star-up", [](RoleModelManager& m, const std::string& p) { m.ShowEffect_UpStar("star", p); },
       &RoleModelManager::Effect_StarUpList, &RoleModelManager::Effect_StarUpNum,
       &RoleModelManager::Effect_StarUpParent},
  };
  for (const Case& c : cases) {
    RoleModelManager* m = MakeRoleModel();
    // A path that cannot be loaded adds no entry and does not advance the slot, so the ring has no
    // gaps when the good calls follow.
    c.show(*m, "Prefabs/Effect/UI/Fx_Missing");
    EXPECT_TRUE((m->*c.ring).empty()) << c.name;
    EXPECT_EQ(m->*c.slot, 0) << c.name;
    // The slot moves on after each call and wraps: 0, 1, 2, 3, 4 and back to 0, which is why it is
    // expected to be 0 with five objects in the ring.
    for (int i = 0; i < 5; ++i) c.show(*m, kRingPath);
    // A reference, not a copy, so the checks after the sixth call see the live list.
    const auto& ring = m->*c.ring;
    ASSERT_EQ(ring.size(), 5u) << c.name;
    EXPECT_EQ(m->*c.slot, 0) << c.name;
    for (const auto& object : ring) {
      EXPECT_EQ(object->GetTransform().GetParent(), m->*c.parent) << c.name;
      // Looks at a child: in a ring the layer reaches the descendants, while an awakening effect
      // gets it on its top object only.
      EXPECT_EQ(object->GetTransform().Find("Flash")->GetSceneObject().GetLayer(), 13) << c.name;
      EXPECT_EQ(object->GetComponent<Platform::Engine::ParticleSystemRenderer>()->GetSortingOrder(), 20) << c.name;
      EXPECT_TRUE(object->GetComponent<ParticelsOrderSet>()) << c.name;
      EXPECT_EQ(object->GetComponent<Platform::Engine::ParticleSystem>()->PlayCount(), 1) << c.name;
    }
    // The sixth call spawns nothing, whatever its path, and replays slot 0.
    c.show(*m, kAwakePath);
    EXPECT_EQ(ring.size(), 5u) << c.name;
    EXPECT_EQ(ring[0]->GetComponent<Platform::Engine::ParticleSystem>()->PlayCount(), 2) << c.name;
    EXPECT_EQ(ring[1]->GetComponent<Platform::Engine::ParticleSystem>()->PlayCount(), 1) << c.name;
    EXPECT_EQ(m->*c.slot, 1) << c.name;
    // The next case makes a manager of its own, and a second one alive would destroy its object,
    // so this one has to go at once and not at the end of a frame.
    mRuntime.DestroyImmediate(&m->GetSceneObject());
  }
}

TEST_F(UiModelsTest, AwakeningEffectsAreKeptPerRaceAndOneIsShown) {
  RoleModelManager* m = MakeRoleModel();
  m->ShowEffect_Awake(true, kAwakePath, 1);
  const Handle<SceneObject> race1 = m->EffectAwakeShowObj;
  ASSERT_TRUE(race1);
  EXPECT_EQ(race1->GetTransform().GetParent(), m->Effect_AwakeParent);
  EXPECT_EQ(race1->GetLayer(), 13);
  EXPECT_NE(race1->GetTransform().Find("Glow")->GetSceneObject().GetLayer(), 13);  // the object only
  // The same path for another race still gives an object of its own, because the cache is keyed by
  // race and not by path.
  m->ShowEffect_Awake(true, kAwakePath, 2);
  const Handle<SceneObject> race2 = m->EffectAwakeShowObj;
  EXPECT_NE(race2, race1);
  EXPECT_FALSE(race1->ActiveSelf());
  // The path could not be loaded, so getting race1 back shows that the cached object is used
  // before the path is looked at.
  m->ShowEffect_Awake(true, "ignored for a cached race", 1);
  EXPECT_EQ(m->EffectAwakeShowObj, race1);
  EXPECT_TRUE(race1->ActiveSelf());
  EXPECT_FALSE(race2->ActiveSelf());
  // Hiding switches the shown object off but keeps both races cached, so either can be shown again
  // without loading.
  m->ShowEffect_Awake(false, "", 0);
  EXPECT_FALSE(race1->ActiveSelf());
  EXPECT_EQ(m->Effect_AwakeDic.size(), 2u);
}

TEST_F(UiModelsTest, ASecondManagerDestroysItsOwnObject) {
  struct Case {
    const char* name;
    std::function<Handle<SceneObject>(UiModelsTest&)> make;
  };
  // Each function takes its handle from the manager just made, before any frame runs. The second
  // manager's object can still be reached then; it is gone after the frames stepped below.
  const Case cases[] = {
      {"hero model", [](UiModelsTest& t) { return HandleOf(&t.MakeRoleModel()->GetSceneObject()); }},
      {"effect render", [](UiModelsTest& t) { return HandleOf(&t.MakeEffectRender()->GetSceneObject()); }},
  };
  for (const Case& c : cases) {
    const Handle<SceneObject> first = c.make(*this);
    const Handle<SceneObject> second = c.make(*this);
    Run(0.01f);
    EXPECT_TRUE(first) << c.name;
    EXPECT_FALSE(second) << c.name;
  }
  // The end of the second manager must not clear the instance that belongs to the first.
  EXPECT_NE(RoleModelManager::Instance, nullptr);
  EXPECT_NE(EffectRenderManager::Instance(), nullptr);
}

// ---- EffectRenderManager

TEST_F(UiModelsTest, EffectCamerasGetPlacesNoOtherFormShares) {
  EffectRenderManager* m = MakeEffectRender();
  struct Step {
    const char* form;
    int32_t slot;
    Vector3 expected;
  };
  // The last row is where the plain rule would have met A's slot 1.
  const Step steps[] = {{"UI_A", 0, {0, 0, 0}},
                        {"UI_B", 0, {0, 4000, 0}},
                        {"UI_A", 1, {3000, 4000, 0}},
                        {"UI_B", 1, {3000, 8000, 0}}};
  for (const Step& s : steps) {
    const auto effect = mRuntime.CreateObject("fx");
    // The effect's own position of {5, 5, 5} does not move the camera: the places expected above
    // have no trace of it.
    const auto texture = EffectRenderManager::ShowEffect(s.form, effect, Vector3{5, 5, 5}, s.slot, 2, "Root/Fx");
    ASSERT_NE(texture, nullptr) << s.form << s.slot;
    EXPECT_EQ(texture->GetWidth(), 1080);
    EXPECT_EQ(texture->GetHeight(), 1920);
    // Using at() makes a missing form or slot throw and fail the test, where [] would quietly add
    // an empty entry.
    const Handle<Transform> camera = m->RenderEffectDic.at(s.form).at(s.slot);
    EXPECT_EQ(camera->GetPosition(), s.expected) << s.form << s.slot;
    EXPECT_TRUE(camera->GetSceneObject().ActiveSelf());
    EXPECT_EQ(camera->GetSceneObject().GetComponent<Platform::Engine::Camera>()->GetTargetTexture(), texture);
    // Parents are cached per form and name, so a form's later slots reuse its first.
    EXPECT_EQ(effect->GetTransform().GetParent(), m->effectParentDic.at(s.form).at("Root/Fx"));
  }
}

TEST_F(UiModelsTest, AFormsSlotKeepsItsTextureAcrossReuseAndHiding) {
  EffectRenderManager* m = MakeEffectRender();
  const auto first = mRuntime.CreateObject("fx1");
  const auto texture = EffectRenderManager::ShowEffect("UI_A", first, {}, 0, 0, "Root/Fx");
  const Handle<Transform> camera = m->RenderEffectDic.at("UI_A").at(0);

  const auto second = mRuntime.CreateObject("fx2");
  // Showing a second effect in a slot in use gives back the same texture and camera. The first
  // effect is not removed; both hang under the same parent.
  EXPECT_EQ(EffectRenderManager::ShowEffect("UI_A", second, {}, 0, 0, "Root/Fx"), texture);
  EXPECT_EQ(m->RenderEffectDic.at("UI_A").at(0), camera);
  EXPECT_EQ(second->GetTransform().GetParent(), first->GetTransform().GetParent());

  // The form's entries leave both maps within the call, while its objects are checked only after
  // the frames that follow.
  EffectRenderManager::HideByUI("UI_A");
  EXPECT_EQ(m->RenderEffectDic.count("UI_A"), 0u);
  EXPECT_EQ(m->effectParentDic.count("UI_A"), 0u);
  Run(0.01f);
  EXPECT_FALSE(camera);
  EXPECT_FALSE(first);  // the effects go with their camera

  const auto third = mRuntime.CreateObject("fx3");
  // The texture outlives the camera that drew into it: it is kept by form and slot, so the form
  // gets the same one back with a new camera.
  EXPECT_EQ(EffectRenderManager::ShowEffect("UI_A", third, {}, 0, 0, "Root/Fx"), texture);
  const Handle<Transform> again = m->RenderEffectDic.at("UI_A").at(0);
  EXPECT_TRUE(again);
  EXPECT_NE(again, camera);
  // With no form left in the map, placing starts from the origin again.
  EXPECT_EQ(again->GetPosition(), (Vector3{0, 0, 0}));
}

TEST_F(UiModelsTest, AMissingParentGivesNothingAndDisposeReleasesTextures) {
  EffectRenderManager* m = MakeEffectRender();
  const auto effect = mRuntime.CreateObject("fx");
  EXPECT_EQ(EffectRenderManager::ShowEffect("UI_A", effect, {}, 0, 0, "Root/None"), nullptr);
  // Here [] is deliberate in effect: it works whether or not the failed call left an entry for the
  // form, and only the slot must be absent.
  EXPECT_EQ(m->RenderEffectDic["UI_A"].count(0), 0u);
  EXPECT_FALSE(effect->GetTransform().GetParent());
  const auto texture = EffectRenderManager::ShowEffect("UI_A", effect, {}, 0, 0, "Root/Fx");
  ASSERT_NE(texture, nullptr);
  // Created by hand so that Dispose has something to release; the test steps no frame that could
  // draw into it.
  texture->Create();
  m->Dispose();
  EXPECT_FALSE(texture->IsCreated());
  // Dispose frees the texture's contents but keeps the object in the cache.
  EXPECT_EQ(m->CatchTexture.at("UI_A").at(0), texture);
}

// ---- StageMapHelper

TEST_F(UiModelsTest, AreaRecordsComeFromTheDescription) {
  StageMapHelper* helper = mRuntime.CreateObject("Stage")->AddComponent<StageMapHelper>().Get();
  // The second record gives a position only. Fields left out are zero, even the scale, which is
  // {0, 0, 0} and not one.
  helper->ApplyParams(nlohmann::json::parse(R"({"areaInfoList": [
      {"pos": [1, 2, 3], "size": [4, 5], "scale": [1, 1, 1], "fogScale": [2, 2], "fogOffset": [0, -1, 0]},
      {"pos": [7, 8, 9]}]})"));
  ASSERT_EQ(helper->AreaInfoList().size(), 2u);
  EXPECT_EQ(helper->AreaInfoList()[0].pos, (Vector3{1, 2, 3}));
  EXPECT_EQ(helper->AreaInfoList()[0].size.y, 5);
  EXPECT_EQ(helper->AreaInfoList()[0].fogOffset, (Vector3{0, -1, 0}));
  EXPECT_EQ(helper->AreaInfoList()[1].scale, (Vector3{0, 0, 0}));
  // Three ways to be wrong: a vector with too few numbers, a key the record does not know, and a
  // list that is not a list.
  for (const char* bad : {R"({"areaInfoList": [{"pos": [1, 2]}]})", R"({"areaInfoList": [{"rot": [1, 2, 3]}]})",
                          R"({"areaInfoList": 3})"})
    EXPECT_ANY_THROW(helper->ApplyParams(nlohmann::json::parse(bad))) << bad;
  // A failed call leaves the records of the last good one in place, still two.
  EXPECT_EQ(helper->AreaInfoList().size(), 2u);
}

// ---- scripts

TEST_F(UiModelsTest, ScriptsShowEffectsAndDriveTheHero) {
  MakeEffectRender();
  RoleModelManager* m = MakeRoleModel();
  mRuntime.CreateObject("ScriptFx");
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineRenderLuaTypes(registry);
  RegisterUiModelsLuaTypes(registry);
  // The loader finds no module, so the script can use only the registered types and Lua's own
  // library.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  // Comes after all four groups have been added to the registry, since it is this call that makes
  // them visible to the script.
  registry.RegisterAll(lua.State());
  // The parent is compared before HideByUI, which destroys the camera branch it belongs to. The
  // texture's width is read after both HideByUI and Dispose, so the script's reference must still
  // work then.
  const auto result = lua.DoString(R"(
    local E = EffectRenderManager
    local holder = E.Instance.transform:Find("EffectCamera")
    local fx = RoleModelManager.Instance.transform:Find("CachePool").gameObject
    local texture = E.ShowEffect("UI_Lua", fx, Vector3.New(0, 0, 0), 1, 1, "Root/Fx")
    local parent = E.Instance:GetEffectParent("UI_Lua", "Root/Fx", nil)
    local same = parent == fx.transform.parent
    E.HideByUI("UI_Lua")
    E.Instance:Dispose()
    local R = RoleModelManager.Instance
    R:ShowRole(2, "")
    R:PlayMoreAni({"Cheer", "Idle"}, 1)
    return texture.width .. " " .. tostring(same) .. " " .. tostring(R.PlayStatus) .. " " .. R.RoleFileName
  )", "ui models test");
  EXPECT_EQ(lua.ToText(result.at(0)), "1080 true true hero_b");
  // The chain was given index 1, yet its first name plays, as in the C++ case with index 2.
  EXPECT_EQ(Playing(*m), "Cheer");
}

}  // namespace
