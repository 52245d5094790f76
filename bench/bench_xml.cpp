// The object-XML binding: load and bind an editor-style file of many
// records (records per second) beside a bare pugixml parse of the same
// file, so the binding's cost over parsing reads off one run (and, timed
// side by side in one benchmark, as the "ratio" counter); a deep copy of
// one record; and the type and member lookups every typed element makes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "base/binding/reflection_util.h"
#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/list.h"

namespace BenchXml {

using namespace CommonLang;

// Builds books of made-up units, saves them as XML files and times reading them back into objects,
// next to a bare parse, a clone of one unit, and lookups by name. Register must run before the
// types are used by name or bound; the file benchmarks get that through DataFile, and the others
// call it themselves. DataFile creates a file on the first request for a size and hands out the
// same one afterwards, so creating it stays outside the timed loops.
enum class Kind : int32_t { Melee, Ranged, Caster };
CL_ENUM_DECLARE(Kind);

class Effect : public Object {
  CL_REFLECT(Effect)
  int32_t Id = 0;
  float Radius = 0;
  Str Name;
};

// About as wide as a zone unit template.
class Unit : public Object {
  CL_REFLECT(Unit)
  int32_t ID = 0;
  Str Name;
  Str Desc;
  Kind UKind = Kind::Melee;
  int32_t Level = 0;
  int32_t MaxHP = 0;
  int32_t MaxMP = 0;
  int32_t Attack = 0;
  int32_t Defence = 0;
  float MoveSpeed = 0;
  float BodySize = 0;
  float AttackRange = 0;
  float GuardRange = 0;
  bool IsMoveable = true;
  bool IsAttackable = true;
  int64_t Experience = 0;
  double Weight = 0;
  Str Model;
  Str Icon;
  Ref<List<int32_t>> Skills;
  Ref<List<Ref<Effect>>> Effects;
  Ref<Effect> DeadEffect;
};

class Book : public Object {
  CL_REFLECT(Book)
  Ref<List<Ref<Unit>>> Units;
};

CL_ENUM(Kind, "BenchXml.Kind", Melee, Ranged, Caster) {}
CL_TYPE(Effect, "BenchXml.Effect") {
  CL_FIELDS(t, Id, Radius, Name);
}
// The list names all 22 data members of the class, so a member added there needs its name added
// here as well.
CL_TYPE(Unit, "BenchXml.Unit") {
  CL_FIELDS(t, ID, Name, Desc, UKind, Level, MaxHP, MaxMP, Attack, Defence, MoveSpeed, BodySize,
            AttackRange, GuardRange, IsMoveable, IsAttackable, Experience, Weight, Model, Icon,
            Skills, Effects, DeadEffect);
}
CL_TYPE(Book, "BenchXml.Book") {
  CL_FIELDS(t, Units);
}

// The static initializer runs the lambda on the first call only, so every benchmark may call this
// without adding the module twice.
void Register() {
  static const bool done = [] {
    RegisterCommonLangTypes(TypeRegistry::Global());
    TypeRegistry::Global().AddModule("BenchXml").Add<Kind, Effect, Unit, Book>();
    return true;
  }();
  (void)done;
}

// The result depends only on i, so each run binds the same data. Fields not set here, such as
// IsMoveable, keep their class defaults.
Ref<Unit> MakeUnit(int32_t i) {
  auto u = New<Unit>();
  u->ID = 1000 + i;
  u->Name = "Unit " + std::to_string(i);
  u->Desc = "A unit of the benchmark data set, number " + std::to_string(i);
  // The remainder 0 to 2 matches the three enumerators of Kind, provided i is not negative.
  u->UKind = static_cast<Kind>(i % 3);
  u->Level = i % 60;
  u->MaxHP = 100 + i;
  u->MaxMP = 50 + i;
  u->Attack = 10 + i % 7;
  u->Defence = 5 + i % 5;
  u->MoveSpeed = 2.5f + static_cast<float>(i % 4);
  u->BodySize = 1.25f;
  u->AttackRange = 3.0f;
  u->GuardRange = 8.0f;
  u->Experience = 10000LL * i;
  // The + 1 keeps unit 0 from dividing by zero: it weighs 1.0, and unit 7 weighs 0.125.
  u->Weight = 1.0 / (i + 1);
  // Only 20 different paths occur, so units 7 and 27 share "models/unit_7".
  u->Model = "models/unit_" + std::to_string(i % 20);
  u->Icon = "icons/unit_" + std::to_string(i % 20);
  u->Skills = New<List<int32_t>>(std::initializer_list<int32_t>{i, i + 1, i + 2, i + 3});
  u->Effects = New<List<Ref<Effect>>>();
  for (int32_t k = 0; k < 2; ++k) {
    auto e = New<Effect>();
    e->Id = k;
    e->Radius = 1.5f * static_cast<float>(k);
    e->Name = "fx" + std::to_string(k);
    u->Effects->Add(e);
  }
  // An effect with default values, so the field refers to an object and is not left null.
  u->DeadEffect = New<Effect>();
  return u;
}

// Removes the data files when the program ends.
struct DataFiles {
  std::vector<std::pair<int64_t, std::string>> files;
  ~DataFiles() {
    // The error_code overload of remove reports failure through ec instead of throwing, which a
    // destructor must not do; a file that is already gone is simply passed over.
    std::error_code ec;
    for (const auto& f : files) std::filesystem::remove(f.second, ec);
  }
};

// A file of `count` units, written once per size.
const std::string& DataFile(int64_t count) {
  // Being static, the list outlives all benchmarks and its destructor deletes the files at normal
  // program exit.
  static DataFiles data;
  for (const auto& f : data.files)
    if (f.first == count) return f.second;
  // Has to come before ObjectToXml below, and also serves callers that bind the file without
  // registering anything themselves.
  Register();
  auto book = New<Book>();
  book->Units = New<List<Ref<Unit>>>();
  for (int64_t i = 0; i < count; ++i) book->Units->Add(MakeUnit(static_cast<int32_t>(i)));
  // The process id keeps parallel runs apart and the count keeps sizes apart: process 4321 with
  // 1000 units uses bench_xml-4321-1000.xml.
  const auto path =
      std::filesystem::temp_directory_path() /
      ("bench_xml-" + std::to_string(getpid()) + "-" + std::to_string(count) + ".xml");
  XmlUtil::SaveXML(path.string(), *XmlUtil::ObjectToXml(Dyn(book)));
  data.files.emplace_back(count, path.string());
  // The reference points into the vector and holds until a call for a new size adds an entry, so
  // callers should fetch it once and not keep it past their benchmark.
  return data.files.back().second;
}

void BM_LoadAndBind(benchmark::State& state) {
  const std::string& file = DataFile(state.range(0));
  const Str path(file);
  for (auto _ : state) {
    // The time covers reading the file, parsing, binding, and releasing the previous iteration's
    // work, since book dies at the end of each pass.
    auto book = XmlUtil::XmlToObject<Ref<Book>>(XmlUtil::LoadXML(path), nullptr);
    benchmark::DoNotOptimize(book);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // kIsRate divides the total by the elapsed time, so the counter shows records per second and not
  // a sum.
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndBind)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseOnly(benchmark::State& state) {
  const std::string& file = DataFile(state.range(0));
  for (auto _ : state) {
    pugi::xml_document doc;
    // pugixml drops comments by default; the extra flag makes it build nodes for them.
    benchmark::DoNotOptimize(
        doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PugixmlParseOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The file read and parsed as the binding reads it, without binding.
void BM_LoadOnly(benchmark::State& state) {
  const std::string& file = DataFile(state.range(0));
  const Str path(file);
  for (auto _ : state) benchmark::DoNotOptimize(XmlUtil::LoadXML(path));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

// Load-and-bind beside a bare parse of the same file, both timed in every
// iteration so that the ratio comes from one run on one machine state.
void BM_LoadAndBindRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string& file = DataFile(state.range(0));
  const Str path(file);
  Clock::duration bind{}, parse{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      // The inner scope destroys the document before t1 is read, so freeing the tree counts as
      // part of the parse; the bound book below is released before t2 in the same way.
      pugi::xml_document doc;
      benchmark::DoNotOptimize(
          doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments));
    }
    const auto t1 = Clock::now();
    {
      auto book = XmlUtil::XmlToObject<Ref<Book>>(XmlUtil::LoadXML(path), nullptr);
      benchmark::DoNotOptimize(book);
    }
    const auto t2 = Clock::now();
    parse += t1 - t0;
    bind += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  // Turns a summed duration into mean milliseconds per iteration; n cancels out of the ratio, so 6
  // ms against 2 ms reads 3.
  const auto ms = [n](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / n;
  };
  state.counters["bind_ms"] = ms(bind);
  state.counters["parse_ms"] = ms(parse);
  state.counters["ratio"] = ms(bind) / ms(parse);  // target: at most 4
}
BENCHMARK(BM_LoadAndBindRatio)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CloneObject(benchmark::State& state) {
  Register();
  const auto unit = MakeUnit(7);
  for (auto _ : state) benchmark::DoNotOptimize(XmlUtil::CloneObject(unit));
}
BENCHMARK(BM_CloneObject);

void BM_FindType(benchmark::State& state) {
  Register();
  // Mixes an exact name, one in other letter case, a generic list, a built-in type and a name that
  // Register does not add, so the cost of a miss is included.
  const char* names[] = {"BenchXml.Unit", "benchxml.effect", "CommonLang.List`1[int32]", "int32",
                         "BenchXml.Missing"};
  for (auto _ : state) {
    for (const char* n : names) benchmark::DoNotOptimize(ReflectionUtil::GetType(n));
  }
  // The 5 is the length of names and must change with it.
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FindType);

void BM_GetField(benchmark::State& state) {
  Register();
  // Resolved once outside the loop, so only the member lookup is timed. "NoSuchField" is not among
  // Unit's listed fields and stands for the miss.
  const TypeMeta& type = TypeOf<Unit>();
  const char* names[] = {"ID", "MoveSpeed", "DeadEffect", "Skills", "NoSuchField"};
  for (auto _ : state) {
    for (const char* n : names) benchmark::DoNotOptimize(type.GetField(n));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_GetField);

}  // namespace BenchXml

BENCHMARK_MAIN();
