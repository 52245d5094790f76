// The owner-scoped loader over a folder: keys, references per load, the
// same object while held, the asset-root prefix rule, Destroy, refused
// paths, and objects handed to the despawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/legacy_asset_loader.h"
#include "resources/legacy_resource_manager.h"
#include "resources/tests/resource_test_backend.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Resource::AssetType;
using Resource::GameObjectAsset;
using Resource::TextAsset;

// A power of two, so the float holds it exactly. One step of it is enough to reach the end of a
// frame, where waiting destructions are carried out.
constexpr float kLoaderFrame = 1.0f / 32;
// The full name of the asset: the asset root in front and no extension, although the file behind
// it is Texts/Note.txt.
constexpr const char* kNoteName = "Assets/ABResource/Texts/Note";

// Creates the parent folders first, since an ofstream does not. Binary mode keeps the bytes as
// given, which the comparison with Bytes() relies on.
void LoaderWriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class AssetLoaderTest : public ::testing::Test {
 protected:
  // The folder res stands for the asset root, so res/Texts/Note.txt is loaded as
  // Assets/ABResource/Texts/Note. Besides good files it holds one trap for each refusal the tests
  // check.
  AssetLoaderTest() {
    const auto root = mDir.Path() / "res";
    LoaderWriteFile(root / "Texts/Note.txt", "note");
    LoaderWriteFile(root / "LuaScripts/A.lua", "return 1");
    LoaderWriteFile(root / "Templates/Box.json",
                    R"({"name": "Box", "children": [{"name": "Lid"}]})");
    // Well-formed JSON that is still no valid scene description, because of its "colour" member.
    // Read as text it loads normally.
    LoaderWriteFile(root / "Templates/Bad.json", R"({"name": "Bad", "colour": 1})");
    // The path has ABResource in it, so no root is put in front, yet it does not begin with the
    // root. The file is there but cannot be found by that name.
    LoaderWriteFile(root / "Outside/ABResource/Hidden.txt", "hidden");
    // Lies one level above res, where both "../secret" and the link Texts/Link.txt would lead if
    // they were followed.
    LoaderWriteFile(mDir.Path() / "secret.txt", "secret");
    std::filesystem::create_symlink(mDir.Path() / "secret.txt", root / "Texts/Link.txt");
    mManager = std::make_shared<LegacyResourceManager>(
        std::make_unique<ResourceTestSupport::RecordingBackend>(root, mLog));
    LegacyResourceManager::Install(mManager);
  }
  // The installed manager is shared by the whole process, so it has to be taken out again or the
  // next test would start with this one.
  ~AssetLoaderTest() override { LegacyResourceManager::Install(nullptr); }

  // Takes the full name with the asset root in front. References are counted per name and type, so
  // a template has to be asked for with its own type.
  int32_t Refs(const char* name, AssetType type = AssetType::Text) const {
    return mManager->RefCount(name, type);
  }

  CommonLang::testing::TempDir mDir;
  std::shared_ptr<ResourceTestSupport::BackendLog> mLog =
      std::make_shared<ResourceTestSupport::BackendLog>();
  std::shared_ptr<LegacyResourceManager> mManager;
  Platform::Engine::Runtime mRuntime;
};

// The step of exactly one between two keys holds because no other loader is made between first and
// second.
TEST_F(AssetLoaderTest, KeysAreTheCounterInDecimalAndUniqueAcrossThreads) {
  LegacyAssetLoader first;
  LegacyAssetLoader second;
  ASSERT_FALSE(first.Key().empty());
  EXPECT_TRUE(std::all_of(first.Key().begin(), first.Key().end(),
                          [](char c) { return std::isdigit(c) != 0; }));
  EXPECT_EQ(std::stoll(second.Key()), std::stoll(first.Key()) + 1);

  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  // Sized before the threads start. Each thread appends to its own inner list, so the lists need
  // no lock and the loader's counter is what the threads share.
  std::vector<std::vector<std::string>> keys(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&keys, t] {
      for (int i = 0; i < kEach; ++i) keys[t].push_back(LegacyAssetLoader().Key());
    });
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> all;
  for (const auto& list : keys) all.insert(list.begin(), list.end());
  // A set drops duplicates, so 4 threads with 50 keys each give 200 entries just when no key was
  // handed out twice.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

// References and assets are counted apart: three loads under two spellings make 3 references on 1
// held asset, read from the folder once. The second loader raises the count to 4, and Destroy on
// the first gives back its own 3, leaving 1.
TEST_F(AssetLoaderTest, EachLoadTakesAReferenceAndHeldAssetsComeBackTheSame) {
  LegacyAssetLoader loader;
  const auto once = loader.LoadSync<TextAsset>("Texts/Note");
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->Bytes(), "note");
  EXPECT_EQ(once->Name(), kNoteName);
  const auto twice = loader.LoadSync<TextAsset>("Texts/Note");
  const auto full = loader.LoadSync<TextAsset>(kNoteName);  // one asset, two spellings
  EXPECT_EQ(twice, once);
  EXPECT_EQ(full, once);
  EXPECT_EQ(Refs(kNoteName), 3);
  EXPECT_EQ(loader.HeldCount("Texts/Note", AssetType::Text), 3);
  EXPECT_EQ(loader.HeldAssets(), 1u);
  EXPECT_EQ(mLog->loads.size(), 1u);  // read from the folder once

  LegacyAssetLoader other;
  EXPECT_EQ(other.LoadSync<TextAsset>("Texts/Note"), once);
  EXPECT_EQ(Refs(kNoteName), 4);
  loader.Destroy();
  EXPECT_EQ(Refs(kNoteName), 1);
  other.Destroy();
  EXPECT_EQ(Refs(kNoteName), 0);
}

// A missing asset is an ordinary answer, a null pointer, unlike a refused path, which throws.
// Hidden falls under the first kind: its path is well formed but outside the asset root.
TEST_F(AssetLoaderTest, MissingAssetsAreNothingAndHoldNothing) {
  LegacyAssetLoader loader;
  EXPECT_EQ(loader.LoadSync<TextAsset>("Texts/Missing"), nullptr);
  EXPECT_EQ(loader.LoadSync<GameObjectAsset>("Templates/Missing"), nullptr);
  EXPECT_EQ(loader.LoadSync<TextAsset>("Outside/ABResource/Hidden"), nullptr);
  EXPECT_EQ(loader.HeldAssets(), 0u);
}

TEST_F(AssetLoaderTest, TemplatesBuildObjectsAndAreApartFromTexts) {
  LegacyAssetLoader loader;
  const auto box = loader.LoadSync<GameObjectAsset>("Templates/Box");
  ASSERT_NE(box, nullptr);
  // The asset is just the template; the objects are built in the runtime given here, with the
  // children placed under the transform of the new object.
  const Handle<SceneObject> object = box->Instantiate(mRuntime);
  ASSERT_NE(object.Get(), nullptr);
  EXPECT_EQ(object->GetName(), "Box");
  ASSERT_EQ(object->GetTransform().ChildCount(), 1);
  EXPECT_EQ(object->GetTransform().GetChild(0)->GetSceneObject().GetName(), "Lid");

  const auto text = loader.LoadSync<TextAsset>("Templates/Box");  // the same file read as text
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->Bytes().find("Lid"), std::string::npos);
  // The type is part of an asset's identity: the same name loaded as template and as text makes
  // two entries with one reference each, not one entry with two.
  EXPECT_EQ(Refs("Assets/ABResource/Templates/Box", AssetType::GameObject), 1);
  EXPECT_EQ(Refs("Assets/ABResource/Templates/Box", AssetType::Text), 1);
}

TEST_F(AssetLoaderTest, IsExistPutsTheAssetRootInFrontUnlessThePathNamesIt) {
  struct Case {
    const char* path;
    bool exists;
  };
  const Case cases[] = {
      {"Texts/Note", true},
      {"Assets/ABResource/Texts/Note", true},
      {"LuaScripts/A", true},
      {"Templates/Box", true},
      {"Texts/Note.txt", false},  // names carry no extension
      {"Texts/Missing", false},
      {"Outside/ABResource/Hidden", false},  // in the folder, but not under the root
      {"ABResource/Texts/Note", false},
      {"Assets/ABResource/", false},
      {"Assets/Texts/Note", false},
      {"../secret", false},
      {"Texts/../Texts/Note", false},
      {"/etc/passwd", false},
      {"Texts\\Note", false},
      {"Texts/Link", false},  // a link out of the folder
      {"", false},
  };
  LegacyAssetLoader loader;
  // IsExist answers false for paths such as "../secret" or "Texts/Link", for which LoadSync
  // throws. A caller can therefore ask about any of these spellings without catching.
  for (const Case& c : cases) EXPECT_EQ(loader.IsExist(c.path), c.exists) << c.path;
  EXPECT_EQ(LegacyAssetLoader::AssetName("Texts/Note"), kNoteName);
  // With ABResources inside it, the path counts as naming the root already and is left unchanged,
  // even though it does not begin with Assets/ABResource.
  EXPECT_EQ(LegacyAssetLoader::AssetName("My/ABResources/X"), "My/ABResources/X");
}

// The spelling is judged and not just the target: "Texts/../Texts/Note" and "Texts//Note" would
// end at an existing file and are refused all the same.
TEST_F(AssetLoaderTest, ConfinedPathsAreRefused) {
  LegacyAssetLoader loader;
  for (const char* path :
       {"../secret", "Texts/../Texts/Note", "/etc/passwd", "C:/x", "Texts\\Note", "Texts//Note",
        "Texts/./Note", "Texts/Link", "Assets/ABResource/../secret"}) {
    EXPECT_THROW(loader.LoadSync<TextAsset>(path), CommonLang::PathRefusedException) << path;
  }
  EXPECT_EQ(loader.HeldAssets(), 0u);
}

// The template is parsed during the load, so the error comes from LoadSync and not from a later
// Instantiate. Neither the loader nor the manager may keep a reference for the failed load.
TEST_F(AssetLoaderTest, AMalformedTemplateThrowsAndHoldsNothing) {
  LegacyAssetLoader loader;
  EXPECT_THROW(loader.LoadSync<GameObjectAsset>("Templates/Bad"),
               Platform::Engine::SceneDescriptionException);
  EXPECT_EQ(loader.HeldAssets(), 0u);
  EXPECT_EQ(Refs("Assets/ABResource/Templates/Bad", AssetType::GameObject), 0);
  // The failure as a template is not remembered for the text of the same name, which is a separate
  // asset.
  const auto text = loader.LoadSync<TextAsset>("Templates/Bad");  // still readable as text
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(loader.HeldAssets(), 1u);
}

// Three assets give 3 reads. Destroy brings their references to 0 and they are unloaded, so
// loading Note again is the 4th read.
TEST_F(AssetLoaderTest, DestroyReleasesEverythingAndLeavesTheLoaderUsable) {
  LegacyAssetLoader loader;
  ASSERT_NE(loader.LoadSync<TextAsset>("Texts/Note"), nullptr);
  ASSERT_NE(loader.LoadSync<TextAsset>("LuaScripts/A"), nullptr);
  ASSERT_NE(loader.LoadSync<GameObjectAsset>("Templates/Box"), nullptr);
  loader.Destroy();
  EXPECT_EQ(loader.HeldAssets(), 0u);
  EXPECT_EQ(Refs(kNoteName), 0);
  EXPECT_EQ(Refs("Assets/ABResource/LuaScripts/A"), 0);
  EXPECT_EQ(Refs("Assets/ABResource/Templates/Box", AssetType::GameObject), 0);
  loader.Destroy();  // nothing the second time

  const auto again = loader.LoadSync<TextAsset>("Texts/Note");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Refs(kNoteName), 1);
  EXPECT_EQ(mLog->loads.size(), 4u);  // unloaded, so read again
  EXPECT_TRUE(loader.IsExist("Texts/Note"));
}

// Two loads of one asset, so the destructor has to give back both references; releasing once per
// asset would leave 1.
TEST_F(AssetLoaderTest, EndOfTheLoaderReleasesItsReferences) {
  {
    LegacyAssetLoader loader;
    ASSERT_NE(loader.LoadSync<TextAsset>("Texts/Note"), nullptr);
    ASSERT_NE(loader.LoadSync<TextAsset>("Texts/Note"), nullptr);
  }
  EXPECT_EQ(Refs(kNoteName), 0);
}

TEST_F(AssetLoaderTest, DestroyGameObjectDespawnsLiveObjectsAsDestroy) {
  LegacyAssetLoader loader;
  const Handle<SceneObject> live = mRuntime.CreateObject("Live");
  // Asked for as Inactive, but the backend is offered the object as Destroy: the loader does not
  // pass the caller's type on.
  loader.DestroyGameObject(live, DespawnType::Inactive);
  ASSERT_EQ(mLog->takeBacks, std::vector<std::string>{"Live"});
  EXPECT_EQ(mLog->takeTypes, std::vector<DespawnType>{DespawnType::Destroy});
  EXPECT_NE(live.Get(), nullptr);  // destroyed at the end of the frame
  mRuntime.Step(kLoaderFrame);
  EXPECT_EQ(live.Get(), nullptr);

  const Handle<SceneObject> gone = mRuntime.CreateObject("Gone");
  // Leaves a handle whose object is already gone. Neither it nor the empty handle below reaches
  // the backend, so the count of offers stays at 1.
  mRuntime.DestroyImmediate(gone.Get());
  loader.DestroyGameObject(gone, DespawnType::Invisible);
  loader.DestroyGameObject(Handle<SceneObject>(), DespawnType::Destroy);
  EXPECT_EQ(mLog->takeBacks.size(), 1u);
}

TEST_F(AssetLoaderTest, DespawnLeavesObjectsTheBackendTakesBack) {
  // The backend now claims the objects it is offered. The manager then must not destroy them,
  // which is why the object outlives the step below.
  mLog->take = true;
  const Handle<SceneObject> pooled = mRuntime.CreateObject("Pooled");
  LegacyResourceManager::Despawn(pooled, DespawnType::Invisible);
  mRuntime.Step(kLoaderFrame);
  EXPECT_NE(pooled.Get(), nullptr);
  // Despawn itself passes the type through unchanged, in contrast to DestroyGameObject of the
  // loader.
  EXPECT_EQ(mLog->takeTypes, std::vector<DespawnType>{DespawnType::Invisible});

  LegacyResourceManager::Install(nullptr);  // no manager: destroyed
  LegacyResourceManager::Despawn(pooled, DespawnType::Invisible);
  mRuntime.Step(kLoaderFrame);
  EXPECT_EQ(pooled.Get(), nullptr);
  EXPECT_EQ(mLog->takeBacks.size(), 1u);
}

// Pins the numbers, so that reordering the enumerators or inserting one in front is noticed here.
TEST_F(AssetLoaderTest, DespawnTypesKeepTheirValues) {
  EXPECT_EQ(static_cast<int>(DespawnType::Destroy), 0);
  EXPECT_EQ(static_cast<int>(DespawnType::Inactive), 1);
  EXPECT_EQ(static_cast<int>(DespawnType::Invisible), 2);
}

// Loading and asking need the manager and throw without it. Cleaning up must still work: Destroy
// has nothing to give back, and the object is destroyed by the runtime at the end of the frame.
TEST_F(AssetLoaderTest, WithoutAManagerLoadingIsRefusedAndObjectsStillGo) {
  LegacyResourceManager::Install(nullptr);
  LegacyAssetLoader loader;
  EXPECT_THROW(loader.LoadSync<TextAsset>("Texts/Note"), CommonLang::InvalidOperationException);
  EXPECT_THROW(loader.IsExist("Texts/Note"), CommonLang::InvalidOperationException);
  loader.Destroy();
  const Handle<SceneObject> object = mRuntime.CreateObject("Object");
  loader.DestroyGameObject(object, DespawnType::Destroy);
  mRuntime.Step(kLoaderFrame);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_THROW(LegacyResourceManager(nullptr), CommonLang::ArgumentNullException);
}

TEST_F(AssetLoaderTest, ALoaderOutlivingItsManagerForgetsWhatItHeld) {
  LegacyAssetLoader loader;
  const auto note = loader.LoadSync<TextAsset>("Texts/Note");
  ASSERT_NE(note, nullptr);
  // The installed pointer and the fixture's own are both dropped, so Destroy below runs without
  // the manager it took its references from and just has to empty its own list.
  LegacyResourceManager::Install(nullptr);
  mManager.reset();
  loader.Destroy();
  EXPECT_EQ(loader.HeldAssets(), 0u);
  EXPECT_EQ(note->Bytes(), "note");  // what a caller keeps stays valid
  EXPECT_THROW(loader.LoadSync<TextAsset>("Texts/Note"), CommonLang::InvalidOperationException);
}

}  // namespace
