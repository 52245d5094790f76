#pragma once

// The home map view with unit templates: a bound view over the roomy home,
// the fixture hero served from a folder of its own through the skeletal
// pool, and unit templates by id (7: the hero, 2 x 3 in size; any other id
// has none).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "anim/anim_components.h"
#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/tests/hmo_fixture.h"
#include "home/worker_unit_comps.h"
#include "map/unit_avatar_comp.h"
#include "platform/assets/bundle_container.h"
#include "resources/resource_manager.h"
#include "zone/data/unit_info.h"

namespace HmwTesting {

inline constexpr int32_t kHeroCid = 7;

class HmwUnitTemplates final : public ActorResSource {
 public:
  CommonLang::Ref<CommonAI::Zone::UnitInfo> LoadUnitInfo(int32_t templateID) const override {
    if (templateID != kHeroCid) return nullptr;
    auto info = std::make_shared<CommonAI::Zone::UnitInfo>();
    info->FileName = std::string("hero_a");
    info->BodyScale = 1.5f;
    info->BodySize = 2;
    info->BodyHeight = 3;
    return info;
  }
};

class HmwTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    HmoRoomyTest::SetUp();
    namespace fs = std::filesystem;
    const fs::path from = CommonLang::testing::TestDataPath("anim/role/hero_a");
    const fs::path to = folder.Path() / "Role" / "hero_a";
    fs::create_directories(to);
    for (const auto& file : fs::directory_iterator(from)) fs::copy_file(file.path(), to / file.path().filename());
    Write(to / "hero_a.asset", Platform::Assets::BundleBuilder().AddTexture("hero_a", 64, 64).Build());
    Write(to / "hero_a_Material.asset",
          Platform::Assets::BundleBuilder().AddMaterial("hero_a_Material", "Spine/Skeleton").Build());
    ResourceManager::SetLocalFolder(folder.Path());
    if (world.engine.Registry().Of<SkelanPool>() == nullptr) RegisterAnimComponents(world.engine.Registry());
    world.engine.CreateObject("ResMain")->AddComponent<SkelanPool>();
    ActorResSource::Install(&templates);
  }
  void TearDown() override {
    ActorResSource::Install(nullptr);
    HmoRoomyTest::TearDown();
  }

  // A worker of `type` standing on map cell `mapGrid`, listed in the home.
  std::shared_ptr<HomeWorkerUnit> Worker(int64_t uid, WorkerType type, int32_t mapGrid = 0,
                                         int32_t unitCid = kHeroCid) {
    auto worker = HomeTesting::PlaceWorkerOnMap(*map->GetPlayerHome(), uid, mapGrid);
    worker->UnitInfoComp()->SetWorkerType(type, 0);
    if (worker->Avatar() != nullptr) worker->Avatar()->SetUnitCid(unitCid);
    workers.push_back(worker);
    return worker;
  }
  // Frames until the skeletal loads are in.
  void Settle(int32_t frames = 20) {
    for (int32_t i = 0; i < frames; ++i) world.Step();
  }

  std::vector<std::shared_ptr<HomeWorkerUnit>> workers;

 private:
  static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  CommonLang::testing::TempDir folder;
  HmwUnitTemplates templates;
};

}  // namespace HmwTesting
