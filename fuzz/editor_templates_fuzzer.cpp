// Feeds a data root to the editor data loader from memory: the catalogue
// load (lists, version text, config and config_ext, terrain brushes,
// templates), then every listed scene loaded for play, cloned and its
// terrain built.
//
// Input: one flag byte (bit 0: templates in binary form, bit 1: client
// mode), then per file 0x1E, its path below the root, '\n' and its bytes
// (testdata/gen/fuzz_seeds.py writes the seeds).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/io/resource.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::Ref;
using CommonLang::Str;

constexpr std::string_view kRoot = "/fuzz";

// The files of one input; anything else is absent.
class MemoryRoot : public CommonLang::IResourceLoader {
 public:
  void Reset(std::string_view framed) {
    mFiles.clear();
    size_t pos = framed.find('\x1e');
    while (pos != std::string_view::npos) {
      const size_t next = framed.find('\x1e', pos + 1);
      std::string_view file =
          framed.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1);
      const size_t eol = file.find('\n');
      if (eol != std::string_view::npos) {
        mFiles[std::string(kRoot) + "/" + std::string(file.substr(0, eol))] =
            std::string(file.substr(eol + 1));
      }
      pos = next;
    }
  }
  bool ExistData(const Str& path) override { return mFiles.count(path.str()) != 0; }
  Ref<CommonLang::ByteArray> LoadData(const Str& path) override {
    const auto it = mFiles.find(path.str());
    if (it == mFiles.end()) return nullptr;
    auto bytes = CommonLang::New<CommonLang::ByteArray>(static_cast<int32_t>(it->second.size()));
    std::copy(it->second.begin(), it->second.end(), bytes->Span().begin());
    return bytes;
  }
  Ref<CommonLang::Stream> LoadDataAsStream(const Str&) override { return nullptr; }

 private:
  std::map<std::string, std::string> mFiles;
};

std::shared_ptr<MemoryRoot> gRoot;
// FUZZ_SHOW=1 prints what each input loaded (for reading a reproducer).
bool gShow = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  gShow = std::getenv("FUZZ_SHOW") != nullptr;
  gRoot = std::make_shared<MemoryRoot>();
  CommonLang::Resource::SetLoader(gRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const bool client = (flags & 2) != 0;
  gRoot->Reset(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  EditorTemplates::DEFAULT_LOAD_FROM_BIN = (flags & 1) != 0;

  EditorTemplates loader(Str(kRoot), &TemplateManager::MessageCodec(), client);
  try {
    const auto& summary = loader.LoadAllTemplates(client);
    if (gShow) {
      std::fprintf(stderr, "listed %d, loaded %d\n", summary.Listed, summary.Loaded);
      for (const auto& f : summary.Failures)
        std::fprintf(stderr, "  %s: %s\n", f.path.c_str(), f.message.c_str());
    }
  } catch (const std::exception& e) {
    if (gShow) std::fprintf(stderr, "refused: %s\n", e.what());
    tolvane_fuzz::CheckRefusal("LoadAllTemplates", e);
  }
  const auto ids = loader.ListScenes();
  for (int32_t i = 0; i < ids->Count() && i < 4; ++i) {
    try {
      const auto scene = loader.LoadScene((*ids)[i], true, client, true);
      if (gShow)
        std::fprintf(stderr, "scene %d: %s\n", (*ids)[i], scene != nullptr ? "read" : "none");
      if (scene == nullptr) continue;
      scene->GetSerialDatas();
      scene->ZoneData();
    } catch (const std::exception& e) {
      tolvane_fuzz::CheckRefusal("LoadScene", e);
    }
  }
  return 0;
}
