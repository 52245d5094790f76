#pragma once

// FlyWords: the damage numbers and status words that float up from battle
// units. The native side decides what is shown and for which unit; how it
// looks, moves and is pooled belongs to the two show functions the script
// layer installs (in answer to the "OnShow" event of the view's
// "FlyTextLayer" script). A word is handed over at once: there is no native
// queue, delay or limit per unit. A word for a unit without a render unit,
// a text word whose text is empty and a word whose show function is unset
// are dropped; a show function that throws is logged and the caller goes on.
//
// The picture-digit font is loaded once per process (LoadAllSpriteAssets).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class AssetLoader;
class BaseBattleObject;
class BaseRenderUnit;

namespace HalvoCommon {
enum class FlyWordType : uint8_t;
}
namespace Platform::Assets {
class SpriteFont;
}
namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

// How a styled fly text moves.
enum class FlyTextStyle : int32_t { Base = 0, Up = 1, Down = 2 };

class FlyWords : public Platform::Engine::Behaviour {
 public:
  enum class NumType : int32_t { NormalDamage = 0, NormalCure = 1, CritDamage = 2, MpChange = 3, Shield = 4 };
  enum class Type : int32_t { Num = 0, Text = 1 };

  struct FlyWord {
    Type type = Type::Num;
    uint32_t unitId = 0;
    int64_t value = 0;
    NumType numType = NumType::NormalDamage;
    HalvoCommon::FlyWordType wordType{};
  };

  using DelegateShowTextFlyWord =
      std::function<void(BaseBattleObject* battleObject, BaseRenderUnit* renderUnit, int32_t wordType,
                         const CommonLang::Str& text)>;
  using DelegateShowNumFlyWord = std::function<void(BaseBattleObject* battleObject, BaseRenderUnit* renderUnit,
                                                    NumType numType, int64_t value)>;

  static constexpr std::string_view kNumAssetPath = "PicFont/Num_Mul";
  static constexpr std::string_view kLayerName = "FlyTextLayer";
  static constexpr std::string_view kBattleObjectParam = "BattleObject";
  static constexpr int32_t kNumTypeCount = 5;

  // Registers the component type ("FlyWords").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Loads the digit font through `assetLoader` and keeps it for every
  // kind; nothing once the five kinds hold one.
  static void LoadAllSpriteAssets(AssetLoader& assetLoader);
  // The font of a kind; null before it is loaded.
  static std::shared_ptr<Platform::Assets::SpriteFont> GetSpriteAsset(NumType numType);
  // Forgets the loaded fonts.
  static void ResetForTests();

  // Binds the view, finds its "FlyTextLayer" child and raises that child's
  // script "OnShow" with the parameter "BattleObject" (the view).
  void SetBattleObject(BaseBattleObject* battleObject);
  BaseBattleObject* BattleObject() const noexcept { return battleObject; }
  // Waits one frame; the views run it while they load.
  Platform::Engine::Routine Load();

  void ShowDamage(uint32_t unitId, int64_t value, NumType numType);
  void ShowDamage(uint32_t unitId, HalvoCommon::FlyWordType wordType, int32_t effectValue);
  void ShowFlyWord(const FlyWord& flyWord, BaseRenderUnit* renderUnit);
  // Adds an empty list for a unit that has none.
  void InitUnitFlyWord(uint32_t unitId);
  void UpdateSelf() {}

  BaseBattleObject* battleObject = nullptr;  // the view outlives its fly words
  Platform::Engine::Handle<Platform::Engine::Transform> layerTransform;
  DelegateShowTextFlyWord FuncShowTextFlyWord;
  DelegateShowNumFlyWord FuncShowNumFlyWord;
  std::map<uint32_t, std::vector<FlyWord>> allUnitFlyWords;

 private:
  void Show(const FlyWord& flyWord);
};
