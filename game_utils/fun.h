#pragma once

// Fun: the client's diagnostic lines. A line is built from a list of
// values, each value's text followed by two blanks (log_value_text.h says
// how a value becomes text). Levelled lines are written when their level
// is at least the process-wide notice level (4 at start; lower lets more
// through), tagged lines only while it is 1 or less; error lines always.
// Lines go to the engine log (info entries, error entries for LogErr) and,
// while one exists, to the developer console (LogConsolePort).
//
// Threading: every logging member may be called from any thread. A line
// below the threshold costs one comparison: nothing is joined.
//
// Fun also holds the general helpers: colours, random numbers, bits,
// texts, enumerations, and the creators that hand scripts fresh
// collections and records. They may be called from any thread, except
// where their section says main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <map>
#include <memory>
#include <vector>

#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "game_utils/fun_enums.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "game_utils/log_value_text.h"
#include "game_utils/string_builder_pool.h"

class CommonQueryExtraData;
class LangTextBase;
class UIAdaptScreenSafeArea;
class UIAnimationCom;

namespace CommonLang {
class MemberMeta;
}
namespace HalvoCommon {
class Formation;
class StageScene;
}
namespace Platform::Engine {
class Animator;
class Image;
class Material;
class RenderTexture;
class SceneObject;
class Text;
}
namespace GameUtils {
class MaterialAssetLoader;
}
namespace gamepb {
class EquipItem;
class EventRewardSelect;
class HomeAdventureDispatch;
class HomeBuildingRewardInfo;
class RewardItem;
class VentureBonfire;
class VentureMonster;
class VentureUnitBuild;
}  // namespace gamepb

class Fun {
 public:
  struct Tag {
    std::string name;

    static const Tag Server;
    static const Tag GM;
    static const Tag Map;
    static const Tag Battle;
    static const Tag Under;
    static const Tag Reserve;
    static const Tag Watch;
  };

  static constexpr std::string_view FORMAT_WARING = "<color=#FFFF00>{0}</color>";
  static constexpr std::string_view FORMAT_ERROR = "<color=#FF8D8D>ERR: {0}</color>";
  static constexpr std::string_view FORMAT_NOTICE = "<color=#A4FFA3>Notice: {0}</color>";
  static constexpr std::string_view FORMAT_NORMAL = "<color=#FFFFFF>LOG: {0}</color>";

  static inline constinit std::atomic<int32_t> NoticeLv{4};

  // Writes one levelled line, or nothing: below the notice level; at a
  // level other than 0 to 3 while the console exists with its log switch
  // off; or when a value is missing (the line is lost, the caller goes on).
  template <class... Values>
  static void OutputLog(int32_t level, const Values&... values) noexcept {
    if (level < NoticeLv.load(std::memory_order_relaxed)) return;
    try {
      WriteLevelled(level, BuildStr(values...));
    } catch (...) {
      // A log line never fails its caller.
    }
  }
  // As OutputLog, for a text already joined.
  static void OutputLogToLua(int32_t level, std::string_view text) noexcept;

  // While the notice level is 1 or less: writes "[tag]text" as an info
  // entry, then files the text under the tag in the console.
  // Throws CommonLang::ArgumentNullException for a missing value.
  template <class... Values>
  static void Log(const Tag& tag, const Values&... values) {
    if (NoticeLv.load(std::memory_order_relaxed) > 1) return;
    WriteTagged(tag, BuildStr(values...));
  }
  // Files the text followed by "^" (an empty trace) under the tag in the
  // console, at every notice level; nothing without a console.
  // Throws CommonLang::ArgumentNullException for a missing value.
  template <class... Values>
  static void LogBack(const Tag& tag, const Values&... values) {
    if (!HasConsole()) return;
    FileInConsole(tag, BuildStr(values...) + "^");
  }
  // Writes the text, without mark-up, as an error entry.
  // Throws CommonLang::ArgumentNullException for a missing value.
  template <class... Values>
  static void LogErr(const Values&... values) {
    WriteError(BuildStr(values...));
  }

  // Returns the joined text of `values`.
  // Throws CommonLang::ArgumentNullException for a missing value.
  template <class... Values>
  static std::string BuildStr(const Values&... values) {
    const BorrowedBuilder sb;
    bool present = true;
    ((present =
          present && GameUtils::AppendLogValue(*sb.text, values) && (sb.text->append("  "), true)),
     ...);
    if (!present) throw CommonLang::ArgumentNullException("values");
    return *sb.text;
  }

  // Stores the notice level; switches the console on iff it is below 4.
  static void SetNoticeLv(int32_t level);
  // True while the notice level is below 1.
  static bool UseLog() noexcept { return NoticeLv.load(std::memory_order_relaxed) < 1; }

  // Marks of a profiled section; they do nothing.
  static void BeginProfiler(std::string_view) noexcept {}
  static void EndProfiler() noexcept {}

  // ---- Colours (main thread only: the cache has no lock).
  // Cache of parsed colour texts, keyed by the exact text received.
  static inline std::map<std::string, Platform::Engine::Color, std::less<>> gameColor;
  static inline Platform::Engine::Color Color_Friendly{41.f / 255.f, 150.f / 255.f, 236.f / 255.f, 1.f};
  static inline Platform::Engine::Color Color_Enemy{217.f / 255.f, 54.f / 255.f, 50.f / 255.f, 1.f};
  // Opaque colour of six hex digits, with or without a leading "#"; later
  // digits are ignored. Throws CommonLang::FormatException for a short or
  // non-hex text (nothing cached).
  static Platform::Engine::Color GetColor(std::string_view text);

  // ---- Random: one process-wide generator (any thread).
  // Reseeds the shared generator, for repeatable draws in tests.
  static void SetRandomSeed(uint32_t seed);
  // Uniform integer in [1, n]; n below 1 gives 1.
  static int32_t rand(int32_t n);
  // Uniform integer in [min, max); min when the range is empty.
  static int32_t RandomNex(int32_t min, int32_t max);
  static int32_t RandomRange(int32_t min, int32_t max);
  // Index drawn with probability proportional to its weight; 0 when the
  // weights are empty or all 0.
  static int32_t GetRandomByWeight(const std::vector<int32_t>& weights);

  // ---- Bits: the bit number is taken modulo the width.
  static bool BitULong(uint64_t value, int32_t bit) noexcept;
  static bool BitLong(int64_t value, int32_t bit) noexcept;
  static bool BitUInt(uint32_t value, int32_t bit) noexcept;
  static bool BitInt(int32_t value, int32_t bit) noexcept;
  static uint64_t Bit(uint64_t value, int32_t bit) noexcept;
  static int64_t Bit(int64_t value, int32_t bit) noexcept;
  static uint32_t Bit(uint32_t value, int32_t bit) noexcept;
  static int32_t Bit(int32_t value, int32_t bit) noexcept;
  static int32_t IntBit(int32_t value, int32_t bit) noexcept;
  static int32_t BitRemove(int32_t value, int32_t bit) noexcept;
  // The set bits' numbers, ascending, in a list borrowed from ListIntPool
  // (give it back with ListIntPool::Put).
  static std::shared_ptr<CommonLang::List<int32_t>> ParseBitInt(int32_t value);

  // ---- Texts (UTF-8).
  static int32_t GetStringLength(std::string_view text) noexcept { return static_cast<int32_t>(text.size()); }
  // The parts between separators, empty parts kept.
  static std::vector<std::string> GetSplitStr(std::string_view text, char separator);
  // Every occurrence of `from` replaced; an empty `from` changes nothing.
  static std::string GetReplaceStr(std::string_view text, std::string_view from, std::string_view to);
  // The text's bytes in GB2312; a character GB2312 lacks (or a malformed
  // sequence) becomes '?'.
  static CommonLang::Ref<CommonLang::ByteArray> GetEncodingByteValue(std::string_view text);
  // One text per 16-bit unit of the text's UTF-16 form. UTF-8 cannot hold
  // half a character: each unit of a surrogate pair gives U+FFFD.
  static CommonLang::Ref<CommonLang::Array<CommonLang::Str>> GetStringSubstring(std::string_view text);
  // The 16-bit units of the text's UTF-16 form (a pair counts two).
  static CommonLang::Ref<CommonLang::Array<char16_t>> GetStringToCharArray(std::string_view text);
  // The UTF-8 text of one 16-bit unit (U+FFFD for a surrogate).
  static std::string GetStringToChar(char16_t character);
  static constexpr std::string_view RegexNumAndLetter = "[0-9a-zA-Z]";
  // True iff RegexNumAndLetter matches the unit: an ASCII digit or letter.
  static bool CheckUnionForShortRegex(char16_t character);
  // Text of one level's value of a per-level list of int field of a config
  // row: element min(level, count) - 1; for a field named "Value..." the
  // element / 100 with "%" (1500 gives "15%", 1550 "15.5%"), else the
  // element in decimal. Throws CommonLang::ArgumentOutOfRangeException for
  // a level below 1 or an empty list, CommonLang::InvalidCastException
  // when the field holds no list of int, CommonLang::ArgumentNullException
  // for a null list.
  static std::string GetLevelStr(const CommonLang::MemberMeta& field, const CommonLang::Object& row, int32_t level);
  // The same for the row's described field of that name; throws
  // CommonLang::ArgumentException when the row's type has none.
  static std::string GetLevelStr(std::string_view fieldName, const CommonLang::Object& row, int32_t level);

  // ---- Paths.
  // What the resource boot's sprite-path hook answers for `key` (see
  // SpritePathPort); throws CommonLang::InvalidOperationException while
  // the hook is missing.
  static std::string GetSpritePath(const std::string& key);
  // Icon path of a team in `status`.
  static std::string GetTeamStatusPath(UnitStatusEnum status);

  // ---- Enumerations.
  static int32_t RankEnum2Int(RankListEnum value) noexcept { return static_cast<int32_t>(value); }
  static RankListEnum Int2RankEnum(int32_t value) noexcept { return static_cast<RankListEnum>(value); }
  // The value's integer, cut to 32 bits.
  template <class E>
    requires std::is_enum_v<E>
  static int32_t GetEnumValue(E value) noexcept {
    return static_cast<int32_t>(value);
  }
  template <class E>
    requires std::is_enum_v<E>
  static bool CheckEnumCompare(E value, int32_t number) noexcept {
    return GetEnumValue(value) == number;
  }
  // The member of T named `text` exactly (letter case counts). Throws
  // CommonLang::ArgumentException for a name T's description lacks.
  template <class T>
    requires std::is_enum_v<T>
  static T StringToEnum(std::string_view text) {
    return static_cast<T>(EnumValueByName(CommonLang::TypeOf<T>(), text));
  }
  // The value of the enum member of `type` named `text` exactly; throws as
  // StringToEnum.
  static int64_t EnumValueByName(const CommonLang::TypeMeta& type, std::string_view text);

  // ---- Creators: each call gives a new instance; collections are empty,
  // arrays hold zero values (null slots).
  using HeroIdDic = CommonLang::HashMap<int32_t, int64_t>;
  using LongStringDic = CommonLang::HashMap<int64_t, CommonLang::Str>;
  using IntIntDic = CommonLang::HashMap<int32_t, int32_t>;
  using HeroAttrBuffDic = CommonLang::HashMap<HeroAttrEnum, int32_t>;
  template <class M>
  using MessageList = CommonLang::List<CommonLang::Ref<M>>;

  // Adds `amount` to the entry of `attr` (wrapping), making it with
  // `amount` when missing. Throws CommonLang::ArgumentNullException for a
  // null map.
  static void AddHeroAttrBuffDic(const CommonLang::Ref<HeroAttrBuffDic>& dic, HeroAttrEnum attr, int32_t amount);

  static CommonLang::Ref<CommonLang::List<int32_t>> CreateEmptyIntegerList();
  static CommonLang::Ref<CommonLang::List<int64_t>> CreateEmptyIongList();
  static CommonLang::Ref<CommonLang::List<CommonLang::Str>> CreateEmptyStringList();
  // Arrays of a list's elements; throw CommonLang::ArgumentNullException
  // for a null list.
  static CommonLang::Ref<CommonLang::Array<int32_t>> CreateEmptyIntegerArray(
      const CommonLang::Ref<CommonLang::List<int32_t>>& list);
  static CommonLang::Ref<CommonLang::Array<int64_t>> CreateEmptyLongArray(
      const CommonLang::Ref<CommonLang::List<int64_t>>& list);
  // Arrays of `length` zero values; throw
  // CommonLang::ArgumentOutOfRangeException for a negative length.
  static CommonLang::Ref<CommonLang::Array<int32_t>> CreateEmptyIntArray(int32_t length);
  static CommonLang::Ref<CommonLang::Array<int64_t>> CreateEmptyLongArrayByLength(int32_t length);
  static CommonLang::Ref<CommonLang::Array<float>> CreateEmptyFloatArray(int32_t length);
  static CommonLang::Ref<CommonLang::Array<Platform::Engine::Vector3>> CreateEmptyVector3Array(int32_t length);
  static CommonLang::Ref<CommonLang::Array<CommonLang::Ref<HalvoCommon::Formation>>> CreateEmptyFormationArray(
      int32_t length);
  static CommonLang::Ref<HeroIdDic> CreateEmptyHeroIdDic();
  static CommonLang::Ref<LongStringDic> CreateEmtpyLongStringDic();
  static CommonLang::Ref<IntIntDic> CreateEmptyIntIntDic();
  static CommonLang::Ref<HeroAttrBuffDic> CreateHeroAttrBuffDic();
  static CommonLang::Ref<MessageList<gamepb::HomeAdventureDispatch>> CreateAdventureDispatchList();
  static CommonLang::Ref<MessageList<gamepb::RewardItem>> CreateRewardItemList();
  static CommonLang::Ref<MessageList<gamepb::EquipItem>> CreatePBEquipItems();
  static CommonLang::Ref<MessageList<gamepb::HomeBuildingRewardInfo>> CreatePBHomeBuildingRewardInfos();
  static CommonLang::Ref<MessageList<gamepb::EventRewardSelect>> CreatePBEventRewardSelects();
  static CommonLang::Ref<MessageList<gamepb::VentureBonfire>> CreatePBVentureBonfires();
  static CommonLang::Ref<gamepb::VentureUnitBuild> CreatePBVentureUnitBuild();
  static CommonLang::Ref<gamepb::VentureMonster> CreatePBVentureMonster();
  // A formation whose owner is a new role view.
  static CommonLang::Ref<HalvoCommon::Formation> CreateEmptyFormation();
  static CommonLang::Ref<HalvoCommon::StageScene> CreateEmptyStageScene();
  static CommonLang::Ref<CommonQueryExtraData> CreateQueryExtraData();
  // Main thread: a new empty scene object of the current runtime. Throws
  // CommonLang::InvalidOperationException when no runtime exists.
  static Platform::Engine::Handle<Platform::Engine::SceneObject> CreateEmptyGameObject();
  // A render texture of width × height with a depth buffer of `depth`
  // bits. Throws CommonLang::ArgumentOutOfRangeException unless both sizes
  // are above 0 and depth is 0, 16, 24 or 32.
  static std::shared_ptr<Platform::Engine::RenderTexture> CreateRenderTexture(int32_t width, int32_t height,
                                                                              int32_t depth);

  // ---- Gray-out (main thread only). Images turn gray by a material
  // switch (GameUtils::GrayMaterialPort), LangTexts by their gray tag.
  // Gives `image` a new copy of the shared gray material unless its
  // material already bears the gray material's name, then sets the ints
  // "_UseRectMask" 1, "_Enable" `show` and "_UseGray" `useGray` (1 or 0)
  // on it and marks it dirty. `isMask` is not read.
  static void SetImageGray(Platform::Engine::Image& image, bool show, bool isMask, bool useGray);
  // `show`: LangTextBase::SetGray, else LangTextBase::CancelGray.
  static void SetLangTextGray(LangTextBase& text, bool show);
  // An object with a ScaleButton: only its SetButtonGray(`show`).
  // Otherwise every image on the object and its active descendants gets
  // SetImageGray(`show`, false, `useGray`) and, unless `eliminateTxt`,
  // every LangTextBase there SetLangTextGray(`show`). An object inactive in
  // the hierarchy has nothing to gray. `isMask` is not read.
  static void SetTransformGray(Platform::Engine::SceneObject& object, bool show, bool isMask, bool eliminateTxt,
                               bool useGray);
  // The material at `path`, loaded through Fun's own loader (made on first
  // use and kept; GameUtils::MaterialAssetLoader::Shared) or `loader`;
  // null when the resources have none.
  static std::shared_ptr<Platform::Engine::Material> GetMaterial(std::string_view path);
  static std::shared_ptr<Platform::Engine::Material> GetMaterial(GameUtils::MaterialAssetLoader& loader,
                                                                 std::string_view path);

  // ---- Components, animation and labels (main thread only).
  // Adds a Canvas when the object has none; with `bindGraphicsRaycaster`,
  // also the hit-test component registered as "ClientGraphicsRaycaster"
  // when the object has none (an error line when no such type is
  // registered).
  static void BindCanvas(Platform::Engine::SceneObject& object, bool bindGraphicsRaycaster);
  // The object's component, added first when it has none.
  static Platform::Engine::Handle<UIAdaptScreenSafeArea> BindUIAdaptScreenSafeArea(
      Platform::Engine::SceneObject& object);
  static Platform::Engine::Handle<UIAnimationCom> BindUIAnimationCom(Platform::Engine::SceneObject& object);
  // Sets the engine layer of the object and its whole subtree. Throws
  // CommonLang::ArgumentOutOfRangeException outside 0 to 31.
  static void SetSortingLayer(Platform::Engine::SceneObject& object, int32_t layer);
  // Sets the vector property `name` to (x, y, 0, 0); nothing for null.
  static void SetMaterialVector(Platform::Engine::Material* material, std::string_view name, float x, float y);
  // Plays the state; nothing for a null controller.
  static void PlayAni_Name(Platform::Engine::Animator* animator, std::string_view stateName);
  // With an animation controller on the object: enables it and plays the
  // state (Play), or disables it (Stop). Nothing without one.
  static void PlayAni_Trans_Name(Platform::Engine::SceneObject& object, std::string_view stateName);
  static void StopAni_Trans_Name(Platform::Engine::SceneObject& object);
  // Rebuilds the label, then returns its object's preferred height as the
  // layout utility reads it (the label's own without a UI rectangle),
  // rounded up.
  static int32_t GetTxtHeight(LangTextBase& text);
  // Sets the alignment by its number; throws
  // CommonLang::ArgumentOutOfRangeException outside 0 to 8.
  static void SetTextAlignment(Platform::Engine::Text& text, int32_t alignment);
  // Puts `text` on the system clipboard, then calls `done` when given.
  static void CopyText(std::string text, const std::function<void()>& done);

 private:
  // A builder from the shared pool, given back however the join ends.
  struct BorrowedBuilder {
    BorrowedBuilder() : text(StringBuilderPool::Instance().Get()) {}
    ~BorrowedBuilder() { StringBuilderPool::Instance().Put(text); }
    BorrowedBuilder(const BorrowedBuilder&) = delete;
    BorrowedBuilder& operator=(const BorrowedBuilder&) = delete;
    const StringBuilder text;
  };

  static void WriteLevelled(int32_t level, const std::string& text);
  static void WriteTagged(const Tag& tag, const std::string& text);
  static void WriteError(const std::string& text);
  static bool HasConsole();
  static void FileInConsole(const Tag& tag, const std::string& text);
};
