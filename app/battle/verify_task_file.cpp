/*
 * Turns a verification task's JSON text into a VerifyTask by checking and copying one member after
 * another; the first bad one throws, so a caller gets a whole task or none. The file variant reads
 * the text under a size limit and passes it on with the path as the document's name. Nested
 * formations go to the formation reader under a longer name, which keeps its messages pointing
 * into the task.
 */
#include "app/battle/verify_task_file.h"

#include <limits>
#include <string>

#include "app/battle/formation_file.h"
#include "battle_play/client_editor_mgr.h"

namespace tolvane {

using nlohmann::json;

VerifyTask ParseVerifyTask(std::string_view text, const std::string& name,
                           const CommonAI::Zone::TemplateManager* templates) {
  const JsonFields f(name);
  const json root = f.Parse(text);
  if (!root.is_object()) f.Fail("", "expected an object");
  f.OnlyMembers(root, "", {"funcId", "verifyUid", "teamUnitId", "home", "visits", "scene"});
  VerifyTask task;
  task.funcId = f.S32(root, "", "funcId");
  task.verifyUid = f.Integer(root, "", "verifyUid", std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max());
  // Only an absent member keeps the default 0; one that is present has to pass the integer check.
  if (root.contains("teamUnitId"))
    task.teamUnitId = f.Integer(root, "", "teamUnitId", std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max());
  const auto home = root.find("home");
  if (home == root.end()) f.Fail("home", "missing");
  task.home = FormationFromJson(*home, name + ": home", templates);
  const auto visits = root.find("visits");
  if (visits == root.end()) f.Fail("visits", "missing");
  if (!visits->is_array()) f.Fail("visits", "expected an array");
  // Checked before any visiting formation is converted; exactly 16 still pass.
  if (visits->size() > kMaxVerifyTaskVisits)
    f.Fail("visits", "more than " + std::to_string(kMaxVerifyTaskVisits) + " formations");
  // The index goes into the name, so a fault in the second formation of a.json is reported under
  // "a.json: visits[1]".
  for (size_t i = 0; i < visits->size(); ++i)
    task.visits.push_back(FormationFromJson((*visits)[i], name + ": visits[" + std::to_string(i) + "]", templates));
  const auto scene = root.find("scene");
  if (scene == root.end()) f.Fail("scene", "missing");
  if (!scene->is_object()) f.Fail("scene", "expected an object");
  f.OnlyMembers(*scene, "scene", {"templateID", "stageName"});
  task.scene = CommonLang::New<HalvoCommon::StageScene>();
  task.scene->templateID = f.S32(*scene, "scene", "templateID");
  if (const auto stage = scene->find("stageName"); stage != scene->end()) {
    if (!stage->is_string()) f.Fail("scene.stageName", "expected a text");
    task.scene->stageName = stage->get<std::string>();
  }
  return task;
}

VerifyTask ReadVerifyTaskFile(const std::filesystem::path& file, const CommonAI::Zone::TemplateManager* templates) {
  return ParseVerifyTask(ReadLimitedFile(file, kMaxVerifyTaskFileBytes), file.string(), templates);
}

}  // namespace tolvane
