// The UI hero renderer over pooled fixture heroes and fixture effects:
// layout, sprites, the hero cache, effects and their cache, clearing, and
// the script surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/skelan_renderer.h"
#include "anim/skeleton/skelan_renderer_lua_types.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/tests/effects_fixture.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/render_components.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "zone/data/unit_info.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Vector3;

void SkelRenWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string SkelRenRead(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces each "hero_a" (6 characters) with the given name. The search goes on after the inserted
// text, so a replacement that itself held "hero_a" would not loop for ever. In "hero_a,hero_a"
// with "hero_1" the first match is at 0, the next search starts at 6 and finds 7.
std::string SkelRenRename(std::string text, const std::string& to) {
  for (size_t at = text.find("hero_a"); at != std::string::npos;
       at = text.find("hero_a", at + to.size()))
    text.replace(at, 6, to);
  return text;
}

// Templates 1 to 6 are the heroes "hero_1" to "hero_6"; 7 has no file
// name; others are unknown.
class SkelRenUnits final : public ActorResSource {
 public:
  // Gives two kinds of failure: null for an id outside 1 to 7, and for 7 a unit whose FileName is
  // left unset. The missing-template test needs both.
  CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateID) const override {
    if (templateID < 1 || templateID > 7) return nullptr;
    auto info = CommonLang::New<CommonAI::Zone::UnitInfo>();
    info->ID = templateID;
    if (templateID < 7) info->FileName = CommonLang::Str("hero_" + std::to_string(templateID));
    return info;
  }
};

// Compares axis by axis with a tolerance of 0.00001, as positions pass through parent transforms
// and may pick up rounding.
bool SkelRenNear(const Vector3& a, const Vector3& b) {
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

// Adds heroes, UI sprites and a stage to the effect world, whose folder, runtime and effect pool
// it uses. Everything the tests look at hangs off one renderer built in SetUp, so each test starts
// with nothing shown and the renderer closed.
class SkelanRendererTest : public EffectsTesting::EffectWorld {
 protected:
  void SetUp() override {
    EffectWorld::SetUp();
    const fs::path hero = fs::path(TOLVANE_TESTDATA) / "anim/role/hero_a";
    // Six heroes are made from one set of data. The name is replaced inside the atlas and skeleton
    // text as well as in the file names, so each hero refers to its own files and its pooled
    // objects can be counted apart.
    for (int i = 1; i <= 6; ++i) {
      const std::string name = "hero_" + std::to_string(i);
      const fs::path to = mFolder.Path() / "Role" / name;
      fs::create_directories(to);
      std::ofstream(to / (name + ".atlas.txt"))
          << SkelRenRename(SkelRenRead(hero / "hero_a.atlas.txt"), name);
      std::ofstream(to / (name + ".skel.json"))
          << SkelRenRename(SkelRenRead(hero / "hero_a.skel.json"), name);
      SkelRenWrite(to / (name + ".asset"),
                   Platform::Assets::BundleBuilder().AddTexture(name, 8, 8).Build());
      SkelRenWrite(to / (name + "_Material.asset"),
                   Platform::Assets::BundleBuilder()
                       .AddMaterial(name + "_Material", "Spine/Skeleton")
                       .Build());
    }
    fs::create_directories(mFolder.Path() / "UI/Hero");
    // The sprite and its texture have different names, so a test that reads "bg_1" back knows it
    // got the sprite and not "bg_1_tex".
    for (const char* sprite : {"bg_1", "bg_2", "bed_1", "stand_1", "tag_1", "mask_1"})
      SkelRenWrite(mFolder.Path() / "UI/Hero" / (std::string(sprite) + ".asset"),
                   Platform::Assets::BundleBuilder()
                       .AddTexture(std::string(sprite) + "_tex", 4, 4)
                       .AddSprite(sprite, std::string(sprite) + "_tex")
                       .Build());
    ResourceManager::SetLocalFolder(mFolder.Path());
    ActorResSource::Install(&mUnits);
    auto& registry = mRuntime.Registry();
    Loom::ResetForTests();
    Loom::RegisterType(registry);
    SkelanPool::RegisterTypes(registry);
    SkelanRenderer::RegisterType(registry);
    mSkelanPool = mRuntime.CreateObject("SkelanPool")->AddComponent<SkelanPool>().Get();
    mRuntime.Step(EffectsTesting::kStep);
    Loom::Initialize();
    BuildStage();
  }
  // The unit source and the notice level are static and would carry over into later tests. The
  // source must be taken out here, since it points at mUnits, which dies with the fixture.
  void TearDown() override {
    ActorResSource::Install(nullptr);
    Fun::SetNoticeLv(4);
    EffectWorld::TearDown();
  }

  // The renderer's object as the editor lays it out.
  void BuildStage() {
    const auto stage = mRuntime.CreateObject("HeroRenderer");
    const auto child = [&](const char* name) {
      const auto object = mRuntime.CreateObject(name);
      object->GetTransform().SetParent(&stage->GetTransform());
      return object;
    };
    mCamera = child("Camera")->AddComponent<Platform::Engine::Camera>().Get();
    // Starts switched off, so the tests can see opening the renderer switch it on.
    mCamera->SetEnabled(false);
    // The names must be spelled like this: the renderer takes "bad" as its bed sprite and "lineBg"
    // as its mask sprite.
    for (const char* name : {"bg", "Stand", "bad", "tag", "lineBg"})
      mSprites[name] = child(name)->AddComponent<Platform::Engine::SpriteRenderer>().Get();
    mUnitLayer = &child("UnitLayer")->GetTransform();
    // Added last, when the children are in place, because the renderer looks them up itself and
    // nothing here hands them over.
    mRenderer = stage->AddComponent<SkelanRenderer>().Get();
  }

  // Shows a hero with no background or bed. The 0.25 s are 8 frames of 1/32 s, enough for the
  // pool's answer to arrive and bind.
  void Show(int32_t templateID) {
    mRenderer->ShowUnitSkelan(templateID, "", 0, 0, "");
    Run(0.25f);  // the pool answers a frame or more later
  }
  // The component the unit animation holds now. After a failed show this can be a hero that
  // already sits in the cache at scale zero.
  ClientSkelanComp* Bound() const { return mRenderer->unitAmimation->SkelanComp(); }
  // Keeps the cache's order. A dead handle is listed as "(gone)", so a test fails on the
  // comparison rather than on a null access.
  std::vector<std::string> CachedFiles() const {
    std::vector<std::string> files;
    for (const auto& comp : mRenderer->cacheUnitList)
      files.push_back(comp ? comp->fileName : "(gone)");
    return files;
  }
  // Counts the objects the pool has handed out for a file, both bound and cached. It uses find, as
  // indexing the map would add an entry; an unknown file counts as 0.
  size_t PoolObjects(const std::string& fileName) const {
    const auto it = mSkelanPool->allUsedSkelanObj.find(fileName);
    return it != mSkelanPool->allUsedSkelanObj.end() ? it->second.size() : 0;
  }
  EffectCompHandle PlayFx(const std::string& name, SkelanRendererEffectLayerEnum layer,
                          Vector3 at) {
    // A copy, so that the shared Normal value stays as it is for other calls.
    SkelanRendererEffectParam param = SkelanRendererEffectParam::Normal;
    param.layer = layer;
    param.postion = at;
    return mRenderer->PlayEffect(name, EffectsTesting::kFxPath, param, 0, 0);
  }

  // Installed by address, so it has to outlive every lookup; TearDown removes it before the
  // members go.
  SkelRenUnits mUnits;
  SkelanPool* mSkelanPool = nullptr;
  SkelanRenderer* mRenderer = nullptr;
  Platform::Engine::Camera* mCamera = nullptr;
  std::map<std::string, Platform::Engine::SpriteRenderer*> mSprites;
  Platform::Engine::Transform* mUnitLayer = nullptr;
};

// No frame is stepped between adding the renderer and these checks, so the stage lookup and the
// texture must be complete when AddComponent returns.
TEST_F(SkelanRendererTest, CreationFindsTheStageAndMakesTheTexture) {
  EXPECT_EQ(SkelanRenderer::Instance, mRenderer);
  EXPECT_EQ(mRenderer->renderCamera.Get(), mCamera);
  EXPECT_EQ(mRenderer->bedRenderer.Get(), mSprites["bad"]);
  EXPECT_EQ(mRenderer->maskRenderer.Get(), mSprites["lineBg"]);
  EXPECT_EQ(mRenderer->skelanTrans.Get(), mUnitLayer);
  ASSERT_NE(mRenderer->renderTexture, nullptr);
  EXPECT_EQ(mRenderer->renderTexture->GetWidth(), 1080);
  EXPECT_EQ(mRenderer->renderTexture->GetHeight(), 1920);
  EXPECT_EQ(mRenderer->renderTexture->GetDepth(), 0);
  EXPECT_EQ(mCamera->GetTargetTexture(), mRenderer->renderTexture);
  EXPECT_FALSE(mRenderer->IsOpen);

  const auto image = mRuntime.CreateObject("Raw")->AddComponent<Platform::Engine::RawImage>();
  mRenderer->BindRawImage(image);
  EXPECT_EQ(image->GetTexture(), mRenderer->renderTexture);
  // Closing with true takes the texture off the bound image, even though the renderer was never
  // opened.
  mRenderer->CloseRenderer(true);
  EXPECT_EQ(image->GetTexture(), nullptr);
}

TEST_F(SkelanRendererTest, NormalLayoutPlacesCameraAndHeroAndLogs) {
  const SkelanRendererParam& n = SkelanRendererParam::Normal;
  EXPECT_EQ(n.orthographicSize, 12);
  EXPECT_TRUE(SkelRenNear(n.unitPos, {1, 1, 0}) && SkelRenNear(n.bgPos, {1, 1, 0}) &&
              SkelRenNear(n.standPos, {1, 1, 0}));
  EXPECT_TRUE(SkelRenNear(n.standScale, {1, 1, 1}) && SkelRenNear(n.tagScale, {0, 0, 0}));
  // The level is set before opening, since the log lines counted below are written while the
  // renderer opens.
  Fun::SetNoticeLv(1);
  Platform::Engine::LogCapture log;
  mRenderer->OpenRenderer(n);
  EXPECT_TRUE(mRenderer->IsOpen);
  EXPECT_TRUE(mCamera->IsEnabled());
  EXPECT_EQ(mCamera->GetOrthographicSize(), 12);
  EXPECT_TRUE(SkelRenNear(mCamera->GetTransform().GetPosition(), {0, 5, 0}));
  // The background lands on the camera's world position, {0, 5, 0}, and not at bgPos, which is {1,
  // 1, 0}. The stand is placed by its local position instead.
  EXPECT_TRUE(SkelRenNear(mSprites["bg"]->GetTransform().GetPosition(), {0, 5, 0}));
  EXPECT_TRUE(SkelRenNear(mSprites["Stand"]->GetTransform().GetLocalPosition(), {1, 1, 0}));
  const auto lines = log.Lines();
  // Counts the lines that contain the text; two hits within one line would count once.
  const auto has = [&](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(has(" >>>> Hero Render CameraPos X: 0 >>>Y: 5"), 2) << testing::PrintToString(lines);
  EXPECT_EQ(has(" >>>> Hero Render RendererX X: 0 >>>RendererY: 0"), 1);

  // The hero arrives after the layout was applied, so the renderer must remember the open
  // parameters and use them when the hero binds.
  Show(1);
  ASSERT_NE(Bound(), nullptr);
  EXPECT_TRUE(SkelRenNear(Bound()->GetTransform().GetLocalPosition(), {1, 1, 0}));
  EXPECT_TRUE(SkelRenNear(Bound()->GetTransform().GetLocalScale(), {1, 1, 1}));
  EXPECT_EQ(&Bound()->GetTransform().GetParent()->GetSceneObject(), &mUnitLayer->GetSceneObject());
  EXPECT_EQ(mRenderer->unitAmimation->SortingOrder(), 20);
  EXPECT_EQ(mRenderer->unitAmimation->SortingLayerName(), "Default");

  // Closing also unbinds the hero and hands it back to the pool at once, without waiting for a
  // frame.
  mRenderer->CloseRenderer(false);
  EXPECT_FALSE(mRenderer->IsOpen);
  EXPECT_FALSE(mCamera->IsEnabled());
  EXPECT_EQ(mRenderer->viewUnitTemplateId, 0);
  EXPECT_EQ(PoolObjects("hero_1"), 0u);
}

// Each row shows templates in turn; the last one is bound.
struct SkelRenCacheCase {
  const char* name;
  std::vector<int32_t> shown;
  std::vector<std::string> cached;        // oldest first
  std::map<std::string, size_t> objects;  // the pool's live objects per file
};

// A hero moves to the cache when another is shown, and leaves it when shown again. For 1, 2, 1:
// showing 2 caches hero_1, then showing 1 takes hero_1 out and caches hero_2. For 1 to 6: showing
// 6 would make hero_5 the fifth entry, so hero_1, the oldest, goes back to the pool and its count
// drops to 0.
TEST_F(SkelanRendererTest, HeroCacheKeepsFourEarlierHeroes) {
  const SkelRenCacheCase cases[] = {
      {"A, B, A binds A's cached object", {1, 2, 1}, {"hero_2"}, {{"hero_1", 1}, {"hero_2", 1}}},
      {"six templates leave four cached, the first handed back",
       {1, 2, 3, 4, 5, 6},
       {"hero_2", "hero_3", "hero_4", "hero_5"},
       {{"hero_1", 0}, {"hero_2", 1}, {"hero_6", 1}}},
      {"the template shown again stays bound", {3, 3}, {}, {{"hero_3", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one renderer, so heroes left from the row before would show up in this row's
    // cache and counts.
    mRenderer->Clear();
    std::vector<ClientSkelanComp*> first;
    for (const int32_t id : c.shown) {
      Show(id);
      first.push_back(Bound());
    }
    EXPECT_EQ(CachedFiles(), c.cached);
    for (const auto& [file, count] : c.objects) EXPECT_EQ(PoolObjects(file), count) << file;
    ASSERT_NE(Bound(), nullptr);
    EXPECT_EQ(Bound()->fileName, "hero_" + std::to_string(c.shown.back()));
    // Holds for the rows that end on the template they began with. Comparing pointers shows that
    // the object was reused, not replaced by a new one of the same file.
    if (c.shown.front() == c.shown.back()) {
      EXPECT_EQ(Bound(), first.front());  // the same object came back
    }
    EXPECT_TRUE(SkelRenNear(Bound()->GetTransform().GetLocalScale(), {1, 1, 1}));
    // Cached heroes stay in the scene and are hidden by scale zero, which is why binding one again
    // has to set its scale back to 1.
    for (const auto& comp : mRenderer->cacheUnitList)
      EXPECT_TRUE(SkelRenNear(comp->GetTransform().GetLocalScale(), {0, 0, 0}));
  }
}

// Heroes asked for one after another before the pool answers: only the
// newest binds; the others go back to the pool instead of staying on the
// stage unbound.
TEST_F(SkelanRendererTest, OnlyTheNewestHeroAskedForBindsTheRestGoBack) {
  mRenderer->ShowUnitSkelan(1, "", 0, 0, "");
  mRenderer->ShowUnitSkelan(2, "", 0, 0, "");
  Run(0.25f);
  ASSERT_NE(Bound(), nullptr);
  EXPECT_EQ(Bound()->fileName, "hero_2");
  EXPECT_EQ(PoolObjects("hero_1"), 0u);
  EXPECT_EQ(PoolObjects("hero_2"), 1u);
  // Clearing while a request is still open must cancel it: hero_3 arrives later and goes straight
  // back instead of binding to an emptied stage.
  mRenderer->ShowUnitSkelan(3, "", 0, 0, "");
  mRenderer->Clear();
  Run(0.25f);
  EXPECT_EQ(PoolObjects("hero_3"), 0u);
}

TEST_F(SkelanRendererTest, SameTemplateReplaysIdleAndReplaces) {
  mRenderer->OpenRenderer(SkelanRendererParam::Normal);
  Show(1);
  // The action and the position are both disturbed first, so the checks below can only pass if
  // showing the same template resets them.
  mRenderer->PlaySingleAct("Attack", true);
  Bound()->GetTransform().SetLocalPosition({7, 7, 7});
  // No frame is stepped after this call: the bound object is reused and replayed on the spot, and
  // the new background and bed are still loaded. The pool count stays at 1, so no second object
  // was asked for.
  mRenderer->ShowUnitSkelan(1, "UI/Hero/bg_1", 0, 0, "UI/Hero/bed_1");
  EXPECT_EQ(Bound()->CurrentPlayActName().str(), "Idle");
  EXPECT_TRUE(SkelRenNear(Bound()->GetTransform().GetLocalPosition(), {1, 1, 0}));
  EXPECT_EQ(mSprites["bg"]->GetSprite(), "bg_1");
  EXPECT_EQ(mSprites["bad"]->GetSprite(), "bed_1");
  EXPECT_EQ(PoolObjects("hero_1"), 1u);
}

// A hero can bind while the renderer is closed, but its track time must then stand still.
TEST_F(SkelanRendererTest, HeroAdvancesByFixedStepsOnlyWhileOpen) {
  Show(1);
  const auto entry = Bound()->Animation()->GetAnimationState()->GetCurrent(0);
  const float closed = entry->TrackTime();
  Run(0.5f);
  EXPECT_EQ(entry->TrackTime(), closed);
  mRenderer->OpenRenderer(SkelanRendererParam::Normal);
  Run(0.5f);  // 16 frames of 1/32 s; the routine steps every 0.033 s or more
  // The track time has to be a whole number of intervals. One frame of 0.03125 s is shorter than
  // 0.033 s, so a step can take two frames: 16 frames give 8 steps that way, or up to 16 at one
  // step a frame. The limits leave half a step on either side.
  const float steps = entry->TrackTime() / SkelanRenderer::intervalTime;
  EXPECT_NEAR(steps, std::round(steps), 1e-3f);
  EXPECT_GE(steps, 7.5f);
  EXPECT_LE(steps, 16.5f);
}

TEST_F(SkelanRendererTest, MissingTemplatesRaiseAfterCachingThePreviousHero) {
  // An unknown id and a unit without a file name fail with different messages, though both raise
  // the same exception type.
  const struct {
    int32_t id;
    std::string message;
  } cases[] = {{99, "Not Has UnitInfo templateId = 99"},
               {7, "unitInfo.FileName is Empty! templateId = 7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    mRenderer->Clear();
    Show(1);
    // Caught by hand because the message is checked as well as the type.
    try {
      mRenderer->ShowUnitSkelan(c.id, "UI/Hero/bg_2", 0, 0, "UI/Hero/bed_1");
      ADD_FAILURE() << "no error";
    } catch (const CommonLang::NullReferenceException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The error comes late in the call: background and bed are already swapped and the old hero is
    // cached. The unit animation still points at that hero, now at scale zero, so callers must not
    // take a failed call as having changed nothing.
    EXPECT_EQ(mSprites["bg"]->GetSprite(), "bg_2");
    EXPECT_EQ(mSprites["bad"]->GetSprite(), "bed_1");
    EXPECT_EQ(CachedFiles(), std::vector<std::string>{"hero_1"});
    EXPECT_TRUE(SkelRenNear(Bound()->GetTransform().GetLocalScale(), {0, 0, 0}));
  }
  // An empty handle raises too, rather than clearing the binding.
  EXPECT_THROW(mRenderer->SetSkeletonAnimation({}, 0, 0), CommonLang::NullReferenceException);
}

TEST_F(SkelanRendererTest, SpritesSwapReleaseAndKeepTheirPaths) {
  const std::string bg = "UI/Hero/bg_1";
  mRenderer->LoadBG(bg);
  mRenderer->LoadBG(bg);  // the path shown does nothing
  ASSERT_NE(mRenderer->assetLoader->FindObjectRes(bg), nullptr);
  // The count would be 2 if the repeated path had been loaded again.
  EXPECT_EQ(mRenderer->assetLoader->FindObjectRes(bg)->refCount, 1);
  // Changing the path gives up the old sprite's hold, so its entry leaves the loader.
  mRenderer->LoadBG("UI/Hero/bg_2");
  EXPECT_EQ(mRenderer->assetLoader->FindObjectRes(bg), nullptr);
  EXPECT_EQ(mSprites["bg"]->GetSprite(), "bg_2");
  // An empty path means no sprite: the image, the remembered path and the last loaded resource all
  // go.
  mRenderer->LoadBG("");
  EXPECT_EQ(mSprites["bg"]->GetSprite(), "");
  EXPECT_EQ(mRenderer->viewBgPath, "");
  EXPECT_EQ(mRenderer->assetLoader->LoadedObjCount(), 0);

  mRenderer->ShowStand("UI/Hero/stand_1");
  mRenderer->LoadTagBg("UI/Hero/tag_1", 33);
  EXPECT_EQ(mSprites["Stand"]->GetSprite(), "stand_1");
  EXPECT_EQ(mSprites["tag"]->GetSprite(), "tag_1");
  EXPECT_EQ(mSprites["tag"]->GetSortingOrder(), 33);
  mRenderer->ShowMaskBg("UI/Hero/mask_1", "#FF0000", 5);
  // Unlike the background, the mask does not skip a path it already shows, since colour and order
  // may have changed. The count below stays at 1, so the earlier hold is given back. The colour is
  // read without a leading # too: 00FF00 gives green 1 and red 0.
  mRenderer->ShowMaskBg("UI/Hero/mask_1", "00FF00", 6);  // reloads the path shown
  EXPECT_EQ(mSprites["lineBg"]->GetSprite(), "mask_1");
  EXPECT_EQ(mSprites["lineBg"]->GetColor().g, 1);
  EXPECT_EQ(mSprites["lineBg"]->GetColor().r, 0);
  EXPECT_EQ(mSprites["lineBg"]->GetSortingOrder(), 6);
  EXPECT_EQ(mRenderer->assetLoader->FindObjectRes("UI/Hero/mask_1")->refCount, 1);

  // Covers all five sprites, including the tinted mask, and the loader must end up with no
  // objects.
  mRenderer->Clear();
  for (const auto& [name, sprite] : mSprites) EXPECT_EQ(sprite->GetSprite(), "") << name;
  EXPECT_EQ(mRenderer->assetLoader->LoadedObjCount(), 0);
}

TEST_F(SkelanRendererTest, FinishedEffectsWaitAtScaleZeroAndComeBackWithTheirParent) {
  // A static offset added to an effect's x: 100 + 1 gives the 101 checked below. It is set back to
  // 0 straight after the call so that it does not reach later effects or tests.
  SkelanRenderer::RendererX = 100;
  const EffectCompHandle first =
      PlayFx("Fx_Anim", SkelanRendererEffectLayerEnum::LayerBG, {1, 2, 3});
  SkelanRenderer::RendererX = 0;
  ASSERT_TRUE(first);
  // This reference is used through the whole test; it stays good because a stopped effect is
  // cached and not destroyed.
  Platform::Engine::Transform& t = first->Object()->GetTransform();
  EXPECT_EQ(&t.GetParent()->GetSceneObject(), &mSprites["bg"]->GetSceneObject());
  EXPECT_TRUE(SkelRenNear(t.GetPosition(), {101, 2, 3}));
  EXPECT_EQ(mRenderer->playingEffectList.size(), 1u);

  // Stopping moves the effect from the playing list to the cache within the call and hides it by
  // scale zero.
  mRenderer->StopPlayEffect("Fx_Anim");
  EXPECT_TRUE(mRenderer->playingEffectList.empty());
  ASSERT_EQ(mRenderer->cacheEffectList.size(), 1u);
  EXPECT_TRUE(SkelRenNear(t.GetLocalScale(), {0, 0, 0}));

  // The cached object is found by effect name, whatever the layer. It was asked for on the unit
  // layer here but stays under the background, so a reused effect can sit on another layer than
  // the one requested.
  const EffectCompHandle again =
      PlayFx("Fx_Anim", SkelanRendererEffectLayerEnum::LayerUnit, {0, 0, 0});
  EXPECT_EQ(again, first);
  EXPECT_EQ(&t.GetParent()->GetSceneObject(),
            &mSprites["bg"]->GetSceneObject());  // kept its parent
  EXPECT_TRUE(SkelRenNear(t.GetLocalScale(), {1, 1, 1}));
  EXPECT_TRUE(mRenderer->cacheEffectList.empty());

  // This call places the effect by its local position under the unit layer, which is the layer
  // that Normal carries.
  SkelanRendererEffectParam local = SkelanRendererEffectParam::Normal;
  local.postion = {4, 5, 6};
  local.scale = {2, 2, 2};
  const EffectCompHandle particles =
      mRenderer->PlayEffect_Paticles("Fx_Once", EffectsTesting::kFxPath, local);
  ASSERT_TRUE(particles);
  EXPECT_EQ(&particles->Object()->GetTransform().GetParent()->GetSceneObject(),
            &mUnitLayer->GetSceneObject());
  EXPECT_TRUE(SkelRenNear(particles->Object()->GetTransform().GetLocalPosition(), {4, 5, 6}));
  // Both effects are still playing here, the reused one and the particles, hence two in the cache.
  mRenderer->StopAllPlayEffect();
  EXPECT_TRUE(mRenderer->playingEffectList.empty());
  EXPECT_EQ(mRenderer->cacheEffectList.size(), 2u);
}

TEST_F(SkelanRendererTest, EffectCacheKeepsNineAndClearHandsEverythingBack) {
  std::vector<EffectCompHandle> played;
  // Nothing is cached while these play, so the ten calls make ten separate objects even though
  // they share a name.
  for (int i = 0; i < 10; ++i)
    played.push_back(PlayFx("Fx_Anim", SkelanRendererEffectLayerEnum::LayerUnit, {}));
  // The tenth stopped effect exceeds the limit of nine, so one goes to the pool's waiting list for
  // destruction.
  mRenderer->StopAllPlayEffect();
  EXPECT_EQ(mRenderer->cacheEffectList.size(), 9u);
  EXPECT_EQ(mPool->WillDestroyCount(), 1u);
  Run(0.25f);
  EXPECT_FALSE(played.back());  // stopped newest first, so the last played was the oldest cached
  Show(1);
  PlayFx("Fx_Once", SkelanRendererEffectLayerEnum::LayerUnit, {});
  mRenderer->Clear();
  EXPECT_TRUE(mRenderer->cacheEffectList.empty() && mRenderer->playingEffectList.empty());
  // Nine cached effects and the one still playing make 10. The one pushed out earlier no longer
  // counts, as it was destroyed during the run above.
  EXPECT_EQ(mPool->WillDestroyCount(), 10u);
  EXPECT_EQ(PoolObjects("hero_1"), 0u);
  EXPECT_FALSE(mRenderer->unitAmimation->IsValid());
}

// Goes through the Lua bindings alone up to the checks, so a missing type, field or method shows
// up as a script error.
TEST_F(SkelanRendererTest, ScriptsDriveTheRenderer) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  Platform::Lua::RegisterEngineCameraLuaTypes(registry);
  RegisterSkelanRendererLuaTypes(registry);
  // The script source lookup finds nothing for any name, so the chunk below can use only the
  // registered types.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(state.State());
  // The failing show runs inside pcall, which checks that the C++ exception reaches Lua as an
  // ordinary error with its message kept. The rest of the chunk can then finish.
  state.DoString(
      "local r = SkelanRenderer.Instance\n"
      "local p = SkelanRendererParam.New(8, Vector2.New(1, 2), Vector3.New(2, 2, 2), "
      "Vector3.New(1, 1, 1),"
      " Vector3.New(3, 4, 9), Vector3.New(0, 0, 0), Vector3.New(0, 0, 0), Vector3.New(0, 0, 0), "
      "Vector3.New(0, 0, 0))\n"
      "assert(p.unitPos.z == 0 and p.standScale.x == 1)\n"
      "r:OpenRenderer(p)\n"
      "r:ShowUnitSkelan(2, 'UI/Hero/bg_1', 0, 0, '')\n"
      "local e = SkelanRendererEffectParam.New(SkelanRendererEffectLayerEnum.LayerBG, 0, "
      "Vector3.New(0, 0, 0),"
      " Vector3.New(1, 1, 1), 4, true)\n"
      "assert(SkelanRendererEffectParam.Normal.layer == SkelanRendererEffectLayerEnum.LayerUnit)\n"
      "r:PlayEffect('Fx_Loop', 'Prefabs/Effect/Fx', e, 0, 0)\n"
      "local ok, err = pcall(function() r:ShowUnitSkelan(99, 'UI/Hero/bg_1', 0, 0, '') end)\n"
      "assert(not ok and tostring(err):find('Not Has UnitInfo templateId = 99', 1, true))\n",
      "skelan renderer test");
  EXPECT_TRUE(mRenderer->IsOpen);
  EXPECT_EQ(mCamera->GetOrthographicSize(), 8);
  // The failed call has already stored its template id, although no hero of that id will ever
  // bind.
  EXPECT_EQ(mRenderer->viewUnitTemplateId, 99);
  EXPECT_EQ(mRenderer->playingEffectList.size(), 1u);
  EXPECT_EQ(mSprites["bg"]->GetSprite(), "bg_1");
  Run(0.25f);  // the hero asked for before the failed call still arrives
  ASSERT_NE(Bound(), nullptr);
  EXPECT_EQ(Bound()->fileName, "hero_2");
}

}  // namespace
