#pragma once

// EditorTemplates: reads one editor data root into a catalogue
// (TemplateManager), keeps a cache of loaded scenes and hands scenes out for
// play.
//
// Data root layout (dir is the root given to the constructor):
//   dir/config, dir/config_ext    engine constants and the game's extension
//                                 configuration, XML
//   dir/ver (dir/ver.md5 with the text delegate)   version text
//   dir/terrain_definition        terrain brushes
//   dir/units, /skills, /spells, /buffs, /items, /scenes
//                                 one list file "/.list" each, and the files
//                                 it lists, as name + ".xml"
// A data file is in XML form (the object mapper's) or in binary form (s32
// type id, then the record's fields); by default templates are read in
// binary form at path + ".xml", scenes at path + ".bin" first.
//
// Names in list files are confined to their kind folder: a name with a
// path separator, "..", a drive or NUL is refused with a logged error. What
// fails to load is counted in the load summary that LoadAllTemplates
// returns: a listed file that is missing, truncated or unparseable, a
// binary record followed by stray bytes, an XML member whose text does not
// convert (named by its element path), a missing or unreadable config,
// config_ext or terrain definition. The loader logs and goes on as before;
// callers that must not run on faulty data refuse when the summary is not
// Ok.
//
// Every file access can be replaced by delegates (a game reading its own
// packages); the defaults read through the process-wide Resource loader.
// Used from one thread; the asynchronous delegates call their completions
// later on that thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/io/externalizable.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "base/math/formula.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates_data.h"

namespace CommonLang {
class AtomicFloat;
class AtomicInteger;
}  // namespace CommonLang

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Dyn;
using CommonLang::IExternalizableFactory;
using CommonLang::Logger;
using CommonLang::Object;
using CommonLang::Str;
using CommonLang::TypeMeta;

// What a load read and what it could not.
struct EditorLoadSummary {
  struct Failure {
    Str path;
    Str message;
    Str member;  // the element path of an XML member that failed, or empty
  };
  int32_t Listed = 0;  // list entries accepted
  int32_t Loaded = 0;  // templates read (and registered)
  std::vector<Failure> Failures;  // refused list lines and unreadable files
  bool Ok() const { return Failures.empty(); }
  // The first failure on one line (file, member and cause), with the count
  // of the others; empty when Ok.
  std::string Describe() const;
};

class EditorTemplates : public Object {
  CL_REFLECT(EditorTemplates)
  EditorTemplates(Str dir, IExternalizableFactory* factory, bool client_mode = false);

  // Process-wide settings.
  static bool DEFAULT_LOAD_FROM_BIN;
  static bool RUNTIME_IN_SERVER;
  // Replaces the reading of every XML form: (path, default) → object.
  static std::function<Ref<Object>(const Str&, const Ref<Object>&)> loadXmlAs;

  // Delegates that replace the file access of this loader.
  std::function<Ref<Object>(const Str&)> loadTemplate;
  std::function<void(const Str&, std::function<void(Ref<Object>)>)> loadTemplateAsync;
  std::function<Ref<CommonLang::Array<Str>>(const Str&)> loadList;
  std::function<Ref<CommonLang::Stream>(const Str&)> loadScene;
  std::function<void(const Str&, std::function<void(Ref<CommonLang::Stream>)>)> loadSceneAsync;
  std::function<Str(const Str&)> loadAllText;

  const Str& DataRoot() const { return dir; }
  IExternalizableFactory* Factory() const { return factory; }
  TemplateManager& Templates() const { return *templates; }
  const Ref<TemplateManager>& TemplatesRef() const { return templates; }
  bool IsClientData() const { return is_client_mode; }
  const EditorLoadSummary& LastLoadSummary() const { return mSummary; }

  // Loads the whole root. Throws on the first failure of a step (logged);
  // files the readers cannot read are reported in the summary instead.
  const EditorLoadSummary& LoadAllTemplates(bool client = false);
  void LoadCFG();
  Str LoadResVersion();
  void LoadTerrainDefinitionMap();
  // The listed file paths of a kind folder (e.g. "/units").
  Ref<CommonLang::Array<Str>> LoadList(const Str& subdir);

  // Reads one template and registers it by class; none when there is none.
  Ref<Object> LoadTemplate(const TypeMeta& type, const Str& file);
  template <class T>
  Ref<T> LoadTemplate(const Str& file) {
    return std::dynamic_pointer_cast<T>(LoadTemplate(T::StaticType(), file));
  }
  void LoadTemplateAsync(const TypeMeta& type, const Str& file);

  // Reads one data file in binary or XML form; none when absent or
  // unreadable (logged).
  virtual Ref<Object> LoadData(const TypeMeta& type, const Str& file);
  template <class T>
  Ref<T> LoadData(const Str& file) {
    return std::dynamic_pointer_cast<T>(LoadData(T::StaticType(), file));
  }

  Ref<SceneData> LoadScene(int32_t id);
  void LoadScene(int32_t id, std::function<void(Ref<SceneData>)> callback);
  Ref<SceneData> LoadScene(int32_t id, bool cache, bool client_data, bool clone);
  virtual Ref<SceneData> LoadScene(const Str& file, bool cache, bool client_data);
  void LoadSceneAsync(const Str& file, bool cache, bool client_data, std::function<void(Ref<SceneData>)> callback);
  Ref<List<Ref<SceneData>>> CacheAllScenes();
  Ref<List<int32_t>> ListScenes();
  bool ExistSceneInCache(int32_t id) const { return scenes.ContainsKey(id); }
  Ref<EditorTemplatesData> AllTemplatesExcludeScenes() const;

  // ---- Static helpers ----
  static Ref<Object> LoadXmlAs(const TypeMeta& type, const Str& path, const Ref<Object>& default_value);
  static Ref<Object> LoadXmlAs(const TypeMeta& type, const Str& path, Logger* log, const Ref<Object>& default_value);
  static Ref<Object> LoadDataFromBin(const TypeMeta& type, const Str& file, IExternalizableFactory* factory);
  // One binary record: the s32 type id (0 or unknown: none), then the
  // record of that type, which must be a `type` (any, for null); bytes
  // left after it are an IOException. The stream is not closed.
  static Ref<Object> ReadBinRecord(const TypeMeta* type, CommonLang::Stream& stream,
                                   IExternalizableFactory* factory);
  static Ref<Object> DataFromXML(const TypeMeta& type, const Str& text);
  static Str DataToXmlText(const Ref<Object>& data);
  static Ref<CommonLang::ByteArray> DataToBin(const Ref<Object>& data, IExternalizableFactory* factory);
  static Ref<CommonLang::ByteArray> SaveDataToBin(const Str& file, const Ref<Object>& data,
                                                  IExternalizableFactory* factory);
  static bool ValidateBin(const Ref<Object>& data, IExternalizableFactory* factory, Str& xml, Str& retxml);
  static Str GenLocalizationCsv(const EditorTemplatesData& templates, CommonLang::AtomicFloat* percent = nullptr);
  // Applies a localisation table; rows naming a field that is not marked
  // for localisation are logged and skipped.
  static void LoadLocalizationCsv(EditorTemplatesData& templates, const Str& csv_text,
                                  CommonLang::AtomicInteger* progress = nullptr);

 private:
  Str ScenePath(int32_t id) const;
  Ref<SceneData> ReadSceneStream(const Ref<CommonLang::Stream>& stream);
  Ref<Object> Register(const Ref<Object>& data);
  void Fail(const Str& path, const Str& message, const Str& member = Str());
  // LoadXmlAs (same logging and fallback) that also records a missing or
  // unparseable file and each member that fails to read.
  Ref<Object> LoadXmlChecked(const TypeMeta& type, const Str& path, const Ref<Object>& default_value);

  Ref<Logger> log;
  CommonLang::HashMap<int32_t, Ref<SceneData>> scenes;
  Str dir;
  IExternalizableFactory* factory;
  Ref<TemplateManager> templates;
  bool is_client_mode;
  EditorLoadSummary mSummary;
};

}  // namespace CommonAI::Zone::ZoneEditor
