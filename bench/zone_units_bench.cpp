// Zone units at work, on the bundled duel data (testdata/zone/duel):
//
// BM_DuelBattle: 20 knights against 20 rangers as duellists, stepped in
//   33 ms frames until one side has fallen. An iteration is one battle;
//   frames_per_s is zone frames per second of run time, x_real_time the
//   zone time simulated per second of run time.
// BM_HitPipeline: one melee hit after the other through doHitAttack with
//   the default rules, on a unit that carries two unit triggers (the
//   ranger's own, and one more that rolls on every hit); a zone frame
//   every 256 hits (timed too) hands over the events. Items are hits.
// BM_BuffPass: one unit carrying 20 buffs, each with four key frames and a
//   periodic hit, stepped in 33 ms frames (the buffs are given again,
//   outside the timing, when they run out). An iteration is one unit-tick.
//
// Building a battle or a unit is not timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/zone_duel_command.h"
#include "app/cli/zone_duel_units.h"
#include "app/cli/zone_run_units.h"
#include "base/binding/type_registry.h"
#include "base/lang/console.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/unit_data.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/units/instance_unit.h"
#include "zone/zone_types.h"
#include "tolvane_paths.h"

namespace {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZone;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

constexpr int32_t kIntervalMS = 33;
constexpr int32_t kFrameLimit = 20000;
constexpr int32_t kKnight = 1101;
constexpr int32_t kRanger = 1102;
constexpr int32_t kRollingTrigger = 5199;
constexpr int64_t kEndlessHP = int64_t{1} << 50;

// Keeps the loader's log lines out of the benchmark's table.
class QuietConsole : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

class DropListener : public Instance::InstanceZoneListener {
 public:
  void onEventHandler(const Ref<Event>&) override { ++events; }
  int64_t events = 0;
};

// The duel root, loaded once, with one more trigger for the hit pipeline.
tolvane::XmlRootScene& Duel() {
  static tolvane::XmlRootScene loaded = [] {
    CommonLang::Console::SetSink(std::make_shared<QuietConsole>());
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
    // The scenes below are read again for each battle, in the XML form.
    ZoneEditor::EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
    auto root = tolvane::LoadDuelRoot(std::string(TOLVANE_TESTDATA) + "/zone/duel", 1);
    auto rolling = New<UnitTriggerTemplate>();
    rolling->ID = kRollingTrigger;
    rolling->Name = "bench roll";
    rolling->CoolDownTimeMS = 1000;
    auto roll = New<OnDamageTrigger>();
    roll->Percent = 100;
    rolling->Triggers->Add(roll);
    rolling->DoEffect = New<LaunchEffect>();
    rolling->DoEffect->Name = "bench_fx";
    root.loader->Templates().addUnitTrigger(rolling);
    return root;
  }();
  return loaded;
}

TemplateManager& Catalogue() {
  return Duel().loader->Templates();
}

// A fresh copy of the duel scene (its terrain) without units.
Ref<ZoneEditor::SceneData> EmptyField() {
  auto data = Duel().loader->LoadScene(1, false, false, true);
  data->Units->Clear();
  return data;
}

// `perSide` knights on the left, as many rangers on the right, in columns
// of ten one apart.
Ref<ZoneEditor::SceneData> Battlefield(int32_t perSide) {
  auto data = EmptyField();
  data->MaxUnit = 2 * perSide + 2;
  for (int32_t i = 0; i < 2 * perSide; ++i) {
    const int32_t side = i % 2;
    const int32_t n = i / 2;
    auto u = New<ZoneEditor::UnitData>();
    u->Name = (side == 0 ? "k" : "r") + std::to_string(n);
    u->UnitTemplateID = side == 0 ? kKnight : kRanger;
    u->Force = static_cast<uint8_t>(side);
    const float column = static_cast<float>(n / 10) * 1.5f;
    u->X = side == 0 ? 3.0f + column : 21.0f - column;
    u->Y = 1.5f + static_cast<float>(n % 10);
    u->Direction = side == 0 ? 0.0f : 3.14f;
    data->Units->Add(u);
  }
  return data;
}

// Units with no mind of their own.
class PlainUnit : public InstanceUnit {
 public:
  PlainUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
            uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

class PlainScene : public ZoneEditor::EditorScene {
 public:
  PlainScene(DropListener* listener, const Ref<ZoneEditor::SceneData>& data)
      : EditorScene(&Catalogue(), listener, data, 9, 7) {}
  Ref<InstanceUnit> CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                               int32_t level) override {
    return InstanceUnit::Create<PlainUnit>(*this, info, name, force, level);
  }
};

Ref<PlainScene> MakePlainScene(DropListener* listener) {
  auto data = EmptyField();
  auto scene = New<PlainScene>(listener, data);
  scene->SetupTerrain(*data);
  return scene;
}

void BM_DuelBattle(benchmark::State& state) {
  int64_t frames = 0;
  int64_t unfinished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    DropListener listener;
    auto scene = tolvane::MakeDuelScene(Catalogue(), &listener, Battlefield(20), 7);
    tolvane::PlaceSceneObjects(*scene);
    state.ResumeTiming();
    int32_t side = -1;
    int32_t f = 0;
    while (f < kFrameLimit) {
      scene->Update(kIntervalMS);
      ++f;
      if (tolvane::SidesStanding(*scene, side) < 2) break;
    }
    state.PauseTiming();
    frames += f;
    if (f == kFrameLimit) ++unfinished;
    scene->Dispose();
    scene.reset();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(n * kIntervalMS / 1000.0, benchmark::Counter::kIsRate);
  state.counters["frames_per_battle"] =
      benchmark::Counter(n / static_cast<double>(state.iterations()));
  state.counters["unfinished"] = benchmark::Counter(static_cast<double>(unfinished));
}
BENCHMARK(BM_DuelBattle)->Unit(benchmark::kMillisecond);

void BM_HitPipeline(benchmark::State& state) {
  DropListener listener;
  auto scene = MakePlainScene(&listener);
  InstanceUnit* attacker = scene->AddUnit(Catalogue().getUnit(kKnight), "attacker", 0, 1, 6, 6, 0);
  InstanceUnit* target = scene->AddUnit(Catalogue().getUnit(kRanger), "target", 1, 1, 7, 6, 3.14f);
  target->SetMaxHP(kEndlessHP, true);
  target->addTrigger(kRollingTrigger);
  scene->Update(kIntervalMS);  // the first tick activates both (and the ranger's own trigger)
  if (!target->containsTrigger(5101) || !target->containsTrigger(kRollingTrigger)) {
    state.SkipWithError("the target does not carry both unit triggers");
    scene->Dispose();
    return;
  }
  const Ref<SkillTemplate> strike = attacker->DefaultSkill();
  const Ref<AttackProp> attack = (*(*strike->ActionQueue)[0]->KeyFrames)[0]->Attack;
  int64_t hits = 0;
  for (auto _ : state) {
    const Ref<Formula::AttackSource> source = Formula::AttackSource::Get(strike, attack);
    if (target->doHitAttack(*attacker, *source)) Formula::AttackSource::Put(source);
    if ((++hits & 255) == 0) scene->Update(kIntervalMS);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["events_per_hit"] = benchmark::Counter(static_cast<double>(listener.events) /
                                                        static_cast<double>(state.iterations()));
  scene->Dispose();
}
BENCHMARK(BM_HitPipeline);

// 20 buffs of 3 s, each with key frames at 0.5, 1, 1.5 and 2 s and a hit
// every 200 to 390 ms, every hit taking 1 hit point.
std::vector<Ref<BuffTemplate>> TwentyBuffs() {
  std::vector<Ref<BuffTemplate>> buffs;
  const auto frame = [](int32_t ms) {
    auto kf = New<BuffTemplate::KeyFrame>();
    kf->FrameMS = ms;
    kf->Attack = New<AttackProp>();
    kf->Attack->Attack = 1;
    return kf;
  };
  for (int32_t i = 0; i < 20; ++i) {
    auto b = New<BuffTemplate>();
    b->ID = 4300 + i;
    b->Name = "bench buff " + std::to_string(i);
    b->LifeTimeMS = 3000;
    b->HitIntervalMS = 200 + 10 * i;
    b->HitKeyFrame = frame(0);
    for (int32_t ms = 500; ms <= 2000; ms += 500) b->KeyFrames->Add(frame(ms));
    buffs.push_back(b);
  }
  return buffs;
}

void BM_BuffPass(benchmark::State& state) {
  DropListener listener;
  auto scene = MakePlainScene(&listener);
  InstanceUnit* unit = scene->AddUnit(Catalogue().getUnit(kKnight), "bearer", 0, 1, 6, 6, 0);
  unit->SetMaxHP(kEndlessHP, true);
  scene->Update(kIntervalMS);
  const auto buffs = TwentyBuffs();
  const auto give = [&] {
    for (const auto& b : buffs) unit->addBuff(b, nullptr, nullptr, false, 0);
  };
  give();
  for (auto _ : state) {
    scene->Update(kIntervalMS);
    if (!unit->has_buff(buffs.front()->ID)) {
      state.PauseTiming();
      give();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["events_per_tick"] = benchmark::Counter(static_cast<double>(listener.events) /
                                                         static_cast<double>(state.iterations()));
  scene->Dispose();
}
BENCHMARK(BM_BuffPass);

}  // namespace

BENCHMARK_MAIN();
