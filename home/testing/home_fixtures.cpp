/*
 * Builds homes for tests, either from the stored Homeland map file or from an ASCII grid. Both
 * routes end in a MapBasicData that HomeFixtureInit gives to a RecordingHome before it starts the
 * map. The worker helpers then place units on such a home, and DrawTwin repeats its random draws
 * on a copy. HomeTestWorld resets process-wide state before it sets up its own objects in the
 * engine.
 */
#include "home/testing/home_fixtures.h"

#include "game_utils/app_quit_state.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "frame/coroutine_mgr.h"
#include "game_utils/loom.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/worker_unit_location_comp.h"
#include "map/map_event_dispatch.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"
#include "platform/engine/component.h"
#include "tolvane_paths.h"

namespace HomeTesting {

namespace {

class HomeFixtureHost : public Platform::Engine::Behaviour {};

// Packs one map cell into the word the three layers read: '3' gives 0 | 3 << 1 | 1 << 8 = 262, '~'
// gives 1 | 2 << 8 = 513. 'F' and 's' pack like '~' and 'b'; MakeAsciiData tells them apart by its
// events. An unlisted character, '0' included, becomes plain land.
int32_t HomeFixtureWord(char c) {
  // BlockLayer bit 0, DeblockLayer bits 1-4, AreaLayer bits 8-15.
  const auto word = [](int32_t block, int32_t area, int32_t kind) { return block | (area << 1) | (kind << 8); };
  switch (c) {
    case '#': return word(1, 0, 1);
    case '~':
    case 'F': return word(1, 0, 2);
    case 'b':
    case 's': return word(0, 0, 3);
    default: break;
  }
  if (c >= '1' && c <= '9') return word(0, c - '0', 1);
  return word(0, 0, 1);
}

std::unique_ptr<RecordingHome> HomeFixtureInit(std::shared_ptr<MapBasicData> data) {
  auto home = std::make_unique<RecordingHome>();
  home->SetMapBasicData(std::move(data));
  home->InitMap();
  home->InitMapComp();
  return home;
}

}  // namespace

RecordingHome::RecordingHome() {
  // The callback keeps this home's address, so the home must not move; HomeFixtureInit holds it by
  // unique_ptr.
  SetMapEventDispatch([this](const std::shared_ptr<BaseMapEvent>& e) { events.push_back(e); });
}

std::shared_ptr<MapBasicData> LoadHome24Data() {
  const std::string path = std::string(TOLVANE_TESTDATA) + "/home/res/GameMap/Homeland.bytes";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return MapBasicData::LoadSync(LoadMapFile::SplitBlocks(bytes).basic, "Homeland");
}

std::unique_ptr<RecordingHome> MakeHome24() { return HomeFixtureInit(LoadHome24Data()); }

// Needs at least one row, and no row shorter than the first, whose length sets the width; further
// characters in a longer row are ignored. Cells number row by row: with width 5, row 2 column 3 is
// cell 13.
std::shared_ptr<MapBasicData> MakeAsciiData(const Rows& rows) {
  const auto height = static_cast<int32_t>(rows.size());
  const auto width = static_cast<int32_t>(rows.front().size());
  MapTesting::BasicBlockBuilder builder(width, height);
  builder.Layer("BlockLayer", 0, 1).Layer("DeblockLayer", 1, 15).Layer("AreaLayer", 8, 255);
  std::vector<int32_t> fishing, shores;
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) {
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      builder.Word(c + r * width, HomeFixtureWord(ch));
      if (ch == 'F') fishing.push_back(c + r * width);
      if (ch == 's') shores.push_back(c + r * width);
    }
  builder.Event(1, fishing).Event(2, shores);
  return MapBasicData::LoadSync(builder.Build(), "Homeland");
}

std::unique_ptr<RecordingHome> MakeAsciiHome(const Rows& rows) { return HomeFixtureInit(MakeAsciiData(rows)); }

std::shared_ptr<HomeWorkerUnit> PlaceWorkerOnLogic(PlayerHome& home, int64_t id, int32_t logicGrid) {
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(id, home);
  unit->WorkerLocation()->SetLocation(logicGrid);
  home.Worker()->AppendHomeWorkerUnit(unit);
  return unit;
}

std::shared_ptr<HomeWorkerUnit> PlaceWorkerOnMap(PlayerHome& home, int64_t id, int32_t mapGrid) {
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(id, home);
  unit->WorkerLocation()->SetMapLocation(mapGrid);
  home.Worker()->AppendHomeWorkerUnit(unit);
  return unit;
}

DrawTwin::DrawTwin(const BaseMap& like) { mTwin.CopyRandom(like); }

// Moves only the twin's random state on, so calls must follow the original's draws in order and
// with the same counts.
int32_t DrawTwin::Next(int32_t count) { return mTwin.RandomRange(0, count); }

HomeTestWorld::HomeTestWorld() {
  Loom::ResetForTests();
  HomeMapBlockComp::ResetStaticsForTests();
  // Both component types are registered before the host object adds them.
  engine.Registry().Register<HomeFixtureHost, Platform::Engine::Behaviour>("HomeFixtureHost", "HomeFixtureHost");
  CoroutineMgr::RegisterType(engine.Registry());
  auto host = engine.CreateObject("HomeHost");
  host->AddComponent<HomeFixtureHost>();
  routines = host->AddComponent<CoroutineMgr>().Get();
  Loom::Current();
}

HomeTestWorld::QuitMarkReset::~QuitMarkReset() { GameUtils::AppQuitState::Flag = false; }

HomeTestWorld::~HomeTestWorld() {
  HomeMapBlockComp::ResetStaticsForTests();
}

// kFrame is 1/32 s, so Step(32) advances exactly one second; zero or less does nothing.
void HomeTestWorld::Step(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) engine.Step(kFrame);
}

}  // namespace HomeTesting
