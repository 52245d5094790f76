#pragma once

// BuffTemplate: a timed state on a unit: its life time, key frames fired at
// given times or at a fixed interval, whether it harms, stacks, excludes
// other buffs or can be cancelled, the states it forces, an optional change
// of the unit's model and skills, the effects bound to the unit while it
// lasts, and the game's extension properties.
//
// The catalogue hands out buffs as copies (Clone), so each applied buff owns
// its template; the stored template is read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/base_key_frame.h"
#include "zone/data/properties.h"
#include "zone/data/template_data.h"

namespace CommonAI::Zone {

using CommonLang::Array;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class AttackProp;
class EnergyProp;
class LaunchEffect;
class LaunchSkill;
class LaunchSpell;
class LaunchTrigger;
class UseItem;

class BuffTemplate : public CommonLang::Object,
                     public ITemplateData,
                     public CommonLang::IExternalizable {
  CL_REFLECT(BuffTemplate)

  class KeyFrame : public BaseKeyFrame {
    CL_REFLECT(KeyFrame)
    KeyFrame();

    Ref<List<Ref<LaunchEffect>>> Effects;
    Ref<LaunchSpell> Spell;
    Ref<AttackProp> Attack;
    // The bearer uses an item at once.
    Ref<UseItem> Item;
    // Only the XML form carries it: the binary form and the copy leave it
    // out.
    Ref<EnergyProp> Energy;

    // FrameMS and clones of Spell, Effects, Attack and Item; the copy's
    // Energy stays none.
    Ref<KeyFrame> CloneKeyFrame() const;
    static Ref<List<Ref<KeyFrame>>> CloneList(const Ref<List<Ref<KeyFrame>>>& list);
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  // Takes Properties from the installed factory.
  BuffTemplate();

  int32_t ID = 0;
  Str Name;
  Str IconName;
  // Synchronised to clients.
  bool ClientVisible = true;
  int32_t LifeTimeMS = 0;
  // Fire HitKeyFrame every this many ms.
  int32_t HitIntervalMS = 0;
  // The interval key frame also fires at time 0.
  bool FirstTimeEnable = true;
  Ref<KeyFrame> HitKeyFrame;
  Ref<List<Ref<KeyFrame>>> KeyFrames;
  Ref<KeyFrame> EndKeyFrame;
  bool IsHarmful = false;
  bool IsCancelBySelf = false;
  // Several instances may coexist on one unit.
  bool IsDuplicating = false;
  bool IsRemoveOnSenderRemoved = false;
  // The animation the unit is held in while the buff lasts.
  Str LockStateAction;
  bool IsNoneBlock = false;
  bool IsInvisible = false;
  bool IsInvincible = false;
  // The unit may only use its normal attack.
  bool IsSilent = false;
  bool MakeStun = false;
  bool IsLink = false;
  // A unit trigger bound to the bearer while the buff lasts.
  Ref<LaunchTrigger> UnitTrigger;
  bool MakeAvatar = false;
  Str UnitFileName;
  bool UnitChangeSkills = false;
  // The normal attack while the skills are replaced.
  Ref<LaunchSkill> UnitBaseSkillID;
  Ref<List<Ref<LaunchSkill>>> UnitSkills;
  // Skill ids kept when the skills are replaced.
  Ref<List<int32_t>> UnitKeepSkillsID;
  bool IsOverlay = false;
  uint8_t MaxOverlay = 1;
  // Not shown on the status panel.
  bool IsPassive = false;
  Ref<List<Ref<LaunchEffect>>> BindingEffectList;
  // One effect per layer.
  Ref<List<Ref<LaunchEffect>>> OverlayBindingEffect;
  // A unit carries at most one buff of a non-zero category; an equal
  // priority replaces.
  int32_t ExclusiveCatgory = 0;
  int32_t ExclusivePriority = 0;
  Ref<IBuffProperties> Properties;
  // Custom text fields.
  Ref<Array<Str>> Attributes;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // A new template with every field copied: key frames, records, lists and
  // Properties cloned, UnitKeepSkillsID and Attributes as new collections of
  // the same values. The key frames' energy changes do not reach the copy.
  Ref<BuffTemplate> Clone() const;

  Str ToString() const override;
  // Starts with EditorPath.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
