/*
 * Answers template lookups through a replaceable source. ActorRes asks for the current source on
 * each call and keeps no result, so a newly installed source takes effect with the next lookup.
 * The default source likewise fetches the editor manager instance each time, so it follows a
 * manager that appears or goes away.
 */
#include "anim/skeleton/actor_res.h"

#include "battle_play/client_editor_mgr.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"

namespace {

const ActorResSource kActorResDefaultSource;
const ActorResSource* gActorResSource = nullptr;

}  // namespace

CommonLang::Ref<CommonAI::Zone::UnitInfo> ActorResSource::LoadUnitInfo(int32_t templateID) const {
  const HalvoCommon::ClientEditorMgr* editor = HalvoCommon::ClientEditorMgr::Instance();
  return editor != nullptr ? editor->GetUnitInfo(templateID) : nullptr;
}

CommonLang::Ref<CommonAI::Zone::SkillTemplate> ActorResSource::LoadSkill(int32_t templateID) const {
  const HalvoCommon::ClientEditorMgr* editor = HalvoCommon::ClientEditorMgr::Instance();
  // A manager can exist while its Templates are null, so both are tested before the skill lookup.
  if (editor == nullptr || editor->Templates == nullptr) return nullptr;
  return editor->Templates->getSkill(templateID);
}

const ActorResSource& ActorResSource::Current() {
  return gActorResSource != nullptr ? *gActorResSource : kActorResDefaultSource;
}

void ActorResSource::Install(const ActorResSource* source) noexcept { gActorResSource = source; }

CommonLang::Ref<CommonAI::Zone::UnitInfo> ActorRes::GetActorUnitInfo(int32_t templateID) {
  return ActorResSource::Current().LoadUnitInfo(templateID);
}

CommonLang::Ref<CommonAI::Zone::SkillTemplate> ActorRes::GetSkillTemplate(int32_t templateID) {
  return ActorResSource::Current().LoadSkill(templateID);
}
