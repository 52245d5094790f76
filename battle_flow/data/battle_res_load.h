#pragma once

// BattleResLoad: the battle's bridge from the zone engine's data loading to
// the game's resources. It is the process-wide Resource loader while the
// battle data manager lives, serves the editor templates' hooks (templates,
// kind lists, scenes, XML objects) and holds the battle JSON configs as
// unparsed texts for the scripts. Everything it reads goes through its own
// AssetLoader, so Destroy releases it all; later loads read again.
//
// List files are data from outside: each line's name must stay inside the
// data root (no "..", absolute path, backslash or NUL). A refused line is
// one error log; the other lines still load.
//
// Threading: loads run on the main thread (the AssetLoader is main-thread
// only; a lock keeps a stray Resource call from another thread from
// racing it). LoadJson may be read from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/io/resource.h"
#include "base/io/stream.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "platform/engine/routine.h"

class AssetLoader;

namespace CommonLang {
class IExternalizableFactory;
class MemoryStream;
class TypeMeta;
}  // namespace CommonLang

class BattleResLoad : public CommonLang::IResourceLoader {
 public:
  // The editor data root used while no data manager names one.
  static constexpr const char* kDefaultDataRoot = "GameEditor/data";

  BattleResLoad();
  ~BattleResLoad() override;
  BattleResLoad(const BattleResLoad&) = delete;
  BattleResLoad& operator=(const BattleResLoad&) = delete;

  // The last one constructed that is still alive, or null.
  static BattleResLoad* Instance() noexcept;

  AssetLoader& Loader() noexcept { return *assetLoader; }

  // --- IResourceLoader ---
  bool ExistData(const CommonLang::Str& path) override;
  CommonLang::Ref<CommonLang::ByteArray> LoadData(const CommonLang::Str& path) override;
  CommonLang::Ref<CommonLang::Stream> LoadDataAsStream(const CommonLang::Str& path) override;

  // The text of the text asset at `path`; null when it does not exist.
  CommonLang::Str LoadJsonFile(const CommonLang::Str& path);

  // --- EditorTemplates hooks ---
  // The paths listed by root + subdir + "/list"; null when there is none
  // (logged "LoadList Error : " + path).
  CommonLang::Ref<CommonLang::Array<CommonLang::Str>> LoadList(const CommonLang::Str& subdir);
  // The paths of a "list" file's text: root + subdir + "/" + each line's
  // last ';' field, trimmed; lines of one field skipped; a name that would
  // leave the root skipped, its reason added to `refused` when given.
  static std::vector<CommonLang::Str> ListPaths(std::string_view text, const CommonLang::Str& root,
                                                const CommonLang::Str& subdir, std::vector<std::string>* refused);
  // The scene stream of `file` (binary), or of `file` before its last ".".
  CommonLang::Ref<CommonLang::Stream> LoadScene(const CommonLang::Str& file);
  // One binary template: file + ".xml" first while DEFAULT_LOAD_FROM_BIN is
  // set, then `file`; none (logged) when neither exists. A record of
  // another kind than `type` (when given) throws InvalidCastException.
  CommonLang::Ref<CommonLang::Object> LoadTemplate(const CommonLang::Str& file,
                                                   const CommonLang::TypeMeta* type = nullptr);
  template <class T>
  CommonLang::Ref<T> LoadTemplate(const CommonLang::Str& file) {
    return std::dynamic_pointer_cast<T>(LoadTemplate(file, &T::StaticType()));
  }
  // Decodes an s32 type id and that type's fields; none for id 0 or an id
  // the factory does not know. The stream is closed in every case; a
  // decoding error (also bytes left after the record) reaches the caller
  // after that.
  CommonLang::Ref<CommonLang::Object> LoadDataByStream(const CommonLang::Ref<CommonLang::Stream>& stream,
                                                       const CommonLang::TypeMeta* type = nullptr);
  // The object of the XML document at `path` (the root's type, or `type`
  // when given); none when missing (logged "LoadXml Error : " + path) or
  // empty. `default_value` is not used, as the hook's callers expect.
  static CommonLang::Ref<CommonLang::Object> LoadXmlAs(const CommonLang::Str& path,
                                                       const CommonLang::Ref<CommonLang::Object>& default_value,
                                                       const CommonLang::TypeMeta* type = nullptr);

  // --- battle JSON configs ---
  // The six configs at once through a loader of their own.
  static void LoadAllJsonFile();
  // One config per frame, through the caller's loader, which must outlive
  // the routine.
  static Platform::Engine::Routine LoadAllJsonFile(AssetLoader& loader);
  // Adds the text at `path` under `key` unless the key has one already.
  static void LoadJsonConfig(AssetLoader& loader, const CommonLang::Str& key, const CommonLang::Str& path);
  // The stored text; null when the key was not loaded.
  static CommonLang::Str LoadJson(const CommonLang::Str& key);

  // Releases everything loaded; the loader stays usable.
  void Destroy();

  // Forgets the JSON configs.
  static void ResetForTests();

 private:
  std::shared_ptr<CommonLang::MemoryStream> Stream(const CommonLang::Str& path);
  static CommonLang::Str DataRoot();
  static CommonLang::IExternalizableFactory* Factory();

  std::unique_ptr<AssetLoader> assetLoader;
  std::recursive_mutex mLock;
};
