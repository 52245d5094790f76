// The enumerations' descriptions and Fun's enumeration helpers.

#include "game_utils/fun_enums.h"

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "game_utils/fun.h"

CL_ENUM(UnitStatusEnum, "Game.GameMap.UnitStatusEnum", None, Idle, Move, Battle, DoSomething,
        DoAction, HangUp, Job, Follow, AutoExplore, BattleOver) {}
CL_ENUM(RankListEnum, "RankListEnum", None) {}
CL_ENUM(HeroAttrEnum, "HeroAttrEnum", None) {}

int64_t Fun::EnumValueByName(const CommonLang::TypeMeta& type, std::string_view text) {
  for (const CommonLang::EnumMember& member : type.EnumMembers()) {
    if (member.name == text) return member.value;
  }
  throw CommonLang::ArgumentException(
      "Requested value '" + std::string(text) + "' was not found in " + type.FullName() + ".",
      "value");
}

void Fun::AddHeroAttrBuffDic(const CommonLang::Ref<HeroAttrBuffDic>& dic, HeroAttrEnum attr,
                             int32_t amount) {
  if (dic == nullptr) throw CommonLang::ArgumentNullException("dic");
  int32_t sum = amount;
  if (int32_t had = 0; dic->TryGetValue(attr, had))
    sum = static_cast<int32_t>(static_cast<uint32_t>(had) + static_cast<uint32_t>(amount));
  dic->Put(attr, sum);
}
