// The map object's skeletal animations, grouped by file: loaded into their
// group, switched to the background and back, advanced only while shown,
// and given back to the pool.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "map_view/tests/obj_fixture.h"
#include "platform/assets/bundle_container.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/resource_manager.h"

namespace ObjTesting {
namespace {

namespace fs = std::filesystem;

// Builds a small resource folder on disk and loads skeletal animations from it through the map
// object. SetUp copies the hero's test data, adds a texture bundle and a material bundle written
// by this helper, and only then points the resource manager at the folder and creates the pool.
// Append hides the asynchronous load by stepping the world until the callback has run. The tests
// then follow the group that the map object keeps for a file name.
void ObjSkelWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The fixture hero served from a folder of its own, with a pool.
class ObjSkelanGroupTest : public ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    const fs::path from = CommonLang::testing::TestDataPath("anim/role/hero_a");
    const fs::path to = folder.Path() / "Role" / "hero_a";
    // The folder has to exist before the loop below, since copy_file doesn't create missing parent
    // folders.
    fs::create_directories(to);
    for (const auto& file : fs::directory_iterator(from))
      fs::copy_file(file.path(), to / file.path().filename());
    ObjSkelWrite(to / "hero_a.asset",
                 Platform::Assets::BundleBuilder().AddTexture("hero_a", 64, 64).Build());
    ObjSkelWrite(
        to / "hero_a_Material.asset",
        Platform::Assets::BundleBuilder().AddMaterial("hero_a_Material", "Spine/Skeleton").Build());
    ResourceManager::SetLocalFolder(folder.Path());
    world.Runtime().CreateObject("ResMain")->AddComponent<SkelanPool>();
    mapObject->Show([] {});
    world.Step();
  }
  // Loads one animation of `file` into the map's items; none when it never came.
  MapObject::ObjectHandle Append(const std::string& file) {
    MapObject::ObjectHandle got;
    bool called = false;
    mapObject->AppendAnimation(
        file, Platform::Engine::HandleOf(mapObject->SortingLayer()->MapItemTransform()),
        [&](MapObject::ObjectHandle object) {
          called = true;
          got = object;
        });
    // Stops at the first frame after the callback, or after 20 frames. In the second case the
    // handle is still empty, which is why the test asserts on it before use.
    for (int i = 0; i < 20 && !called; ++i) world.Step();
    return got;
  }
  static bool Rendering(const MapObject::ObjectHandle& object) {
    return object->GetComponent<ClientSkelanComp>()->RenderEnable();
  }

  // A member rather than a local of SetUp, because the resource manager is given only its path and
  // the files are read later, when a test calls Append.
  CommonLang::testing::TempDir folder;
};

TEST_F(ObjSkelanGroupTest, AnimationsOfOneFileShareAGroupThatShowsAndHidesTogether) {
  const auto first = Append("hero_a");
  const auto second = Append("hero_a");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // The group is looked up once and read again after both animations are destroyed, so it has to
  // outlive its last member: its list goes from 2 to 1 to 0 while the group itself stays.
  UnitSkelanAnimation* group = mapObject->SkelanGroup("hero_a");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->allUnitAnimations.size(), 2u);
  EXPECT_EQ(first->GetLayer(),
            mapObject->SortingLayer()->MapItemTransform()->GetSceneObject().GetLayer());
  EXPECT_FLOAT_EQ(first->GetComponent<ClientSkelanComp>()->Animation()->TimeScale(),
                  MapObject::kSkelanTimeScale);

  // Going to the background turns rendering off for each member of the group but keeps them in it,
  // so the foreground call can turn the same objects on again.
  mapObject->BackGroundUpdateAnimation();
  EXPECT_FALSE(Rendering(first));
  EXPECT_FALSE(Rendering(second));
  mapObject->ForeGroundUpdateAnimation();
  EXPECT_TRUE(Rendering(first));
  EXPECT_TRUE(Rendering(second));

  // Both ways of destroying take the animation out of the list at once; the sizes are checked
  // without a world step in between.
  mapObject->DestroyAnimation(first);
  EXPECT_EQ(group->allUnitAnimations.size(), 1u);
  mapObject->DestroyAnimationImm(second);
  EXPECT_TRUE(group->allUnitAnimations.empty());
}

TEST_F(ObjSkelanGroupTest, AFileThatCannotBeMadeCallsNothing) {
  bool called = false;
  mapObject->AppendAnimation("no_such_hero", {},
                             [&called](MapObject::ObjectHandle) { called = true; });
  // Gives a late callback five frames to arrive, as the check for no call would mean little right
  // after the request.
  world.Step(5);
  EXPECT_FALSE(called);
  // The failed load must not leave an empty group behind under its name.
  EXPECT_EQ(mapObject->SkelanGroup("no_such_hero"), nullptr);
}

}  // namespace
}  // namespace ObjTesting
