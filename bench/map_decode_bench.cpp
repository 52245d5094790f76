// Decoding a generated 256 x 256 map asset (basic block with four layers,
// events and area grids; view block with eight layers at about 30 %
// density and 200 atlas entries) against a bare pass that reads every
// 32-bit integer of the same bytes (`x_bare` = decode / bare; target <= 4).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/testing/map_asset_builder.h"
#include "map_data/testing/view_block_builder.h"

namespace {

// Cells a side, so a layer has 65,536 cells. The asset is built once before the timing and decoded
// whole in each iteration.
constexpr int32_t kMapBenchSize = 256;

// A fixed-seed generator, so every run decodes the same map.
struct MapBenchRandom {
  uint64_t s = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // The unsigned product wraps, and the shift leaves 31 bits, so a result is never negative when
    // cast to int32_t.
    return static_cast<uint32_t>(s >> 33);
  }
};

std::vector<uint8_t> MapBenchAsset() {
  // One generator feeds the words, the events and the view cells in turn, so an added or removed
  // draw changes everything drawn after it.
  MapBenchRandom random;
  const int32_t n = kMapBenchSize;
  MapTesting::BasicBlockBuilder basic(n, n);
  basic.Tiles(1000, 500).Staggered(true);
  basic.Layer("BlockLayer", 0, 1).Layer("AreaLayer", 8, 255).Layer("ZoneLayer", 16, 255).Layer("BuildingLayer", 24, 7);
  std::vector<int32_t> words(static_cast<size_t>(n) * n);
  for (int32_t& w : words) w = static_cast<int32_t>(random.Next());
  basic.Words(std::move(words));
  for (int32_t type = 1; type <= 4; ++type) {
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < 64; ++i) cells.push_back(static_cast<int32_t>(random.Next() % (n * n)));
    basic.Event(type, std::move(cells));
  }
  MapTesting::ViewBlockBuilder view(n, n);
  const int32_t layers[] = {0, 1, 2, 3, 5, 4, 6, 8};
  for (const int32_t layer : layers)
    for (int32_t cell = 0; cell < n * n; ++cell)
      if (random.Next() % 10 < 3) view.Cell(layer, cell, 1 + random.Next() % 2000);
  // The entries' numbers run 1, 11, 21 and so on up to 1991, inside the range drawn for the cells.
  for (int32_t i = 0; i < 200; ++i)
    view.Entry(MapTesting::MakeAtlasValue("entry_" + std::to_string(i), "Bench_Atlas", 1 + i * 10, 10));
  const std::vector<uint8_t> none;
  return MapTesting::MapAssetBytes(basic.Build(), none, view.Build());
}

void BM_MapDecode(benchmark::State& state) {
  const std::vector<uint8_t> asset = MapBenchAsset();
  double decode = 0, bare = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const LoadMapFile::Blocks blocks = LoadMapFile::SplitBlocks(asset);
    auto basic = MapBasicData::LoadSync(blocks.basic, "");
    auto view = MapViewData::LoadSync(blocks.view);
    benchmark::DoNotOptimize(basic.get());
    benchmark::DoNotOptimize(view.get());
    // Freeing both results inside the timed span makes their destruction part of the decode cost.
    basic.reset();
    view.reset();
    const auto t1 = std::chrono::steady_clock::now();
    uint32_t sum = 0;
    // One to three bytes left at the end are not read. The memcpy keeps each read valid whatever
    // the alignment.
    for (size_t i = 0; i + 4 <= asset.size(); i += 4) {
      uint32_t v;
      std::memcpy(&v, asset.data() + i, 4);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
    const auto t2 = std::chrono::steady_clock::now();
    decode += std::chrono::duration<double>(t1 - t0).count();
    bare += std::chrono::duration<double>(t2 - t1).count();
  }
  // A ratio of totals, so long iterations weigh more than in a mean of ratios.
  state.counters["x_bare"] = bare > 0 ? decode / bare : 0;
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = n > 0 ? decode / n * 1e3 : 0;
  state.counters["bare_ms"] = n > 0 ? bare / n * 1e3 : 0;
  // Counted in millions of asset bytes. The library divides by the time of the whole loop, bare
  // pass included, so the decode's own speed follows from `decode_ms` instead.
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(asset.size()) * static_cast<double>(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
