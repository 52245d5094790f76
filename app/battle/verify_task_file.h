#pragma once

// Verification task files: a battle the server asks the client to re-run,
// as a small JSON object.
//
//   { "funcId": 7, "verifyUid": 902523224660536304, "teamUnitId": 5,
//     "home": <formation>, "visits": [<formation>, ...],
//     "scene": { "templateID": 9001, "stageName": "stage 1" } }
//
// Formations are formation files' objects (formation_file.h). "teamUnitId"
// (default 0) and "stageName" (default empty) are optional; unknown
// members are refused. A task the queue would drop (a zero id, no visiting
// formation) reads: the queue decides.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"

namespace CommonAI::Zone {
class TemplateManager;
}
namespace HalvoCommon {
class StageScene;
}

namespace tolvane {

// A task is a few formations; the limit keeps a mistaken file from being
// read whole.
inline constexpr size_t kMaxVerifyTaskFileBytes = 1u << 20;
inline constexpr size_t kMaxVerifyTaskVisits = 16;

struct VerifyTask {
  int32_t funcId = 0;
  int64_t verifyUid = 0;
  int64_t teamUnitId = 0;
  CommonLang::Ref<HalvoCommon::Formation> home;
  std::vector<CommonLang::Ref<HalvoCommon::Formation>> visits;
  CommonLang::Ref<HalvoCommon::StageScene> scene;
};

// Throws FormationFileError naming the file and the field.
VerifyTask ReadVerifyTaskFile(const std::filesystem::path& file, const CommonAI::Zone::TemplateManager* templates);
VerifyTask ParseVerifyTask(std::string_view text, const std::string& name,
                           const CommonAI::Zone::TemplateManager* templates);

}  // namespace tolvane
