/*
 * Loads battle data by path as bytes, streams, text, path lists, decoded templates or XML objects,
 * and keeps a process-wide store of JSON configs. Loads made on an instance go through Stream,
 * which locks the instance's asset loader only while the stream is fetched; decoding happens
 * outside the lock. The JSON configs take another way: a loader given by the caller fills the
 * store, which has its own lock. They must be loaded before LoadJson is asked for them.
 */
#include "battle_flow/data/battle_res_load.h"

#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/binding/reflection_util.h"
#include "base/binding/xml_util.h"
#include "base/files/confined_folder.h"
#include "base/io/externalizable.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "battle_play/client_editor_mgr.h"
#include "game_utils/fun.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"

using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::Array;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Points to the instance built last, without owning it; null before the first.
std::atomic<BattleResLoad*> gInstance{nullptr};

// The battle JSON configs, in load order.
struct JsonConfig {
  const char* key;
  const char* path;
};
constexpr JsonConfig kJsonConfigs[] = {
    {"HeroUnit", "GameEditor/data/config/HeroUnit"}, {"HeroUnitLv", "GameEditor/data/config/HeroUnitLv"},
    {"Skill", "GameEditor/data/config/Skill"},       {"Buff", "GameEditor/data/config/Buff"},
    {"PetUnit", "GameEditor/data/config/PetUnit"},   {"PetUnitLv", "GameEditor/data/config/PetUnitLv"},
};

struct JsonStore {
  std::mutex lock;
  std::unordered_map<std::string, std::string> texts;
};

JsonStore& Json() {
  // Built on first use, which C++ makes thread-safe, so callers do not depend on the order in
  // which globals are initialised.
  static JsonStore store;
  return store;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // For " ab\r" first is 1 and the last non-blank is 2, giving length 2 and "ab". The result is a
  // view into the input and must not outlive it.
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// Gives at least one part, and keeps empty ones: "a;b;" yields "a", "b" and "". The parts are
// views into text.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Closes the stream when the decode ends, also by an exception.
struct Closer {
  // Not owned: the stream must outlive this guard.
  CommonLang::Stream& stream;
  ~Closer() { stream.Close(); }
};

}  // namespace

BattleResLoad::BattleResLoad() : assetLoader(std::make_unique<AssetLoader>()) { gInstance.store(this); }

BattleResLoad::~BattleResLoad() {
  BattleResLoad* self = this;
  // Clears the pointer only if it still names this object. With A built and then B, destroying A
  // leaves B in place. The local is needed because a failed exchange writes the current value into
  // it.
  gInstance.compare_exchange_strong(self, nullptr);
}

BattleResLoad* BattleResLoad::Instance() noexcept { return gInstance.load(); }

Str BattleResLoad::DataRoot() {
  const auto* mgr = HalvoCommon::ClientEditorMgr::Instance();
  // Callers append the subfolder directly, so the separator has to be in the root or at the start
  // of the subfolder.
  return mgr != nullptr && !mgr->GameEditorData.IsNullOrEmpty() ? mgr->GameEditorData : Str(kDefaultDataRoot);
}

CommonLang::IExternalizableFactory* BattleResLoad::Factory() {
  const auto* mgr = HalvoCommon::ClientEditorMgr::Instance();
  if (mgr != nullptr && mgr->EditorTemplates != nullptr && mgr->EditorTemplates->Factory() != nullptr)
    return mgr->EditorTemplates->Factory();
  // Used when the manager, its templates or their factory is absent, so the result is never null.
  return &CommonAI::Zone::TemplateManager::MessageCodec();
}

std::shared_ptr<CommonLang::MemoryStream> BattleResLoad::Stream(const Str& path) {
  if (path.IsNullOrEmpty()) return nullptr;
  // Guards the loader, not the stream it returns, which the caller reads after the lock is
  // released.
  std::lock_guard<std::recursive_mutex> guard(mLock);
  return assetLoader->LoadStream(path.view());
}

bool BattleResLoad::ExistData(const Str& path) {
  if (path.IsNullOrEmpty()) return false;
  std::lock_guard<std::recursive_mutex> guard(mLock);
  if (assetLoader->IsExist(path.view())) return true;
  // The asset loader only knows bundles; an unpacked folder answers by its
  // table.
  return ResourceManager::ResourceType == ResourceType::Local &&
         ResourceManager::LocalResFullPaths.contains(path.str());
}

Ref<CommonLang::ByteArray> BattleResLoad::LoadData(const Str& path) {
  const auto stream = Stream(path);
  // Null means no stream was found; an existing empty file gives an array of length 0.
  if (stream == nullptr) return nullptr;
  auto bytes = New<CommonLang::ByteArray>(static_cast<int32_t>(stream->Length()));
  stream->Read(bytes->Span());
  return bytes;
}

Ref<CommonLang::Stream> BattleResLoad::LoadDataAsStream(const Str& path) { return Stream(path); }

Str BattleResLoad::LoadJsonFile(const Str& path) {
  const auto stream = Stream(path);
  // LoadList tests for this null value to tell a list that could not be opened.
  if (stream == nullptr) return Str();
  std::string text(static_cast<size_t>(stream->Length()), '\0');
  stream->Read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  return Str(std::move(text));
}

std::vector<Str> BattleResLoad::ListPaths(std::string_view text, const Str& root, const Str& subdir,
                                         std::vector<std::string>* refused) {
  std::vector<Str> files;
  for (std::string_view line : Split(text, '\n')) {
    const auto fields = Split(line, ';');
    // Skips lines without a ';', such as the empty part after a final newline, without reporting
    // them.
    if (fields.size() < 2) continue;
    // The name is the last field, and trimming also removes the '\r' of a CRLF line. With root
    // "R/" and subdir "unit", the line "1;x;hero\r" gives "R/unit/hero".
    const std::string_view name = Trim(fields.back());
    try {
      // Checked before the name is joined to the folder. A refusal drops this entry only, and the
      // following lines are still read.
      CommonLang::CheckConfinedName(name, CommonLang::NameForm::Path, "list entry", root.str());
    } catch (const CommonLang::PathRefusedException& e) {
      if (refused != nullptr) refused->push_back(e.what());
      continue;
    }
    files.push_back(root + subdir + "/" + Str(name));
  }
  return files;
}

Ref<Array<Str>> BattleResLoad::LoadList(const Str& subdir) {
  // Taken once, so the list and the paths built from it share a root even if the manager's setting
  // changes meanwhile.
  const Str root = DataRoot();
  const Str path = root + subdir + "/list";
  const Str text = LoadJsonFile(path);
  if (text.IsNull()) {
    Fun::LogErr("LoadList Error : " + path.str());
    return nullptr;
  }
  std::vector<std::string> refused;
  const std::vector<Str> files = ListPaths(text.view(), root, subdir, &refused);
  for (const std::string& why : refused) Fun::LogErr("LoadList Error : " + path.str() + " : " + why);
  // Sized by the accepted entries, so refused names leave no gaps. A list without usable lines
  // gives an empty array, not null.
  auto out = New<Array<Str>>(static_cast<int32_t>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) (*out)[static_cast<int32_t>(i)] = files[i];
  return out;
}

Ref<CommonLang::Stream> BattleResLoad::LoadScene(const Str& file) {
  if (EditorTemplates::DEFAULT_LOAD_FROM_BIN)
    if (auto stream = Stream(file)) return stream;
  std::string_view name = file.view();
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  // A dot counts only after the last slash: "map/s1.xml" becomes "map/s1", while "v1.2/s1" stays
  // whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) name = name.substr(0, dot);
  return Stream(Str(name));
}

Ref<Object> BattleResLoad::LoadTemplate(const Str& file, const CommonLang::TypeMeta* type) {
  if (EditorTemplates::DEFAULT_LOAD_FROM_BIN) {
    const Str bin = file + ".xml";
    // The first stream found decides the result: if its record decodes to null, the plain name is
    // not tried. Only a missing stream is logged and falls back.
    if (auto stream = Stream(bin)) return LoadDataByStream(stream, type);
    Fun::LogErr("LoadData Bin Error : " + bin.str() + ".bin");
  }
  if (auto stream = Stream(file)) return LoadDataByStream(stream, type);
  Fun::LogErr("LoadData Xml Error : " + file.str() + ".xml");
  return nullptr;
}

Ref<Object> BattleResLoad::LoadDataByStream(const Ref<CommonLang::Stream>& stream, const CommonLang::TypeMeta* type) {
  if (stream == nullptr) return nullptr;
  // Declared before the decode so that it closes the stream after ReadBinRecord has finished. The
  // caller's stream is therefore used up by this call.
  const Closer closer{*stream};
  return EditorTemplates::ReadBinRecord(type, *stream, Factory());
}

Ref<Object> BattleResLoad::LoadXmlAs(const Str& path, const Ref<Object>&, const CommonLang::TypeMeta* type) {
  BattleResLoad* self = Instance();
  // Having no instance is treated like a missing file: logged, and null returned.
  const auto stream = self != nullptr ? self->Stream(path) : nullptr;
  if (stream == nullptr) {
    Fun::LogErr("LoadXml Error : " + path.str());
    return nullptr;
  }
  if (stream->Length() == 0) {
    // Closed here because LoadXML, which otherwise does it, is not reached. An empty file gives
    // null without a log entry.
    stream->Close();
    return nullptr;
  }
  // LoadXML closes the stream, also when the parse fails.
  const auto document = CommonLang::XmlUtil::LoadXML(*stream, true);
  const CommonLang::Dyn value = type != nullptr ? CommonLang::XmlUtil::XmlToObject(type, document, nullptr)
                                                : CommonLang::XmlUtil::XmlToObject(document, nullptr);
  if (value.IsNull()) return nullptr;
  auto object = value.ObjectRef();
  // Objects of a derived type pass. A mismatch throws instead of returning null, so callers can
  // tell it from absent data.
  if (type != nullptr && object != nullptr && !type->IsAssignableFrom(object->GetTypeMeta()))
    throw CommonLang::InvalidCastException("Specified cast is not valid.");
  return object;
}

void BattleResLoad::LoadJsonConfig(AssetLoader& loader, const Str& key, const Str& path) {
  const auto stream = loader.LoadStream(path.view());
  if (stream == nullptr) return;
  std::string text(static_cast<size_t>(stream->Length()), '\0');
  stream->Read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  // The store is locked only after the file has been read, so LoadJson does not wait on asset
  // access.
  JsonStore& store = Json();
  std::lock_guard<std::mutex> guard(store.lock);
  // The first text under a key stays; loading again reads the file but changes nothing until the
  // store is cleared.
  store.texts.try_emplace(key.str(), std::move(text));
}

void BattleResLoad::LoadAllJsonFile() {
  AssetLoader loader;
  for (const JsonConfig& config : kJsonConfigs) LoadJsonConfig(loader, config.key, config.path);
  loader.Destroy();
}

Platform::Engine::Routine BattleResLoad::LoadAllJsonFile(AssetLoader& loader) {
  for (const JsonConfig& config : kJsonConfigs) {
    LoadJsonConfig(loader, config.key, config.path);
    // Waits after each config, the last included, so the six entries take six waits. The loader is
    // held by reference and must outlive the routine.
    co_await Platform::Engine::NextFrame{};
  }
}

Str BattleResLoad::LoadJson(const Str& key) {
  JsonStore& store = Json();
  std::lock_guard<std::mutex> guard(store.lock);
  const auto found = store.texts.find(key.str());
  // A key whose file was missing or not yet loaded gives a null Str, with no log entry.
  return found != store.texts.end() ? Str(found->second) : Str();
}

void BattleResLoad::Destroy() {
  // The same lock as in Stream, so a fetch in progress finishes before the loader is destroyed.
  std::lock_guard<std::recursive_mutex> guard(mLock);
  assetLoader->Destroy();
}

void BattleResLoad::ResetForTests() {
  JsonStore& store = Json();
  std::lock_guard<std::mutex> guard(store.lock);
  // Empties the JSON texts only; the current instance and its loader are untouched.
  store.texts.clear();
}
