/*
 * Loads a data root into one TemplateManager: configuration, version, terrain definition and the
 * template files that each kind folder lists, with scenes also read and cached by id on demand.
 * Reader delegates take precedence where they are set; otherwise the resource layer supplies
 * binary or XML data. Unreadable data is largely noted in mSummary so that the load can go on,
 * while exceptions that escape a step end it. The static helpers convert records to XML text or
 * bytes and back, and carry localised texts out to CSV and in again.
 */
#include "zone/editor/editor_templates.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>

#include "base/binding/csv_table.h"
#include "base/binding/property_util.h"
#include "base/binding/reflection_util.h"
#include "base/binding/text_internal.h"
#include "base/binding/uml_document.h"
#include "base/binding/xml_util.h"
#include "base/containers/atomic_cells.h"
#include "base/io/input_stream.h"
#include "base/io/io_util.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/io/resource.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/logger_factory.h"
#include "zone/data/config.h"
#include "zone/editor/editor_attributes.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Array;
using CommonLang::ByteArray;
using CommonLang::Exception;
using CommonLang::New;
using CommonLang::Resource;

CL_TYPE(EditorTemplates, "CommonAI.Zone.ZoneEditor.EditorTemplates") {}

// Shared by all instances: true makes LoadData read binary records and LoadScene try a .bin file
// first, false sends both to XML.
bool EditorTemplates::DEFAULT_LOAD_FROM_BIN = true;
bool EditorTemplates::RUNTIME_IN_SERVER = true;
// Once set, this replaces the XML reading of LoadXmlAs and LoadXmlChecked for every instance.
std::function<Ref<Object>(const Str&, const Ref<Object>&)> EditorTemplates::loadXmlAs;

namespace {

std::string MessageOf(const std::exception& e) { return e.what(); }

// Closes the stream when the reading scope ends, however it ends.
struct StreamCloser {
  // Held by reference, so the closer has to be declared after the Ref that owns the stream and is
  // then destroyed before it.
  CommonLang::Stream& s;
  ~StreamCloser() { s.Close(); }
};

// Only the library's own Exception carries a stack trace; for other exceptions the result is
// empty.
std::string TraceOf(const std::exception& e) {
  if (const auto* ex = dynamic_cast<const Exception*>(&e)) return ex->StackTrace();
  return std::string();
}

using CommonLang::detail::SplitKeepEmpty;
using CommonLang::detail::TrimAscii;

// A list entry names one file inside its kind folder and nothing else.
bool IsConfinedName(std::string_view name) {
  // "1001" passes, while "a/b", "c:x" and "a..b" are refused. The explicit length 4 is needed
  // because the set contains a NUL character, at which a view built from the bare literal would
  // end.
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

// Faults of one file the summary names one by one; the rest are counted.
constexpr int32_t kMaxFaultsNamed = 16;

// Throws a new exception with the message and the caught one as cause.
[[noreturn]] void Rethrow(const std::string& message) { throw Exception(message, std::current_exception()); }

}  // namespace

// The parameter `dir` is moved into the member of the same name, so the body has to use this->dir;
// the parameter no longer holds the path by then.
EditorTemplates::EditorTemplates(Str dir, IExternalizableFactory* factory, bool client_mode)
    : log(CommonLang::LoggerFactory::GetLogger("EditorTemplates")),
      dir(std::move(dir)),
      factory(factory),
      templates(New<TemplateManager>()),
      is_client_mode(client_mode) {
  // Files under the root open only if their real path stays inside it.
  Resource::AddDataFolder(this->dir);
}

// Only the first failure is spelled out. With three failures, the first being "LoadData Error :
// a.xml" with "bad id" on its second line, the result is "LoadData Error : a.xml : bad id (and 2
// more)".
std::string EditorLoadSummary::Describe() const {
  if (Failures.empty()) return std::string();
  std::string line = Failures.front().message.str();
  // Messages carry their cause on a second line.
  for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
    line.replace(at, 1, " : ");
  // The path goes in front only if the message does not contain it already.
  if (line.find(Failures.front().path.view()) == std::string::npos) line = Failures.front().path.str() + " : " + line;
  if (Failures.size() > 1) line += " (and " + std::to_string(Failures.size() - 1) + " more)";
  return line;
}

// Only records the failure: it neither logs nor throws, so callers do that themselves where they
// want it.
void EditorTemplates::Fail(const Str& path, const Str& message, const Str& member) {
  mSummary.Failures.push_back(EditorLoadSummary::Failure{path, message, member});
}

// ---- Whole root ----

const EditorLoadSummary& EditorTemplates::LoadAllTemplates(bool) {
  // The counts and failures add up during a run, so they have to start from zero. The method
  // returns a reference to this member, which means that the next load overwrites what an earlier
  // caller still refers to.
  mSummary = EditorLoadSummary{};
  try {
    LoadCFG();
    LoadResVersion();
    LoadTerrainDefinitionMap();
    // Each folder is paired with the class its files must hold; LoadTemplate checks against it.
    // Scenes read here are registered with the template manager but not put into the `scenes`
    // cache, which the LoadScene methods fill.
    const std::pair<const char*, const TypeMeta*> kinds[] = {
        {"/units", &UnitInfo::StaticType()},   {"/skills", &SkillTemplate::StaticType()},
        {"/spells", &SpellTemplate::StaticType()}, {"/buffs", &BuffTemplate::StaticType()},
        {"/items", &ItemTemplate::StaticType()},   {"/scenes", &SceneData::StaticType()},
    };
    for (const auto& [subdir, type] : kinds) {
      const auto files = LoadList(subdir);
      for (int32_t i = 0; i < files->Length(); i++) LoadTemplate(*type, (*files)[i]);
    }
    // Called after the kinds are loaded, so the formula plug-in finds the templates registered
    // when it receives this object.
    TemplateManager::Formula().InitPluginsData(*this);
  } catch (const std::exception& e) {
    // Reached by exceptions that no step turned into a summary entry, such as those LoadTemplate
    // rethrows. The trace is added to the text, and the new exception keeps the old one as its
    // cause.
    const std::string text = MessageOf(e) + "\n" + TraceOf(e);
    log->Error(text);
    Rethrow(text);
  }
  return mSummary;
}

// An unreadable config file leaves the default Config in place and a failure in the summary. The
// extension config is handled alike, with the factory's own object as its default.
void EditorTemplates::LoadCFG() {
  auto cfg = LoadXmlChecked(Config::StaticType(), dir + "/config", New<Config>());
  templates->CFG(std::dynamic_pointer_cast<Config>(cfg));
  const Ref<ICommonConfig> fallback = TemplateManager::Factory().CreateCommonCFG();
  // The concrete class of the factory's object decides what the extension file may hold; without
  // such an object the interface type is used.
  const TypeMeta& extType = fallback != nullptr ? dynamic_cast<const Object&>(*fallback).GetTypeMeta()
                                                : ICommonConfig::StaticType();
  auto ext = LoadXmlChecked(extType, dir + "/config_ext", std::dynamic_pointer_cast<Object>(fallback));
  templates->ExtConfig(std::dynamic_pointer_cast<ICommonConfig>(ext));
}

Str EditorTemplates::LoadResVersion() {
  const Str text = loadAllText ? loadAllText(dir + "/ver.md5") : Resource::LoadAllText(dir + "/ver");
  // Only the first line, trimmed, becomes the version: "1.2 " followed by a line of notes gives
  // "1.2". The method still returns the full text.
  if (!text.IsNull()) templates->ResourceVersion = Str(TrimAscii(SplitKeepEmpty(text.view(), '\n').front()));
  return text;
}

void EditorTemplates::LoadTerrainDefinitionMap() {
  const Str file = dir + "/terrain_definition";
  // Remembering the failure count tells two null results apart. A binary file that does not exist
  // comes back null with nothing recorded, so it is reported below; one that failed to read has
  // its entry already and must not be listed twice.
  const size_t failures = mSummary.Failures.size();
  auto map = LoadData<TerrainDefinitionMap>(file);
  if (map != nullptr) {
    templates->TerrainDefinition(map);
  } else if (mSummary.Failures.size() == failures) {
    const std::string message = "LoadTerrainDefinitionMap : no terrain definition " + file.str();
    log->Error(message);
    Fail(file, message);
  }
}

Ref<Array<Str>> EditorTemplates::LoadList(const Str& subdir) {
  // A delegate's list is returned as it is, with null turned into an empty array, and does not add
  // to Listed.
  if (loadList) {
    auto listed = loadList(subdir);
    return listed != nullptr ? listed : New<Array<Str>>(0);
  }
  const Str listPath = dir + subdir + "/.list";
  const Str text = Resource::LoadAllText(listPath);
  std::vector<Str> files;
  std::set<std::string> listed;
  if (text.IsNull()) {
    log->Warn("LoadList : no list file " + listPath.str());
  } else {
    for (std::string_view line : SplitKeepEmpty(text.view(), '\n')) {
      const auto fields = SplitKeepEmpty(line, ';');
      // Skips lines without a ';', including the empty piece after a final line break. The last
      // field is the file name: "Boss;1001" under /units gives dir + "/units/1001.xml". "Boss;"
      // has two fields but an empty name and is refused below.
      if (fields.size() < 2) continue;
      const std::string_view name = TrimAscii(fields.back());
      if (!IsConfinedName(name)) {
        const std::string message = "LoadList : refused entry '" + std::string(name) + "' in " + listPath.str();
        log->Error(message);
        Fail(listPath, message);
        continue;
      }
      // A file listed again would only be read again over itself.
      if (!listed.insert(std::string(name)).second) {
        log->Warn("LoadList : entry '" + std::string(name) + "' listed again in " + listPath.str());
        continue;
      }
      files.push_back(dir + subdir + "/" + name + ".xml");
    }
  }
  // Added and not assigned, because the kind folders are listed one after another within a run.
  // ListScenes comes through here too and raises the same count.
  mSummary.Listed += static_cast<int32_t>(files.size());
  auto out = New<Array<Str>>(static_cast<int32_t>(files.size()));
  for (size_t i = 0; i < files.size(); i++) (*out)[static_cast<int32_t>(i)] = files[i];
  return out;
}

// ---- Templates ----

Ref<Object> EditorTemplates::Register(const Ref<Object>& data) {
  // The first matching class decides which add method is used, and only those branches reach the
  // Loaded count. An object of another class, or null, is returned unregistered and uncounted.
  if (auto unit = std::dynamic_pointer_cast<UnitInfo>(data)) {
    templates->addUnit(unit);
  } else if (auto skill = std::dynamic_pointer_cast<SkillTemplate>(data)) {
    templates->addSkill(skill);
  } else if (auto spell = std::dynamic_pointer_cast<SpellTemplate>(data)) {
    templates->addSpell(spell);
  } else if (auto buff = std::dynamic_pointer_cast<BuffTemplate>(data)) {
    templates->addBuff(buff);
  } else if (auto item = std::dynamic_pointer_cast<ItemTemplate>(data)) {
    templates->addItem(item);
  } else if (auto scene = std::dynamic_pointer_cast<SceneData>(data)) {
    templates->addSceneData(scene);
  } else {
    return data;
  }
  mSummary.Loaded++;
  return data;
}

// A null result is noted and lets the caller go on to the next file, whereas an exception is
// rethrown with the file name and, from LoadAllTemplates, ends the whole load.
Ref<Object> EditorTemplates::LoadTemplate(const TypeMeta& type, const Str& file) {
  try {
    Ref<Object> data;
    const size_t failures = mSummary.Failures.size();
    if (loadTemplate) {
      data = loadTemplate(file);
      // The check accepts subclasses of the requested type as well.
      if (data != nullptr && !type.IsAssignableFrom(data->GetTypeMeta()))
        throw CommonLang::InvalidCastException("Specified cast is not valid.");
    } else {
      data = LoadData(type, file);
    }
    // LoadData may have recorded its own, more exact failure; the generic entry is added only when
    // the count has not moved.
    if (data == nullptr && mSummary.Failures.size() == failures) Fail(file, "LoadTemplate Error : " + file.str());
    if (data == nullptr) {
      log->Info("LoadTemplate Error : " + file.str());
      return nullptr;
    }
    return Register(data);
  } catch (const std::exception& e) {
    Rethrow("LoadTemplate : " + file.str() + "\n" + MessageOf(e));
  }
}

void EditorTemplates::LoadTemplateAsync(const TypeMeta& type, const Str& file) {
  if (!loadTemplateAsync) throw CommonLang::InvalidOperationException("LoadTemplate : " + file.str() + "\nno reader");
  try {
    // The callback keeps `this` and a reference to `type`, so both must live until the reader has
    // called back. The surrounding try covers only what is thrown before loadTemplateAsync
    // returns; a later exception goes to whoever runs the callback.
    loadTemplateAsync(file, [this, &type, file](Ref<Object> data) {
      if (data == nullptr) return;
      if (!type.IsAssignableFrom(data->GetTypeMeta()))
        throw CommonLang::InvalidCastException("Specified cast is not valid.");
      Register(data);
    });
  } catch (const std::exception& e) {
    Rethrow("LoadTemplate : " + file.str() + "\n" + MessageOf(e));
  }
}

Ref<Object> EditorTemplates::LoadData(const TypeMeta& type, const Str& file) {
  // The XML branch uses the path as given, while the binary branch appends ".xml":
  // "/terrain_definition" is read from "/terrain_definition.xml".
  if (!DEFAULT_LOAD_FROM_BIN) return LoadXmlChecked(type, file, nullptr);
  const Str path = file + ".xml";
  try {
    // In binary mode a file that does not exist is no failure here. Null comes back without an
    // entry, and the caller decides whether that matters.
    if (!Resource::ExistData(path)) return nullptr;
    auto data = LoadDataFromBin(type, path, factory);
    // Thrown inside the try so that an unknown type id takes the same path as a read error:
    // logged, recorded and returned as null.
    if (data == nullptr) throw CommonLang::IOException("The file names no known record type.");
    return data;
  } catch (const std::exception& e) {
    const std::string message = "LoadData Error : " + path.str() + "\n" + MessageOf(e);
    log->Error(message, e);
    Fail(path, message);
    return nullptr;
  }
}

// ---- Scenes ----

Str EditorTemplates::ScenePath(int32_t id) const { return dir + "/scenes/" + std::string_view(std::to_string(id)) + ".xml"; }

Ref<SceneData> EditorTemplates::LoadScene(int32_t id) {
  if (auto cached = scenes.Get(id)) return cached;
  return LoadScene(ScenePath(id), true, false);
}

// For a cached scene the callback runs before this method returns; otherwise it runs when the
// reader delivers the stream.
void EditorTemplates::LoadScene(int32_t id, std::function<void(Ref<SceneData>)> callback) {
  if (auto cached = scenes.Get(id)) {
    if (callback) callback(cached);
    return;
  }
  LoadSceneAsync(ScenePath(id), true, false, std::move(callback));
}

Ref<SceneData> EditorTemplates::LoadScene(int32_t id, bool cache, bool client_data, bool clone) {
  Ref<SceneData> scene;
  if (cache) scene = scenes.Get(id);
  if (scene == nullptr) scene = LoadScene(ScenePath(id), cache, client_data);
  if (scene == nullptr) return nullptr;
  // The clone lets the caller change the scene without touching the cached one. It is returned
  // before the client_data step, so that step applies only to calls that do not take a cached
  // clone.
  if (cache && clone) return CommonLang::IOUtil::CloneIExternalizable(factory, scene);
  if (client_data) templates->RehashScene(CommonLang::ToDyn(scene->GetSerialDatas()));
  return scene;
}

// The stream starts with a type id, followed by the record. The id must name SceneData itself, not
// a subclass; otherwise, and also without a factory, the result is null and the caller may try
// another source.
Ref<SceneData> EditorTemplates::ReadSceneStream(const Ref<CommonLang::Stream>& stream) {
  if (stream == nullptr) return nullptr;
  const StreamCloser closer{*stream};
  CommonLang::InputStream input(stream.get(), factory);
  const int32_t id = input.GetS32();
  const TypeMeta* type = factory != nullptr ? factory->GetType(id) : nullptr;
  if (type != &SceneData::StaticType()) return nullptr;
  auto scene = New<SceneData>();
  scene->ReadExternalByClient(input);
  return scene;
}

Ref<SceneData> EditorTemplates::LoadScene(const Str& file, bool cache, bool client_data) {
  (void)client_data;
  try {
    Ref<SceneData> scene;
    // With a delegate set there is no fallback to XML: a null from its stream is returned as null.
    // Without one, the .bin file is tried first, and XML follows if that file is absent or does
    // not hold a scene.
    if (loadScene) {
      scene = ReadSceneStream(loadScene(file));
    } else {
      if (DEFAULT_LOAD_FROM_BIN && Resource::ExistData(file + ".bin"))
        scene = ReadSceneStream(Resource::LoadDataAsStream(file + ".bin"));
      if (scene == nullptr)
        scene = std::dynamic_pointer_cast<SceneData>(LoadXmlAs(SceneData::StaticType(), file, log.get(), nullptr));
      if (scene == nullptr) {
        log->Error("LoadScene Error : " + file.str());
        return nullptr;
      }
      log->Info("LoadScene : " + scene->GetTypeMeta().Name() + " : " + scene->ToString().str());
    }
    // The key is the id stored inside the scene, not the one in the file name, so a later lookup
    // by id finds the scene only where the two agree.
    if (cache && scene != nullptr) scenes.Put(scene->ID, scene);
    return scene;
  } catch (const std::exception& e) {
    const std::string message = "LoadScene : " + file.str() + "\n" + MessageOf(e);
    log->Error(message);
    Rethrow(MessageOf(e));
  }
}

void EditorTemplates::LoadSceneAsync(const Str& file, bool cache, bool, std::function<void(Ref<SceneData>)> callback) {
  if (!loadSceneAsync) throw CommonLang::InvalidOperationException("LoadScene : " + file.str() + "\nno reader");
  loadSceneAsync(file, [this, cache, callback](Ref<CommonLang::Stream> stream) {
    // A missing stream or one that holds no scene ends here without a call to the callback, so a
    // caller must not count on always being called.
    if (stream == nullptr) return;
    auto scene = ReadSceneStream(stream);
    if (scene == nullptr) return;
    if (cache) scenes.Put(scene->ID, scene);
    if (callback) callback(scene);
  });
}

Ref<List<Ref<SceneData>>> EditorTemplates::CacheAllScenes() {
  const auto ids = ListScenes();
  // Scenes already in the cache are not read again. An exception from one scene is not caught here
  // and ends the whole run.
  for (int32_t i = 0; i < ids->Count(); i++) LoadScene((*ids)[i], true, false, true);
  auto all = New<List<Ref<SceneData>>>();
  // Collected from the cache and not from the ids, so scenes cached earlier are included even if
  // the list does not name them.
  for (const auto& scene : scenes.Values()) all->Add(scene);
  const int32_t indexed = templates->RehashAllScene(CommonLang::ToDyn(all));
  log->Info("RehashAllScene : " + std::to_string(indexed));
  return all;
}

// The id is the file name without folder and extension: "root/scenes/1001.xml" gives 1001. A name
// that is no whole number is logged and left out, and the rest are still returned.
Ref<List<int32_t>> EditorTemplates::ListScenes() {
  auto ids = New<List<int32_t>>();
  const auto files = LoadList("/scenes");
  for (int32_t i = 0; i < files->Length(); i++) {
    std::string path = (*files)[i].str();
    // Paths from the list delegate may use either separator; after this only '/' has to be looked
    // for.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string_view name = path;
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The number must use up the whole name, so "12a" is refused, as are an empty name and one too
    // large for 32 bits.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) {
      const CommonLang::FormatException error("Input string was not in a correct format.");
      log->Error(std::string(error.what()) + " : " + std::string(name), error);
      continue;
    }
    ids->Add(id);
  }
  return ids;
}

Ref<EditorTemplatesData> EditorTemplates::AllTemplatesExcludeScenes() const {
  // The lists are passed on as raw pointers, so these locals must hold them until the constructor
  // has returned.
  const auto units = templates->getAllUnits();
  const auto skills = templates->getAllSkills();
  const auto spells = templates->getAllSpells();
  const auto buffs = templates->getAllBuffs();
  const auto items = templates->getAllItems();
  const auto triggers = templates->getAllUnitTriggers();
  const auto events = templates->getAllUnitEvents();
  return New<EditorTemplatesData>(templates->TerrainDefinition(), units.get(), skills.get(), spells.get(),
                                  buffs.get(), items.get(), triggers.get(), events.get(), nullptr);
}

// ---- Static helpers ----

Ref<Object> EditorTemplates::LoadXmlAs(const TypeMeta& type, const Str& path, const Ref<Object>& default_value) {
  // Without a logger, errors are written to the console.
  return LoadXmlAs(type, path, nullptr, default_value);
}

Ref<Object> EditorTemplates::LoadXmlAs(const TypeMeta& type, const Str& path, Logger* log,
                                       const Ref<Object>& default_value) {
  // The delegate's answer is final: a null from it is returned as null, not as default_value, and
  // a wrong class throws to the caller because this lies outside the try.
  if (loadXmlAs) {
    auto data = loadXmlAs(path, nullptr);
    if (data != nullptr && !type.IsAssignableFrom(data->GetTypeMeta()))
      throw CommonLang::InvalidCastException("Specified cast is not valid.");
    return data;
  }
  try {
    auto doc = CommonLang::XmlUtil::LoadXML(path);
    if (doc == nullptr) throw CommonLang::IOException("Could not find file '" + path.str() + "'.");
    const Dyn value = CommonLang::XmlUtil::XmlToObject(&type, doc, nullptr);
    // default_value stands in only after an exception; a document that yields no value gives null.
    if (value.IsNull()) return nullptr;
    return value.ObjectRef();
  } catch (const std::exception& e) {
    const std::string message = "LoadXml Error : " + path.str() + "\n" + MessageOf(e);
    if (log != nullptr) {
      log->Error(message, e);
    } else {
      CommonLang::Console::WriteLine(message + "\r\n" + TraceOf(e));
    }
    return default_value;
  }
}

// Works as LoadXmlAs does, but also puts what went wrong into mSummary. Members that fail to read
// are reported one by one through the callback, and the object is still returned if one was built,
// so a summary entry does not imply a null result.
Ref<Object> EditorTemplates::LoadXmlChecked(const TypeMeta& type, const Str& path,
                                            const Ref<Object>& default_value) {
  if (loadXmlAs) return LoadXmlAs(type, path, log.get(), default_value);  // the delegate decides
  try {
    auto doc = CommonLang::XmlUtil::LoadXML(path);
    if (doc == nullptr) throw CommonLang::IOException("Could not find file '" + path.str() + "'.");
    const size_t failures = mSummary.Failures.size();
    int32_t faults = 0;
    const Dyn value = CommonLang::XmlUtil::XmlToObjectChecked(
        &type, doc, [&](const std::string& member, const std::exception& e) {
          if (++faults <= kMaxFaultsNamed)
            Fail(path, "LoadXml Error : " + path.str() + "\n" + member + " : " + MessageOf(e), Str(member));
        });
    // Bounds the entries one file can add: with 20 failing members, 16 are named and one further
    // entry counts the other 4.
    if (faults > kMaxFaultsNamed)
      Fail(path, "LoadXml Error : " + path.str() + "\n" + std::to_string(faults - kMaxFaultsNamed) +
                     " more members failed to read");
    if (value.IsNull()) {
      // Failing members may already explain the missing object; this general entry is made only
      // when nothing else was recorded for the file.
      if (mSummary.Failures.size() == failures)
        Fail(path, "LoadXml Error : " + path.str() + "\nthe file holds no " + type.FullName());
      return nullptr;
    }
    return value.ObjectRef();
  } catch (const std::exception& e) {
    const std::string message = "LoadXml Error : " + path.str() + "\n" + MessageOf(e);
    log->Error(message, e);
    Fail(path, message);
    return default_value;
  }
}

Ref<Object> EditorTemplates::LoadDataFromBin(const TypeMeta& type, const Str& file, IExternalizableFactory* factory) {
  auto stream = Resource::LoadDataAsStream(file);
  if (stream == nullptr) return nullptr;
  const StreamCloser closer{*stream};
  return ReadBinRecord(&type, *stream, factory);
}

// Reads a type id, then the record that class defines. An id of 0, an unknown id or a missing
// factory gives null, while a known class that does not fit `type` throws. A null `type` accepts
// any class the factory knows.
Ref<Object> EditorTemplates::ReadBinRecord(const TypeMeta* type, CommonLang::Stream& stream,
                                           IExternalizableFactory* factory) {
  CommonLang::InputStream input(&stream, factory);
  const int32_t id = input.GetS32();
  const TypeMeta* named = (id != 0 && factory != nullptr) ? factory->GetType(id) : nullptr;
  if (named == nullptr) return nullptr;
  // The class comes from the closed registry; check it before making one.
  if (type != nullptr && !type->IsAssignableFrom(*named))
    throw CommonLang::InvalidCastException("Specified cast is not valid.");
  const Dyn made = CommonLang::ReflectionUtil::CreateInstance(named);
  auto data = made.ObjectRef();
  auto* record = dynamic_cast<CommonLang::IExternalizable*>(data.get());
  if (record == nullptr) throw CommonLang::InvalidCastException("Specified cast is not valid.");
  // On a seekable stream the record has to end exactly where the stream does, so the stream must
  // carry this one record and nothing after it.
  record->ReadExternal(input);
  // Bytes past the record mean it was read with another layout than it
  // was written with.
  if (stream.CanSeek() && stream.Position() < stream.Length())
    throw CommonLang::IOException(std::to_string(stream.Length() - stream.Position()) +
                                  " bytes follow the record of type " + named->FullName() + ".");
  return data;
}

// Unlike the file loaders this catches nothing, so exceptions from parsing or binding reach the
// caller.
Ref<Object> EditorTemplates::DataFromXML(const TypeMeta& type, const Str& text) {
  auto doc = CommonLang::XmlUtil::FromString(text.view());
  if (doc == nullptr) return nullptr;
  const Dyn value = CommonLang::XmlUtil::XmlToObject(&type, doc, nullptr);
  return value.IsNull() ? nullptr : value.ObjectRef();
}

Str EditorTemplates::DataToXmlText(const Ref<Object>& data) {
  std::string text;
  try {
    auto doc = CommonLang::XmlUtil::ObjectToXml(CommonLang::ToDyn(data));
    text = CommonLang::XmlUtil::ToString(*doc);
  } catch (const std::exception& e) {
    // An exception does not leave this method; its message and trace become the returned text,
    // which is then not XML.
    text += "\n" + MessageOf(e) + "\n" + TraceOf(e);
  }
  return Str(std::move(text));
}

Ref<ByteArray> EditorTemplates::DataToBin(const Ref<Object>& data, IExternalizableFactory* factory) {
  CommonLang::MemoryStream buffer(1048576);
  CommonLang::OutputStream output(&buffer, factory);
  // An object that is not IExternalizable reaches PutExt as a null pointer, just as null data
  // does.
  output.PutExt(dynamic_cast<CommonLang::IExternalizable*>(data.get()));
  return buffer.ToArray();
}

Ref<ByteArray> EditorTemplates::SaveDataToBin(const Str& file, const Ref<Object>& data,
                                              IExternalizableFactory* factory) {
  auto bytes = DataToBin(data, factory);
  // Written beside the target and renamed over it, so a failed write never
  // leaves a truncated data file.
  const std::string temp = file.str() + ".tmp";
  {
    // The inner block closes the file before the rename below. The temporary lies in the target's
    // folder, so the rename stays within one file system.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->Span().data()), bytes->Length());
    if (!out) throw CommonLang::IOException("Could not write file '" + file.str() + "'.");
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    // Removes the temporary so that a failed rename does not leave it behind.
    std::remove(temp.c_str());
    throw CommonLang::IOException("Could not write file '" + file.str() + "'.");
  }
  return bytes;
}

// Writes the record to bytes, reads it back and compares the XML text of both, so a member that
// the binary form loses shows up as a difference. Both texts are handed out for display. After an
// exception both hold the same error text, so only the return value tells the outcome.
bool EditorTemplates::ValidateBin(const Ref<Object>& data, IExternalizableFactory* factory, Str& xml, Str& retxml) {
  try {
    xml = DataToXmlText(data);
    auto bytes = DataToBin(data, factory);
    CommonLang::MemoryStream buffer(bytes->Span());
    CommonLang::InputStream input(&buffer, factory);
    auto copy = input.GetExtAny();
    retxml = DataToXmlText(copy);
    return xml == retxml;
  } catch (const std::exception& e) {
    xml = retxml = Str(MessageOf(e) + "\r\n" + TraceOf(e));
    return false;
  }
}

// ---- Localisation ----

namespace {

// The mark sits on the field that owns the value, so a value not owned by a field, such as one
// reached through another kind of indexer, does not count.
bool IsLocalised(const CommonLang::UmlValueNode& leaf) {
  const auto& owner = leaf.OwnerIndexer();
  return owner.IsField() && owner.Field() != nullptr &&
         CommonLang::PropertyUtil::GetAttribute<LocalizationTextAttribute>(*owner.Field()) != nullptr;
}

// Walks the tree depth first and writes one line per localised text leaf. Each level adds its name
// and a ';', so a leaf Title under Desc has the path "Desc;Title;", the form LoadLocalizationCsv
// splits again.
void CollectLocalised(const CommonLang::UmlNode& node, const std::string& path, const std::string& prefix,
                      std::string& out) {
  for (const auto& child : node.ChildNodes()) {
    auto* value = dynamic_cast<CommonLang::UmlValueNode*>(child.get());
    if (value == nullptr) continue;
    const std::string childPath = path + child->Name.str() + ";";
    if (value->IsLeaf()) {
      if (value->Value().IsText() && IsLocalised(*value))
        out += prefix + "\"" + childPath + "\"," + std::string(value->Value().Text().view()) + "\n";
    } else {
      CollectLocalised(*value, childPath, prefix, out);
    }
  }
}

// Data without a template id is exported under 0.
int32_t TemplateIdOf(const Object& data) {
  if (const auto* t = dynamic_cast<const ITemplateData*>(&data)) return t->TemplateID();
  return 0;
}

}  // namespace

Str EditorTemplates::GenLocalizationCsv(const EditorTemplatesData& templates, CommonLang::AtomicFloat* percent) {
  const auto all = templates.AllTemplates();
  std::string out;
  for (int32_t i = 0; i < all->Count(); i++) {
    const Ref<Object>& data = (*all)[i];
    CommonLang::UmlDocument doc(CommonLang::ToDyn(data));
    // Columns one and two, type name and id, are the same for all texts of a record and identify
    // it on import; path and text follow as columns three and four.
    const std::string prefix =
        "\"" + data->GetTypeMeta().FullName() + "\"," + std::to_string(TemplateIdOf(*data)) + ",";
    CollectLocalised(*doc.DocumentElement, std::string(), prefix, out);
    // Set to the share of records before the current one: four records give 0, 0.25, 0.5 and 0.75.
    if (percent != nullptr) percent->SetValue(static_cast<float>(i) / static_cast<float>(all->Count()));
  }
  return Str(std::move(out));
}

// Takes the rows GenLocalizationCsv writes: type name, id, path, text. Each row is handled by
// itself, so a row that cannot be applied does not stop those after it.
void EditorTemplates::LoadLocalizationCsv(EditorTemplatesData& templates, const Str& csv_text,
                                          CommonLang::AtomicInteger* progress) {
  CommonLang::CsvTable table;
  table.LoadFromText(csv_text);
  auto log = CommonLang::LoggerFactory::GetLogger("EditorTemplates");
  for (int32_t row = 0; row < table.MaxRow; row++) {
    // Rows with fewer than four cells are passed over without a log entry.
    if (table.GetColumnCount(row) > 3) {
      const TypeMeta* type = CommonLang::ReflectionUtil::GetType(table.GetCell(0, row).view());
      const std::string idText(TrimAscii(table.GetCell(1, row).view()));
      int32_t id = 0;
      const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
      // The id must be a whole number with nothing after it. Log entries count rows from 1,
      // although the loop starts at 0.
      if (type == nullptr || ec != std::errc() || end != idText.data() + idText.size()) {
        log->Error("LoadLocalizationCsv : bad row " + std::to_string(row + 1));
      } else if (Ref<Object> data; templates.GetObjectByType(*type, id, data) && data != nullptr) {
        CommonLang::UmlDocument doc(CommonLang::ToDyn(data));
        CommonLang::UmlNode* node = doc.DocumentElement.get();
        const Str path = table.GetCell(2, row);
        for (std::string_view name : SplitKeepEmpty(path.view(), ';')) {
          // "Desc;Title;" splits into Desc, Title and an empty end piece, which is skipped here.
          if (name.empty()) continue;
          auto child = node->GetChild(Str(name));
          // A name the record does not have ends the walk, and the row changes nothing.
          if (child == nullptr) break;
          node = child.get();
          auto* value = dynamic_cast<CommonLang::UmlValueNode*>(node);
          // The first leaf ends the walk even if names are left in the path. A null leaf is let
          // through along with texts, so a translation can fill a localised text that was not set.
          if (value != nullptr && value->IsLeaf()) {
            // Only texts marked for localisation take a translation.
            if (value->Value().IsText() || value->Value().IsNull()) {
              if (IsLocalised(*value)) {
                value->SetValue(Dyn(table.GetCell(3, row)));
              } else {
                log->Error("LoadLocalizationCsv : not a localised text, row " + std::to_string(row + 1));
              }
            } else {
              log->Error("LoadLocalizationCsv : not a localised text, row " + std::to_string(row + 1));
            }
            break;
          }
        }
      }
    }
    // Counts every row, including skipped and refused ones, so the counter rises by MaxRow over a
    // complete run.
    if (progress != nullptr) progress->GetAndIncrement();
  }
}

}  // namespace CommonAI::Zone::ZoneEditor
