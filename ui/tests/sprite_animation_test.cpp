// The frame-sprite, texture-scroll, zoom and one-shot animator components
// on a stepped clock: frames flipped from atlases of a local resource
// folder, the offsets of a scrolled material, a scale pulse with its fade,
// and an animator state played once.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/tween.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "ui/animation/animation_components_lua_types.h"
#include "ui/animation/animation_uv.h"
#include "ui/animation/animation_zoom.h"
#include "ui/animation/once_animator_comp.h"
#include "ui/animation/ui_animation_components.h"
#include "ui/animation/ui_image_animation.h"
#include "ui/animation/ui_sprite_animation.h"
#include "ui/testing/ui_fixture_world.h"
#include "ui/tests/support/ui_script_state.h"

namespace {

using Platform::Engine::Animator;
using Platform::Engine::CanvasGroup;
using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// Atlas paths as the components take them: folder, atlas folder, file name, with no extension.
// WriteAtlas creates the matching bundle files, and AtlasUses adds the prefix and extension under
// which the shared component counts them.
constexpr const char* kSpriteAnimFrames = "UIAtlas/Frames/Frames";
constexpr const char* kSpriteAnimOther = "UIAtlas/Other/Other";

// A runtime with the animation components and a shared-atlas component
// over a local folder holding two atlases: "Frames" (f0 to f3) and
// "Other" (o0, o1).
class SpriteAnimWorld : public ::testing::Test {
 protected:
  // The atlases are written before anything can load them. The manager and the shared component
  // keep static state, so both are reset here as well as in TearDown, or one test's folder and
  // counts could reach the next.
  void SetUp() override {
    WriteAtlas("Frames", {"f0", "f1", "f2", "f3"});
    WriteAtlas("Other", {"o0", "o1"});
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    GameUsedResComp::ResetForTests();
    auto& registry = mRuntime.Registry();
    // Templates name their components by type string, so the types are registered before any test
    // calls Build.
    GameUtils::RegisterGameUtilsComponents(registry);
    RegisterLuaScriptComponents(registry);
    RegisterUiAnimationComponents(registry);
    GameUsedResComp::RegisterType(registry);
    mShared = mRuntime.CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();
    mShared->SetResourceType(Resource::ResourceType::Editor);
  }
  // Runs while mRuntime and its objects are still alive; the fixture's members are destroyed only
  // afterwards.
  void TearDown() override {
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  // Writes a bundle with one 16 by 16 texture that holds the named sprites. The order of `sprites`
  // is the order in which the tests expect the frames, so f0 has index 0.
  void WriteAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    UiTesting::WriteBundleFile(mFolder.Path() / "UIAtlas" / name / (name + ".asset"),
                               Platform::Assets::BundleBuilder().AddTexture(name, 16, 16, sprites).Build());
  }

  // Builds the object template `json` (its params as the editor's values).
  Handle<SceneObject> Build(const std::string& json) {
    return Platform::Engine::BuildObject(mRuntime, Platform::Engine::ParseObjectTemplate(json));
  }
  // A UI image with a UIImageAnimation (or a sprite renderer with a
  // UISpriteAnimation) on the atlas `atlas`, with `extra` params.
  Handle<SceneObject> Frames(const std::string& kind, const std::string& atlas,
                             const std::string& extra = "") {
    // The graphic comes first in the component list, then the animation that drives it. `extra` is
    // pasted right after the atlas name inside the params object, so it has to start with a comma,
    // as in `, "Framerate": 5`.
    const bool image = kind == "UIImageAnimation";
    return Build(std::string(R"({"name": "Anim", "ui": true, "components": [{"type": ")") +
                 (image ? "Image" : "SpriteRenderer") + R"("}, {"type": ")" + kind +
                 R"(", "params": {"atlasName": ")" + atlas + "\"" + extra + "}}]}");
  }
  // The sprite shown after each of `frames` frames of `dt`.
  std::vector<std::string> Shown(const Handle<SceneObject>& object, int32_t frames, float dt) {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < frames; ++i) {
      // Steps the whole runtime, not just `object`: every other animation alive in the world moves
      // on by the same time. The sprite is read after the step, so entry 0 is the state after one
      // frame.
      mRuntime.Step(dt);
      if (const Handle<Image> image = object->GetComponent<Image>())
        shown.push_back(image->GetSprite());
      else
        shown.push_back(object->GetComponent<SpriteRenderer>()->GetSprite());
    }
    return shown;
  }
  // Reads the use count the shared component holds for an atlas. An atlas it has no entry for
  // counts as 0, so 0 does not tell "released" from "never loaded".
  int32_t AtlasUses(const char* atlas) const {
    const auto res = mShared->FindAtlasRes(std::string("Assets/ABResource/") + atlas + ".png");
    return res != nullptr ? res->refCount : 0;
  }

  // Declared before mRuntime and so destroyed after it: the folder outlives the objects that load
  // from it.
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::Runtime mRuntime;
  // Borrowed: the component belongs to the "ResMain" object inside mRuntime.
  GameUsedResComp* mShared = nullptr;
};

TEST_F(SpriteAnimWorld, FramesFlipAtTheirRateWithTheTimeLeftOverCarried) {
  struct Case {
    const char* name;
    int32_t framerate;
    float dt;
    std::vector<std::string> shown;
  };
  // A flip needs more than a full frame time, not just an equal one. At 1 fps four steps of 0.25
  // gather exactly 1.0 and show nothing new; the fifth makes 1.25, shows f0 and leaves 0.25, so f1
  // comes four steps later, at the ninth.
  const Case cases[] = {
      // 0.0625 passes 0.05 and leaves 0.0125, so the fourth frame comes
      // after two more steps and the fifth right after it.
      {"20 fps", 20, 1.0f / 32, {"", "f0", "f0", "f1", "f2", "f2", "f3"}},
      {"a negative rate flips every frame", -5, 1.0f / 32, {"f0", "f1", "f2", "f3", "f0"}},
      // The gathered time may reach two frame times before it starts over.
      {"1 fps still flips", 1, 0.25f, {"", "", "", "", "f0", "f0", "f0", "f0", "f1"}},
      {"0 fps never flips", 0, 0.25f, {"", "", "", "", "", "", "", "", ""}},
  };
  for (const char* kind : {"UIImageAnimation", "UISpriteAnimation"}) {
    for (const Case& c : cases) {
      // A new object for each case, so the index and the gathered time start from zero. It is
      // destroyed at the end of the case, before the next one steps the runtime.
      const auto object =
          Frames(kind, kSpriteAnimFrames, ", \"Framerate\": " + std::to_string(c.framerate));
      EXPECT_EQ(Shown(object, static_cast<int32_t>(c.shown.size()), c.dt), c.shown) << kind << ": " << c.name;
      mRuntime.DestroyImmediate(object.Get());
    }
  }
}

TEST_F(SpriteAnimWorld, APassThatDoesNotLoopCallsBackOnceAndRestartsWithANewCallback) {
  const auto object = Frames("UIImageAnimation", kSpriteAnimFrames, R"(, "Framerate": -1, "isLoop": false)");
  const Handle<UIImageAnimation> anim = object->GetComponent<UIImageAnimation>();
  std::vector<std::string> calls;
  // A negative rate flips on every step, so the four frames take four steps. Two more steps on the
  // last frame show that the pass stays there and the callback does not come again.
  anim->ReStart([&] { calls.push_back("first"); });
  EXPECT_EQ(Shown(object, 6, 0.25f), (std::vector<std::string>{"f0", "f1", "f2", "f3", "f3", "f3"}));
  EXPECT_EQ(calls, std::vector<std::string>{"first"});

  // ReStart goes back to index 0 and takes the new callback in place of the old one; "first" is
  // not called a second time.
  anim->ReStart([&] { calls.push_back("second"); });
  EXPECT_EQ(Shown(object, 5, 0.25f), (std::vector<std::string>{"f0", "f1", "f2", "f3", "f3"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  // The sprite-renderer twin just stops.
  const auto sprite = Frames("UISpriteAnimation", kSpriteAnimFrames, R"(, "Framerate": -1, "isLoop": false)");
  EXPECT_EQ(Shown(sprite, 6, 0.25f), (std::vector<std::string>{"f0", "f1", "f2", "f3", "f3", "f3"}));
  sprite->GetComponent<UISpriteAnimation>()->ReStart();
  EXPECT_EQ(Shown(sprite, 1, 0.25f), std::vector<std::string>{"f0"});
}

TEST_F(SpriteAnimWorld, OnlyTheSpriteRendererTwinTakesANewRateAtOnce) {
  const auto image = Frames("UIImageAnimation", kSpriteAnimFrames, R"(, "Framerate": 1)");
  const auto sprite = Frames("UISpriteAnimation", kSpriteAnimFrames, R"(, "Framerate": 1)");
  // Both fields are changed after creation. The image animation goes by tempRate, which still
  // holds the 1 it was created with, while the sprite-renderer one reads Framerate itself.
  image->GetComponent<UIImageAnimation>()->Framerate = -1;
  sprite->GetComponent<UISpriteAnimation>()->Framerate = -1;
  EXPECT_EQ(Shown(image, 2, 0.25f), (std::vector<std::string>{"", ""}));
  // Starts at f2 because the two steps taken for `image` just above already moved this object
  // through f0 and f1. Swapping the two checks would change both expected lists.
  EXPECT_EQ(Shown(sprite, 2, 0.25f), (std::vector<std::string>{"f2", "f3"}));
  EXPECT_EQ(image->GetComponent<UIImageAnimation>()->tempRate, 1.0f);
}

TEST_F(SpriteAnimWorld, AChangeOfAtlasGoesOnFromTheSameIndex) {
  const auto object = Frames("UIImageAnimation", kSpriteAnimFrames, R"(, "Framerate": -1)");
  const Handle<UIImageAnimation> anim = object->GetComponent<UIImageAnimation>();
  EXPECT_EQ(Shown(object, 3, 0.25f), (std::vector<std::string>{"f0", "f1", "f2"}));
  ASSERT_EQ(anim->sprites.size(), 4u);

  // The three frames shown leave the index at 3, and the change keeps it. With two frames 3 wraps
  // to 1, which gives o1, and the next step wraps round to o0.
  anim->ChangeAtlas(kSpriteAnimOther);
  EXPECT_EQ(anim->curAtlasName, kSpriteAnimOther);
  EXPECT_EQ(Shown(object, 2, 0.25f), (std::vector<std::string>{"o1", "o0"}));  // index 3 of 2 frames

  // The loaded atlas again, or no path: nothing changes.
  const auto before = anim->sprites;
  anim->ChangeAtlas(kSpriteAnimOther);
  anim->ChangeAtlas("");
  EXPECT_EQ(anim->sprites, before);
  EXPECT_EQ(anim->curAtlasName, kSpriteAnimOther);

  // An atlas that cannot be loaded leaves no frames: the image stays.
  anim->ChangeAtlas("UIAtlas/Nowhere/Nowhere");
  EXPECT_TRUE(anim->sprites.empty());
  // With no frames to flip to, the image keeps the last sprite it was given, the o0 from two
  // checks above.
  EXPECT_EQ(Shown(object, 2, 0.25f), (std::vector<std::string>{"o0", "o0"}));
}

TEST_F(SpriteAnimWorld, TheOwnLoaderGivesItsAtlasesBackWithTheComponent) {
  const auto object = Frames("UIImageAnimation", kSpriteAnimFrames, R"(, "isSetSnap": true, "Framerate": -1)");
  object->GetComponent<UIImageAnimation>()->ChangeAtlas(kSpriteAnimOther);
  // Changing the atlas does not release the former one: both stay in use at 1 until the component
  // is destroyed, and then both drop to 0.
  EXPECT_EQ(AtlasUses(kSpriteAnimFrames), 1);
  EXPECT_EQ(AtlasUses(kSpriteAnimOther), 1);
  Shown(object, 3, 0.25f);
  // With isSetSnap each flip also sets the image to its native size; three steps at a negative
  // rate make three flips.
  EXPECT_EQ(object->GetComponent<Image>()->NativeSizeCount(), 3);

  mRuntime.DestroyImmediate(object.Get());
  EXPECT_EQ(AtlasUses(kSpriteAnimFrames), 0);
  EXPECT_EQ(AtlasUses(kSpriteAnimOther), 0);
}

TEST_F(SpriteAnimWorld, TextureScrollWritesTheOwnMaterialsOffsetEveryFrame) {
  const auto object = Build(R"({"name": "Water", "components": [{"type": "MeshRenderer"},
      {"type": "AnimationUV", "params": {"moveX": true, "speedX": 0.5, "speedY": 4}}]})");
  auto shared = std::make_shared<Platform::Engine::Material>(
      std::make_shared<const Platform::Engine::Shader>("Unlit/Texture"), "Water");
  // The vector holds the tiling in x and y and the offset in z and w. The scroll may change only
  // the offset, so the tiling of 2 has to survive.
  shared->SetVector(AnimationUV::kMainTextureProperty, {2, 2, 0.25f, 0.5f});
  auto& renderer = *object->GetComponent<Platform::Engine::MeshRenderer>();
  renderer.SetSharedMaterial(shared);

  for (int32_t i = 0; i < 6; ++i) mRuntime.Step(0.25f);
  const Platform::Engine::Vector4 st = renderer.GetMaterial()->GetVector(AnimationUV::kMainTextureProperty);
  // Each step adds 0.5 * 0.25 = 0.125 to z, so six steps bring 0.25 to 1.0. These values are exact
  // in binary, which lets the test compare with equality. speedY has no effect because moveY is
  // not set.
  EXPECT_EQ(st, (Platform::Engine::Vector4{2, 2, 0.25f + 6 * 0.125f, 0.5f}));  // y does not move
  // The scroll writes to the renderer's own material, so the shared one, which other renderers may
  // use, keeps its offset.
  EXPECT_EQ(shared->GetVector(AnimationUV::kMainTextureProperty).z, 0.25f);

  // Neither axis moving still writes the offset, also where none was set.
  const auto still = Build(R"({"name": "Still", "components": [{"type": "SpriteRenderer"},
      {"type": "AnimationUV"}]})");
  auto& plain = *still->GetComponent<SpriteRenderer>();
  // A material with no shader and no vector set: the result is expected to be a tiling of 1 with a
  // zero offset.
  plain.SetSharedMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "Plain"));
  mRuntime.Step(0.25f);
  EXPECT_EQ(plain.GetMaterial()->GetVector(AnimationUV::kMainTextureProperty),
            (Platform::Engine::Vector4{1, 1, 0, 0}));
}

TEST_F(SpriteAnimWorld, ZoomGrowsThenShrinksAndFadesAlongside) {
  const auto object = Build(R"({"name": "Badge", "ui": true, "components": [{"type": "Animation_Zoom",
      "params": {"autoPlay": true, "magnifyStart": 1, "magnifyEnd": 2, "magnifyTime": 0.25,
                 "shrinkEnd": 0.5, "shrinkTime": 0.25, "showAlpha": true, "canvasGroup": "Glow",
                 "alphaStart": 0.25, "alphaEnd": 1, "alphaTime": 0.5}}],
      "children": [{"name": "Glow", "ui": true, "components": [{"type": "CanvasGroup"}]}]})");
  const auto& self = object->GetTransform();
  const CanvasGroup& glow = *self.Find("Glow")->GetSceneObject().GetComponent<CanvasGroup>();
  // No step has run yet: autoPlay has already put the start scale and the start alpha in place
  // when the object is built.
  EXPECT_EQ(self.GetLocalScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(glow.GetAlpha(), 0.25f);
  std::vector<float> scales;
  for (int32_t i = 0; i < 5; ++i) {
    mRuntime.Step(0.125f);
    scales.push_back(self.GetLocalScale().x);
  }
  // Grown at 0.25 s; the shrink starts in the frame after.
  EXPECT_EQ(scales[1], 2.0f);
  EXPECT_GT(scales[2], 0.5f);
  EXPECT_EQ(scales[3], 0.5f);
  EXPECT_EQ(glow.GetAlpha(), 1.0f);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

TEST_F(SpriteAnimWorld, ZoomRestartsOverARunningShrinkAndStopsWithItsObject) {
  const auto object = mRuntime.CreateUIObject("Badge");
  const Handle<Animation_Zoom> zoom = object->AddComponent<Animation_Zoom>();
  zoom->magnifyStart = 1;
  zoom->magnifyEnd = 2;
  zoom->magnifyTime = 0.25f;
  zoom->shrinkEnd = 0.5f;
  zoom->shrinkTime = 1;
  zoom->showAlpha = true;  // no canvas group: no fade
  // Started by hand once all the fields are set, since the component was added without a template
  // to fill them first.
  zoom->DoAni();
  // Two steps finish the growth of 0.25 s; the third is inside the shrink, which at 1 s is long
  // enough to be still running when ReStart comes.
  for (int32_t i = 0; i < 3; ++i) mRuntime.Step(0.125f);
  ASSERT_EQ(Platform::Engine::Tweens::ActiveCount(), 1);  // the shrink

  zoom->ReStart();
  EXPECT_EQ(object->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  // The new growth is the second tween. ReStart does not stop the shrink, so for a while two
  // tweens work on the same scale.
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 2);  // the old shrink runs on
  EXPECT_EQ(zoom->alphaTween, nullptr);

  // Destroying the object has to end both tweens, though neither had reached its end; the count is
  // read after one more step.
  mRuntime.DestroyImmediate(object.Get());
  mRuntime.Step(0.125f);
  EXPECT_EQ(Platform::Engine::Tweens::ActiveCount(), 0);
}

TEST_F(SpriteAnimWorld, OnceAnimatorPlaysItsStartStateOncePerRequest) {
  const auto object = mRuntime.CreateObject("Chest");
  const Handle<Animator> animator = object->AddComponent<Animator>();
  // The states are added before the OnceAnimatorComp, which takes the hash of the start state,
  // here the first one added, and switches the animator off as soon as it is added.
  animator->AddState("Open", 0.5f);
  animator->AddState("Idle", 1);
  const Handle<OnceAnimatorComp> once = object->AddComponent<OnceAnimatorComp>();
  EXPECT_EQ(once->animationNameHash, Animator::StringToHash("Base Layer.Open"));
  EXPECT_FALSE(animator->IsEnabled());

  int32_t finished = 0;
  const auto run = [&](int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) mRuntime.Step(0.25f);
  };
  once->HandlerPlayFinish = [&] { ++finished; };
  once->Play();
  EXPECT_TRUE(animator->IsEnabled());
  // "Open" lasts 0.5 s, so one step of 0.25 s is half way and the second ends it. At the end the
  // handler is called, then found empty, and the animator is off again.
  run(1);
  EXPECT_EQ(finished, 0);
  run(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(animator->IsEnabled());
  EXPECT_FALSE(once->HandlerPlayFinish);

  // Played again from the start; the handler was not set again.
  animator->Play("Idle");
  once->Play();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  run(3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(animator->IsEnabled());

  // Twice the speed ends in one frame; a close forgets the handler.
  once->SetTimeScale(2);
  once->HandlerPlayFinish = [&] { finished += 10; };
  once->Play();
  run(1);
  EXPECT_EQ(finished, 11);
  once->HandlerPlayFinish = [&] { finished += 100; };
  once->Play();
  once->Close();
  EXPECT_FALSE(animator->IsEnabled());
  run(2);
  EXPECT_EQ(finished, 11);

  // Without an animator every call does nothing.
  const Handle<OnceAnimatorComp> bare = mRuntime.CreateObject("Bare")->AddComponent<OnceAnimatorComp>();
  bare->HandlerPlayFinish = [&] { ++finished; };
  bare->Play();
  bare->SetTimeScale(3);
  run(2);
  EXPECT_EQ(finished, 11);
  EXPECT_EQ(bare->animationNameHash, 0);
}

TEST_F(SpriteAnimWorld, ScriptsDriveTheImageAnimationAndTheOnceAnimator) {
  UiTestSupport::UiScriptState script;
  auto& state = script.state;
  const auto icon = Frames("UIImageAnimation", kSpriteAnimFrames, R"(, "Framerate": -1)");
  const auto chest = mRuntime.CreateObject("Chest");
  chest->AddComponent<Animator>()->AddState("Pop", 0.25f);
  chest->AddComponent<OnceAnimatorComp>();
  const auto globals = state.Globals();
  for (const auto& entry : {std::pair{"icon", icon}, std::pair{"chest", chest}}) {
    const Handle<SceneObject>& object = entry.second;
    // Puts each object into the script's globals as a handle, under the name the chunks below use.
    state.SetField(globals, entry.first, [&](lua_State* L) { Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, object); });
  }
  const auto eval = [&](const std::string& chunk) { return state.ToText(state.DoString(chunk, "anim").at(0)); };

  // atlasName keeps the path from the template although ChangeAtlas has switched the frames to the
  // other atlas; the loaded path is in curAtlasName. Framerate reads back as 5, but the running
  // rate does not follow it.
  EXPECT_EQ(eval("Anim = icon:GetComponent('UIImageAnimation')\n"
                 "Anim.Framerate = 5; Anim.isLoop = false; Anim.isSetSnap = true\n"
                 "Anim:ChangeAtlas('UIAtlas/Other/Other')\n"
                 "Anim:ReStart(function() Done = (Done or 0) + 1 end)\n"
                 "Once = chest:GetComponent('OnceAnimatorComp')\n"
                 "Once.HandlerPlayFinish = function() Fired = (Fired or 0) + 1 end\n"
                 "Once:SetTimeScale(0.5); Once:Play()\n"
                 "return Anim.atlasName .. ' ' .. Anim.Framerate .. ' ' .. tostring(Anim.isLoop)"),
            "UIAtlas/Frames/Frames 5 false");
  EXPECT_EQ(Shown(icon, 3, 0.25f), (std::vector<std::string>{"o0", "o1", "o1"}));  // rate as created
  // At half speed the 0.25 s state has played through in 0.5 s.
  EXPECT_EQ(eval("return tostring(Done) .. ' ' .. tostring(Fired)"), "1 1");
  EXPECT_EQ(eval("Once:Close(); return tostring(Once.HandlerPlayFinish)"), "nil");
  // Two flips, o0 and o1, each set the native size. The third step adds none, because the pass
  // does not loop.
  EXPECT_EQ(icon->GetComponent<Image>()->NativeSizeCount(), 2);

  // The hook type turns a script function into the native handler.
  auto fn = state.DoString("return function() Hooked = true end", "anim");
  const Handle<OnceAnimatorComp> once = chest->GetComponent<OnceAnimatorComp>();
  // Assigns the handler from native code instead of through the script field; MakeHook looks the
  // signature up by its registered type name and wraps the Lua function in it.
  once->HandlerPlayFinish =
      script.Registry().MakeHook<OnceAnimatorComp::PlayFinishHandler>("OnceAnimatorComp::PlayFinishHandler", fn.at(0));
  once->Play();
  // One step of 0.5 s is enough for the 0.25 s state even at the half speed set by the script.
  mRuntime.Step(0.5f);
  EXPECT_EQ(eval("return tostring(Hooked)"), "true");
}

}  // namespace
