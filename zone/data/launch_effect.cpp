/*
 * Registers the effect record and its enums, builds body-bound effects, and copies, writes and
 * reads effects. Each record carries a serial number from its ISNData base, which goes first in
 * the binary form and is kept by clones, so a copy still answers to the number that events use. An
 * effect can own two further effects for its ends, so cloning recurses into them. Nothing here
 * plays an effect, but IsUnitTarget can change the record it is asked about.
 */
#include "zone/data/launch_effect.h"

#include "base/binding/message_type_attribute.h"
#include "zone/data/record_io_internal.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;

// The header gives these enumerators explicit numbers and the records carry them in binary form,
// so renumbering one would change the meaning of data already written.
CL_ENUM(LaunchEffectTarget, "CommonAI.Zone.LaunchEffectTarget", Unit, Scene) {}
CL_ENUM(LaunchEffectLayer, "CommonAI.Zone.LaunchEffectLayer", Layer_Ground, Layer_Body, Layer_Upper,
        Layer_Top) {}
CL_ENUM(LinkEffectType, "CommonAI.Zone.LinkEffectType", Straight, FromTo) {}

CL_TYPE(LaunchEffect, "CommonAI.Zone.LaunchEffect", ISNData, CommonLang::ICloneable) {
  t.Attr<MessageTypeAttribute>(0x4009);
  // RealyOffsetZ is listed, so reflection sees it, although the binary form and the clone both
  // skip it.
  CL_FIELDS(t, Name, LaunchEffectTarget, LaunchEffectLayer, BindBody, BindPartName, IsBindTarget,
            ScaleToBodySize, SoundName, EarthQuakeMS, EarthQuakeXYZ, Tag, CameraAnimation,
            isSameUnitDirection, isSameUnitTargetZ, IsSameDirectionToPos, BindScreen, EffectTimeMS,
            IsLoop, OffsetX, OffsetY, OffsetZ, isLinkEffect, LinkEffectType, LineWidth,
            LinkFromUseFrameCount, TargetEffect, LinkTargetEffect, IsSceneCenter, RealyOffsetZ);
}

// The new record gets a fresh serial number. IsBindTarget is not touched and stays true, its
// default, which suits a unit effect.
Ref<LaunchEffect> LaunchEffect::CreateBindBodyEffect(const Str& name, const Str& boneName,
                                                     float scale) {
  auto ret = CommonLang::New<LaunchEffect>();
  ret->Name = name;
  ret->LaunchEffectTarget = Zone::LaunchEffectTarget::Unit;
  // Has to be set, as a new effect starts on Layer_Ground.
  ret->LaunchEffectLayer = Zone::LaunchEffectLayer::Layer_Body;
  ret->BindBody = true;
  ret->BindPartName = boneName;
  ret->ScaleToBodySize = scale;
  return ret;
}

// Take a new effect whose target is then set to Scene: IsBindTarget is still true from its
// default, so the first call clears it and returns false, and a second call returns false without
// writing. Setting the target back to Unit later does not bring the flag back.
bool LaunchEffect::IsUnitTarget() {
  // The field has the same name as its enum type and hides it inside the class, so the type has to
  // be written with Zone:: in front.
  if (LaunchEffectTarget != Zone::LaunchEffectTarget::Unit) {
    // Written only when set, so an effect already cleared is merely read.
    if (IsBindTarget) IsBindTarget = false;
    return false;
  }
  return true;
}

// Making the record draws a new serial number, which the next line replaces with the source's; the
// drawn one is simply left unused.
Ref<LaunchEffect> LaunchEffect::CloneLaunchEffect() const {
  auto ret = CommonLang::New<LaunchEffect>();
  // The setter also raises the process-wide marks. If this thread's block stands at 10 and the
  // source's serial is 300, the next record made on this thread comes from a new block.
  ret->SerialNumber(SerialNumber());
  ret->Name = Name;
  ret->LaunchEffectTarget = LaunchEffectTarget;
  ret->LaunchEffectLayer = LaunchEffectLayer;
  ret->BindBody = BindBody;
  ret->BindPartName = BindPartName;
  ret->IsBindTarget = IsBindTarget;
  ret->ScaleToBodySize = ScaleToBodySize;
  ret->SoundName = SoundName;
  ret->EarthQuakeMS = EarthQuakeMS;
  ret->EarthQuakeXYZ = EarthQuakeXYZ;
  ret->Tag = Tag;
  ret->CameraAnimation = CameraAnimation;
  ret->isSameUnitDirection = isSameUnitDirection;
  ret->isSameUnitTargetZ = isSameUnitTargetZ;
  ret->IsSameDirectionToPos = IsSameDirectionToPos;
  ret->BindScreen = BindScreen;
  ret->EffectTimeMS = EffectTimeMS;
  ret->IsLoop = IsLoop;
  ret->OffsetX = OffsetX;
  ret->OffsetY = OffsetY;
  ret->OffsetZ = OffsetZ;
  ret->isLinkEffect = isLinkEffect;
  ret->LinkEffectType = LinkEffectType;
  ret->LineWidth = LineWidth;
  ret->LinkFromUseFrameCount = LinkFromUseFrameCount;
  // Recurses through both end effects, each copy keeping its own serial number. The chain must end
  // in none: an effect that led back to itself would never finish cloning.
  ret->TargetEffect = TargetEffect != nullptr ? TargetEffect->CloneLaunchEffect() : nullptr;
  ret->LinkTargetEffect =
      LinkTargetEffect != nullptr ? LinkTargetEffect->CloneLaunchEffect() : nullptr;
  ret->IsSceneCenter = IsSceneCenter;
  // RealyOffsetZ stays 0: the client works it out again for each copy.
  return ret;
}

Ref<List<Ref<LaunchEffect>>> LaunchEffect::CloneList(const Ref<List<Ref<LaunchEffect>>>& list) {
  return detail::CloneEach(list, [](const LaunchEffect& e) { return e.CloneLaunchEffect(); });
}

Str LaunchEffect::ToString() const {
  return Str("触发特效:") + Name;
}

// The base goes first because ReadExternal takes the serial number before anything else.
void LaunchEffect::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutUTF(Name);
  detail::PutByteEnum(output, LaunchEffectTarget);
  detail::PutByteEnum(output, LaunchEffectLayer);
  output.PutBool(BindBody);
  output.PutUTF(BindPartName);
  output.PutBool(IsBindTarget);
  output.PutF32(ScaleToBodySize);
  output.PutUTF(SoundName);
  output.PutS32(EarthQuakeMS);
  output.PutF32(EarthQuakeXYZ);
  output.PutUTF(Tag);
  output.PutUTF(CameraAnimation);
  output.PutS32(EffectTimeMS);
  output.PutBool(IsLoop);
  output.PutF32(OffsetX);
  output.PutF32(OffsetY);
  output.PutF32(OffsetZ);
  output.PutBool(isLinkEffect);
  detail::PutByteEnum(output, LinkEffectType);
  output.PutF32(LineWidth);
  output.PutS32(LinkFromUseFrameCount);
  // Both end effects are none by default, so none is an ordinary value here.
  output.PutExt(TargetEffect);
  output.PutExt(LinkTargetEffect);
  // These four flags came late to the format, after the end effects.
  output.PutBool(isSameUnitDirection);
  output.PutBool(IsSameDirectionToPos);
  output.PutBool(BindScreen);
  output.PutBool(isSameUnitTargetZ);
  output.PutBool(IsSceneCenter);
}

// Replaces the serial number drawn at construction with the one from the data, then reads the rest
// in the writer's order.
void LaunchEffect::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  Name = input.GetUTF();
  LaunchEffectTarget = detail::GetByteEnum<Zone::LaunchEffectTarget>(input);
  LaunchEffectLayer = detail::GetByteEnum<Zone::LaunchEffectLayer>(input);
  BindBody = input.GetBool();
  BindPartName = input.GetUTF();
  IsBindTarget = input.GetBool();
  ScaleToBodySize = input.GetF32();
  SoundName = input.GetUTF();
  EarthQuakeMS = input.GetS32();
  EarthQuakeXYZ = input.GetF32();
  Tag = input.GetUTF();
  CameraAnimation = input.GetUTF();
  EffectTimeMS = input.GetS32();
  IsLoop = input.GetBool();
  OffsetX = input.GetF32();
  OffsetY = input.GetF32();
  OffsetZ = input.GetF32();
  isLinkEffect = input.GetBool();
  LinkEffectType = detail::GetByteEnum<Zone::LinkEffectType>(input);
  LineWidth = input.GetF32();
  LinkFromUseFrameCount = input.GetS32();
  TargetEffect = input.GetExt<LaunchEffect>();
  LinkTargetEffect = input.GetExt<LaunchEffect>();
  // The late flags are read in the writer's order, which differs from the declarations:
  // isSameUnitTargetZ comes after BindScreen. All of them are bools, so a swap would go unnoticed
  // and only exchange their meanings.
  isSameUnitDirection = input.GetBool();
  IsSameDirectionToPos = input.GetBool();
  BindScreen = input.GetBool();
  isSameUnitTargetZ = input.GetBool();
  IsSceneCenter = input.GetBool();
}

}  // namespace CommonAI::Zone
