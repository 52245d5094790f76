// Zone message framing: messages encoded and decoded per second by the
// synchronized battle codec, beside a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/battle_codec.h"
#include "zone/messages/message_bases.h"
#include "zone/space/move_helper.h"
#include "zone/zone_types.h"

namespace {

using namespace CommonAI::Zone;

// A position update of the size zones send most: id, position, direction,
// speed and a state byte.
class BenchMoveEvent : public ObjectEvent {
  CL_REFLECT(BenchMoveEvent)
  void WriteExternal(IOutputStream& output) override {
    // The base class's part goes first, then position and direction, speed and state. ReadExternal
    // must take them in this same order and with the same false flag, or later fields are read
    // from the wrong bytes.
    ObjectEvent::WriteExternal(output);
    Helper::MoveHelper::WritePosAndDirection(false, x, y, d, output);
    output.PutF32(speed);
    output.PutU8(state);
  }
  void ReadExternal(IInputStream& input) override {
    ObjectEvent::ReadExternal(input);
    Helper::MoveHelper::ReadPosAndDirection(false, x, y, d, input);
    speed = input.GetF32();
    state = input.GetU8();
  }
  // The benchmark sets just object_id, so these defaults are the values that get encoded.
  float x = 12.5f, y = 40.25f, d = 1.5f, speed = 3;
  uint8_t state = 2;
};
CL_TYPE(BenchMoveEvent, "CommonAIBench.BenchMoveEvent", ObjectEvent) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x7f20);
}

void Setup() {
  // The library may call a benchmark function several times while it settles the iteration count;
  // the static's initializer still registers the types and sets the factory once per process.
  static const bool ready = [] {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    registry.AddModule("CommonAIBench").Add<BenchMoveEvent>();
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
    return true;
  }();
  (void)ready;
}

void BM_CodecEncodeDecode(benchmark::State& state) {
  // Runs before the template manager and codec are built, so both find the registry and factory
  // filled.
  Setup();
  TemplateManager templates;
  SynchronizedBattleCodec codec(templates);
  auto event = CommonLang::New<BenchMoveEvent>();
  event->object_id = 1234;
  for (auto _ : state) {
    // Both references start empty in each iteration, so allocating and releasing the byte array
    // and the decoded object is part of the measured time. One item is one encode plus one decode.
    Ref<CommonLang::ByteArray> bin;
    codec.doEncodeBin(bin, event);
    Ref<CommonLang::Object> back;
    codec.doDecodeBin(bin->Span(), back);
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodecEncodeDecode);

void BM_CopySameBytes(benchmark::State& state) {
  // 23 bytes in all; the last 4 and 1 match the speed and state the event writes. The fill value
  // has no effect on the copy's cost.
  std::vector<uint8_t> frame(4 + 2 + 12 + 4 + 1, 0x5a);
  std::vector<uint8_t> copy(frame.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), frame.data(), frame.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy as a dead
    // store.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopySameBytes);

}  // namespace

BENCHMARK_MAIN();
