// The request loader draining a burst of requests: N requests pushed at
// once, then Update run frame after frame (the budget restarted each
// frame, as the resource updater does) until every request has finished.
// The requests are trivial, so the time is the loader's own bookkeeping:
// one start per frame, polling of the running list, finishing in order.
//
//   ResRequestLoaderDrain/N: N requests drained; counter frames = N (one start a frame)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "resources/request_base.h"
#include "resources/request_loader.h"
#include "resources/resource_time_control.h"

namespace {

struct ResBenchRecord {};

// Done as soon as it is started; finishes at its first LoadDone.
class ResBenchRequest final : public RequestBase<ResBenchRecord> {
 public:
  explicit ResBenchRequest(uint64_t id) : RequestBase<ResBenchRecord>(id, 1) {}
};

void ResRequestLoaderDrain(benchmark::State& state) {
  const int64_t count = state.range(0);
  int64_t frames = 0;
  for (auto _ : state) {
    RequestLoader<ResBenchRequest, ResBenchRecord> loader;
    for (int64_t i = 0; i < count; ++i) loader.PushRequst(std::make_shared<ResBenchRequest>(static_cast<uint64_t>(i)));
    frames = 0;
    while (loader.RequestCount() > 0) {
      ResourceTimeControl::Reset();
      loader.Update();
      ++frames;
    }
    benchmark::DoNotOptimize(frames);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ResRequestLoaderDrain)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
