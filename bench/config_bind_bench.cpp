// Binding a large config table into typed rows, against a bare parse of the
// same text into a JSON document. The typed bind should stay within 1.5
// times the bare parse.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_binder.h"
#include "config/config_rows.h"

namespace {

// A table of `rows` hero rows shaped as the exporter writes them: numbers,
// enums, lists of ints and lists of records.
std::string ConfigBenchHeroTable(int32_t rows) {
  std::string text = "[";
  for (int32_t i = 0; i < rows; ++i) {
    if (i > 0) text += ",";
    const std::string n = std::to_string(i);
    text += R"({"ID":)" + n + R"(,"HeroRace":3,"InitStarLv":1,"MaxStarLv":10,"HeroQuality":4,"HeroProfession":2,)";
    text += R"("HeroPrimaryJob":[1,3],"HeroQualifications":)" + n + R"(,"InitPower":1200,"AttrLvPer":15,)";
    text += R"("DefaultAttr":[{"HAT_HeroAttr":1,"HAT_Num":1000,"HAT_Per":0},{"HAT_HeroAttr":2,"HAT_Num":250,"HAT_Per":5}],)";
    text += R"("HeroIcon":)" + n + R"(,"CompenAttr":[1,2,3,4],"StarAttr":[10,20,30],"AppointHeroID":0,"Index":)" + n + ",";
    text += R"("SkinList":[)" + n + R"(,7],"NormalSkill":[100,101],"NormalKeyFrameMS":350,)";
    text += R"("SkillList":[{"ID":5001,"Num":1},{"ID":5002,"Num":2,"Str":"skill_)" + n + R"("}],)";
    text += R"("SkillLv":[{"ID":1,"Num":1,"Pro":50,"Weight":3}],"BattleHeroID":)" + n + R"(,"GoTo":12,"IsOpen":true})";
  }
  return text + "]";
}

const std::string& ConfigBenchText() {
  static const std::string text = ConfigBenchHeroTable(5000);
  return text;
}

void BM_ConfigTableBareJsonParse(benchmark::State& state) {
  const std::string& text = ConfigBenchText();
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigTableBareJsonParse)->Unit(benchmark::kMillisecond);

void BM_ConfigTableParse(benchmark::State& state) {
  const std::string& text = ConfigBenchText();
  for (auto _ : state) {
    std::vector<CommonLang::Ref<HeroConfig>> rows;
    const ConfigBindResult result = BindConfigRows("Hero", text, rows);
    if (!result.ok) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigTableParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
