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
#include "config/config_tables.h"
#include "config/constant_config.h"

namespace {

// A table of `rows` hero rows shaped as the exporter writes them: numbers,
// enums, lists of ints and lists of records.
std::string ConfigBenchHeroTable(int32_t rows) {
  // The row index goes into ID, HeroQualifications, HeroIcon, Index, BattleHeroID, the first skin
  // and one skill text, so rows differ and grow wider as the index gains digits. Row 12 has
  // "ID":12, "SkinList":[12,7] and "skill_12". With rows at 0 the loop adds nothing and the text
  // is "[]".
  std::string text = "[";
  for (int32_t i = 0; i < rows; ++i) {
    if (i > 0) text += ",";
    const std::string n = std::to_string(i);
    text += R"({"ID":)" + n + R"(,"HeroRace":3,"InitStarLv":1,"MaxStarLv":10,"HeroQuality":4,"HeroProfession":2,)";
    text += R"("HeroPrimaryJob":[1,3],"HeroQualifications":)" + n + R"(,"InitPower":1200,"AttrLvPer":15,)";
    text += R"("DefaultAttr":[{"HAT_HeroAttr":1,"HAT_Num":1000,"HAT_Per":0},{"HAT_HeroAttr":2,"HAT_Num":250,"HAT_Per":5}],)";
    text += R"("HeroIcon":)" + n + R"(,"CompenAttr":[1,2,3,4],"StarAttr":[10,20,30],"AppointHeroID":0,"Index":)" + n + ",";
    text += R"("SkinList":[)" + n + R"(,7],"NormalSkill":[100,101],"NormalKeyFrameMS":350,)";
    // Only the second record carries Str, so the list mixes records with and without that member.
    text += R"("SkillList":[{"ID":5001,"Num":1},{"ID":5002,"Num":2,"Str":"skill_)" + n + R"("}],)";
    text += R"("SkillLv":[{"ID":1,"Num":1,"Pro":50,"Weight":3}],"BattleHeroID":)" + n + R"(,"GoTo":12,"IsOpen":true})";
  }
  return text + "]";
}

// The Constant object with every field present: numbers, texts, records
// and lists of records, as the field table describes them.
std::string ConfigBenchConstant() {
  std::string text = "{";
  // Names and kinds come from the field table itself, so a field added there shows up in this text
  // without an edit here.
  const ConfigTypeInfo& type = ConfigTypeOf<ConstantConfig>();
  for (std::uint16_t i = 0; i < type.fieldCount; ++i) {
    const ConfigFieldInfo& f = type.fields[i];
    if (i > 0) text += ",";
    text += "\"" + std::string(f.name) + "\":";
    // Gives the JSON text of one value of the given kind. It captures i and f by reference, so it
    // is only good within this pass of the loop.
    auto element = [&](ConfigFieldKind kind) -> std::string {
      switch (kind) {
        case ConfigFieldKind::Double: return "1.5";
        case ConfigFieldKind::Bool: return "true";
        case ConfigFieldKind::Text: return "\"res/ui/icon_" + std::to_string(i) + "\"";
        case ConfigFieldKind::Record: {
          std::string record = "{";
          // Records are filled one level deep: text fields get "t", bools false and any other kind
          // 7. A record with a number a and a text b becomes {"a":7,"b":"t"}.
          for (std::uint16_t j = 0; j < f.record->fieldCount; ++j) {
            const ConfigFieldInfo& r = f.record->fields[j];
            record += (j > 0 ? ",\"" : "\"") + std::string(r.name) + "\":" +
                      (r.kind == ConfigFieldKind::Text ? "\"t\"" : r.kind == ConfigFieldKind::Bool ? "false" : "7");
          }
          return record + "}";
        }
        // The remaining kinds are written as the field's index, so field 12 holds 12.
        default: return std::to_string(i);
      }
    };
    // Lists have to be split off before element is called, because element has no case for them
    // and would write a bare number. A list of doubles becomes [1.5,1.5,1.5].
    if (f.kind == ConfigFieldKind::List) {
      text += "[" + element(f.elementKind) + "," + element(f.elementKind) + "," + element(f.elementKind) + "]";
    } else {
      text += element(f.kind);
    }
  }
  return text + "}";
}

// Built once, on the first call, and shared, so both table benchmarks read the same bytes. Each
// calls it before its loop, which keeps the building out of the timing.
const std::string& ConfigBenchText() {
  static const std::string text = ConfigBenchHeroTable(5000);
  return text;
}

void BM_ConfigTableBareJsonParse(benchmark::State& state) {
  const std::string& text = ConfigBenchText();
  for (auto _ : state) {
    // The document lives inside the loop, so freeing it is timed along with parsing it.
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigTableBareJsonParse)->Unit(benchmark::kMillisecond);

void BM_ConfigTableParse(benchmark::State& state) {
  const std::string& text = ConfigBenchText();
  for (auto _ : state) {
    // A fresh vector each time, so growing it and releasing the rows count too, as freeing the
    // document does in the bare parse.
    std::vector<CommonLang::Ref<HeroConfig>> rows;
    const ConfigBindResult result = BindConfigRows("Hero", text, rows);
    if (!result.ok) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigTableParse)->Unit(benchmark::kMillisecond);

void BM_ConfigConstantBareJsonParse(benchmark::State& state) {
  const std::string text = ConfigBenchConstant();
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_ConfigConstantBareJsonParse)->Unit(benchmark::kMicrosecond);

void BM_ConfigConstantParse(benchmark::State& state) {
  const std::string text = ConfigBenchConstant();
  for (auto _ : state) {
    // Constructed anew for each bind, so no value is left over from the previous one.
    ConstantConfig constant;
    const ConfigBindResult result = BindConfigObject("Constant", text, constant);
    // The text was generated from the type's own field names, so an unknown member means table and
    // binder disagree, and the run is marked as an error.
    if (!result.ok || result.unknownMembers != 0) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(constant);
  }
}
BENCHMARK(BM_ConfigConstantParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
