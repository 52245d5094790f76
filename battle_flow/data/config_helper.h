#pragma once

// ConfigHelper: the script layer's three hooks that build unit properties
// for formations (hero and pet properties by template, quality, level,
// star level and strength rate; a passive attribute added to a unit's
// properties), and the number parser the scripts use on config texts.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_actor_prop.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

class ConfigHelper {
 public:
  using AddBattleUnitViewProp =
      std::function<void(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp,
                         int32_t passAttr, int32_t value)>;

  // Set by the script layer.
  static inline HalvoCommon::HalvoActorProp::DelegateGetActorProp GetHeroProp;
  static inline HalvoCommon::HalvoActorProp::DelegateGetActorProp GetPetProp;
  static inline AddBattleUnitViewProp AddUnitViewProp;

  // The hook's properties; a new default HalvoActorProp when the hook is
  // unset or gives none, so a developer battle still runs before the
  // scripts are up.
  static CommonLang::Ref<HalvoCommon::HalvoActorProp> HeroProp(int32_t templateID, int32_t quality,
                                                               int32_t level, int32_t starLevel,
                                                               int32_t strongRate);
  static CommonLang::Ref<HalvoCommon::HalvoActorProp> PetProp(int32_t templateID, int32_t quality,
                                                              int32_t level, int32_t starLevel,
                                                              int32_t strongRate);
  // AddUnitViewProp when set; nothing otherwise.
  static void AddProp(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp,
                      int32_t passAttr, int32_t value);

  // The decimal value of `value`: ASCII blanks around it and one leading
  // sign allowed; an absent text gives 0. Throws CommonLang::FormatException
  // for any other text (the empty one included) and
  // CommonLang::OverflowException beyond 32 bits: a config typo is an
  // error at the script's call, never a silent 0.
  static int32_t StrToInt(const CommonLang::Str& value);

  static void ResetForTests();
};

void RegisterConfigHelperLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
