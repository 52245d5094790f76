/*
 * Holds the bodies behind the variable declarations, setters and getters of event scripts, and
 * registers one class for each combination of value type, scope and key form. A setter's DoAction
 * evaluates its expressions and writes the result, wrapped as a Dyn, to the script's local
 * variables or to a unit; a getter's GetValue reads it back as the row's type. The environment
 * scope has the same classes but touches no store. Type names are put together from the words of
 * the row, scope and key form, so those words are part of each class's registered identity. The
 * template bodies live here, which is why the explicit instances near the end are needed.
 */
#include "zone/triggers/variable_kinds.h"

#include <string>
#include <type_traits>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_of.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::ToDyn;
using Instance::InstanceUnit;

// ---- Rows ----

namespace variable_rows {

// The MakeDefault functions supply the value expression that a new declaration or setter starts
// with, so Value is not null before anyone edits it.
Ref<StringValue> String::MakeDefault() {
  return New<StringValue::VALUE>(Str("text"));
}
Ref<IntegerValue> Integer::MakeDefault() {
  return New<IntegerValue::VALUE>();
}
Ref<RealValue> Real::MakeDefault() {
  return New<RealValue::VALUE>();
}
Ref<BooleanValue> Bool::MakeDefault() {
  return New<BooleanValue::VALUE>(true);
}
Ref<UnitValue> Unit::MakeDefault() {
  // An object type has no natural constant, so it starts from the expression that yields no unit.
  return New<UnitValue::NA>();
}
Ref<FlagValue> Flag::MakeDefault() {
  return New<FlagValue::NA>();
}
Ref<ItemValue> Item::MakeDefault() {
  return New<ItemValue::NA>();
}
Ref<PositionValue> Position::MakeDefault() {
  // Starts as a real position at the origin, not as a missing one.
  return New<PositionValue::VALUE>(0.0f, 0.0f);
}

FixedKey::Field FixedKey::MakeDefault() {
  // Both key forms start with the same text, so a new setter and a new getter of one scope address
  // the same variable until one is renamed.
  return Str("VarName");
}
ExprKey::Field ExprKey::MakeDefault() {
  return New<StringValue::VALUE>(Str("VarName"));
}

}  // namespace variable_rows

namespace {

using variable_rows::EnvironmentScope;
using variable_rows::LocalScope;

// Prefix of each type name built below. Changing it, or a stem or type word, renames the
// registered classes.
constexpr const char* kNamespace = "CommonAI.Zone.ZoneEditor.EventTrigger.";
constexpr const char* kKeyText = "变量名";
constexpr const char* kValueText = "变量值";
constexpr const char* kUnitText = "单位";

// The texts of the local and environment scopes.
template <class Scope>
struct ScopeText;
// Marker is the attribute KeyField puts on a fixed key, kStem goes into type names, and the other
// texts are shown in the editor.
template <>
struct ScopeText<LocalScope> {
  using Marker = LocalVarIDAttribute;
  static constexpr const char* kStem = "Local";
  static constexpr const char* kWord = "临时变量";
  static constexpr const char* kSetterCategory = "设置 - 临时变量";
};
template <>
struct ScopeText<EnvironmentScope> {
  using Marker = SceneVarIDAttribute;
  static constexpr const char* kStem = "Environment";
  static constexpr const char* kWord = "环境变量";
  static constexpr const char* kSetterCategory = "设置 - 环境变量";
};

// Callers pass the ending they want for expression keys: SV for local and environment names,
// StringValueKey for unit names, and a bracketed word for descriptions.
template <class Keying>
const char* KeySuffix(const char* exprSuffix) {
  return Keying::kFixed ? "" : exprSuffix;
}

// "<head>\"<key>\"".
template <class Keying>
std::string Quoted(const char* head, const typename Keying::Field& key) {
  // Uses Show rather than Read, so a text can be built without an adapter and a null fixed key
  // becomes an empty text. With the head 设置临时变量 and the key hp the result is 设置临时变量"hp".
  return std::string(head) + "\"" + Keying::Show(key).str() + "\"";
}

// Describes the Key field; the fixed key of the local and environment
// kinds names its value type for the editor (by the type's expression
// family).
template <class Marker, class Keying, class Row, class K>
void KeyField(CommonLang::TypeBuilder<K>& t, typename Keying::Field K::*key) {
  CommonLang::MemberBuilder field = t.Field("Key", key);
  field.template Attr<DescAttribute>(kKeyText);
  // The test has to be if constexpr: the unit kinds pass void as Marker, and an attribute of type
  // void would not compile. Expression keys get no marker because their field holds an expression,
  // not a variable name.
  if constexpr (Keying::kFixed && !std::is_void_v<Marker>)
    field.template Attr<Marker>(&Row::Family::StaticType());
}

}  // namespace

// ---- Declarations ----

template <class Row>
const CommonLang::TypeMeta& LocalVarDecl<Row>::StaticType() {
  // Static, so the text is built once per row and the pointer given to KindType stays valid. The
  // Integer row gives a name ending in LocalVarInteger.
  static const std::string name = std::string(kNamespace) + "LocalVar" + Row::kSetWord;
  return KindType<LocalVarDecl, LocalVar>(
      name.c_str(), [](CommonLang::TypeBuilder<LocalVarDecl>& t) {
        t.template Attr<DescAttribute>(Row::kSetDesc, "临时变量");
        // Value alone is described here; Key comes from the base LocalVar.
        t.Field("Value", &LocalVarDecl::Value).template Attr<DescAttribute>(kValueText);
      });
}

template <class Row>
LocalVarDecl<Row>::LocalVarDecl() : Value(Row::MakeDefault()) {}

template <class Row>
Dyn LocalVarDecl<Row>::GetValue(IEditorValueAdapter& api, const EventArguments& args) {
  // ToDyn records the row's type along with the value. Getters of local variables match on that
  // type, so an Integer declaration must produce an int32_t and nothing wider.
  return ToDyn(Eval(Value, api, args, "Value"));
}

template <class Row>
Ref<IEditorValue> LocalVarDecl<Row>::GetAbstractValue() const {
  // Hands out the expression itself without evaluating it, so the caller shares the object held in
  // Value.
  return Value;
}

template <class Row>
Str LocalVarDecl<Row>::ToString() const {
  return Str("临时变量:[" + Key.str() + "] as " + Row::kDeclWord + " = " + Text(Value).str());
}

// ---- Setter bases ----

template <class Keying, class T>
void LocalVarSetter<Keying, T>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The value goes first: its side effects come before the key's.
  const T value = Eval(TValue(), api, args, "Value");
  // Read after the value, so a key expression that looks at a local variable sees a change made
  // while the value was evaluated.
  const Str key = Keying::Read(TKey(), api, args);
  // The key goes on unchecked, since the local store itself ignores a null or empty one.
  api.SetLocalVar(key, ToDyn(value));
}

// TKey and TValue are answered by KeyedSetter, which owns the fields; this base knows the value's
// type but not its row.
template <class Keying, class T>
Str LocalVarSetter<Keying, T>::ToString() const {
  return Str(Quoted<Keying>("设置临时变量", TKey()) + "=" + Text(TValue()).str());
}

// Parameters stay unnamed because none is used. A value expression with a side effect, such as a
// random draw, does not run here, though ToString still shows the assignment.
template <class Keying, class T>
void EnvironmentVarSetter<Keying, T>::DoAction(EventTriggerAdapter&, const EventArguments&) {}

template <class Keying, class T>
Str EnvironmentVarSetter<Keying, T>::ToString() const {
  return Str(Quoted<Keying>("设置环境变量", TKey()) + "=" + Text(TValue()).str());
}

// Acts on the unit that triggered the event until another is chosen. Value is not set here because
// its default depends on the row, which UnitSetter knows.
template <class Keying, class T>
UnitVarSetter<Keying, T>::UnitVarSetter()
    : Key(Keying::MakeDefault()), Unit(New<UnitValue::Trigging>()) {}

template <class Keying, class T>
void UnitVarSetter<Keying, T>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The unit is evaluated first and in each case, so its side effects come before those of key and
  // value.
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  Str key;
  if constexpr (Keying::kFixed) {
    // With a fixed key there is nothing left to run, so the value expression is skipped along with
    // its side effects.
    if (unit == nullptr) return;
    key = Key;
  } else {
    // The key expression runs even without a unit.
    key = Keying::Read(Key, api, args);
    // Checked after the key has run but before the value does. Null is what stops the action; an
    // empty text passes on.
    if (unit == nullptr || key.IsNull()) return;
  }
  // Comes last, the reverse of LocalVarSetter, so a value is computed only when there is a unit to
  // hold it.
  const T value = Eval(TValue(), api, args, "Value");
  unit->SetEnvironmentVar(key, ToDyn(value), SyncToClient);
}

template <class Keying, class T>
Str UnitVarSetter<Keying, T>::ToString() const {
  // The head passed to Quoted begins with the bracket that closes the unit's text. A new setter
  // therefore reads 单位(触发的单位)设置变量"VarName"= and then its value.
  return Str("单位(" + Text(Unit).str() + Quoted<Keying>(")设置变量", Key) + "=" +
             Text(TValue()).str());
}

// ---- Setters ----

template <class Scope, class Keying, class Row>
const CommonLang::TypeMeta& KeyedSetter<Scope, Keying, Row>::StaticType() {
  using Texts = ScopeText<Scope>;
  // For the local scope and the Integer row this ends in SetLocalInteger with a fixed key and in
  // SetLocalIntegerSV with an expression key.
  static const std::string name =
      std::string(kNamespace) + "Set" + Texts::kStem + Row::kSetWord + KeySuffix<Keying>("SV");
  // Static as well, because the lambda below captures nothing and can still use a static variable.
  static const std::string desc = std::string(Row::kSetDesc) + KeySuffix<Keying>("(变量)");
  // AbstractAction is named as the parent; the setter base in between does not appear in the type
  // information.
  return KindType<KeyedSetter, AbstractAction>(
      name.c_str(), [](CommonLang::TypeBuilder<KeyedSetter>& t) {
        t.template Attr<DescAttribute>(Str(desc), Str(Texts::kSetterCategory));
        // Key is a member of KeyedSetter itself, so its member pointer fits the builder without
        // the cast UnitSetter needs.
        KeyField<typename Texts::Marker, Keying, Row>(t, &KeyedSetter::Key);
        t.Field("Value", &KeyedSetter::Value).template Attr<DescAttribute>(kValueText);
      });
}

template <class Scope, class Keying, class Row>
KeyedSetter<Scope, Keying, Row>::KeyedSetter()
    : Key(Keying::MakeDefault()), Value(Row::MakeDefault()) {}

template <class Keying, class Row>
const CommonLang::TypeMeta& UnitSetter<Keying, Row>::StaticType() {
  using Base = UnitVarSetter<Keying, typename Row::T>;
  // Unit kinds use the long ending: SetUnitInteger and SetUnitIntegerStringValueKey.
  static const std::string name =
      std::string(kNamespace) + "SetUnit" + Row::kSetWord + KeySuffix<Keying>("StringValueKey");
  return KindType<UnitSetter, AbstractAction>(
      name.c_str(), [](CommonLang::TypeBuilder<UnitSetter>& t) {
        // Here the category tells the key forms apart and the description stays the same, the
        // other way round from KeyedSetter.
        t.template Attr<DescAttribute>(
            Row::kSetDesc, Keying::kFixed ? "设置 - 单位变量" : "设置 - 单位变量(变量索引)");
        // Key belongs to the base, so its member pointer has the base's type. KeyField deduces one
        // class from both arguments, and without the cast the two would disagree and deduction
        // would fail.
        KeyField<void, Keying, Row>(t,
                                    static_cast<typename Keying::Field UnitSetter::*>(&Base::Key));
        t.Field("Unit", static_cast<Ref<UnitValue> UnitSetter::*>(&Base::Unit))
            .template Attr<DescAttribute>(kUnitText);
        t.Field("SyncToClient", static_cast<bool UnitSetter::*>(&Base::SyncToClient))
            .template Attr<DescAttribute>("是否同步到客户端（如果需要客户端显示，则填True）");
        t.Field("Value", &UnitSetter::Value).template Attr<DescAttribute>(kValueText);
      });
}

// The base constructor has already filled Key and Unit, and SyncToClient starts as true from its
// initializer.
template <class Keying, class Row>
UnitSetter<Keying, Row>::UnitSetter() : Value(Row::MakeDefault()) {}

// ---- Getters ----

template <class Scope, class Keying, class Row>
const CommonLang::TypeMeta& KeyedGetter<Scope, Keying, Row>::StaticType() {
  using Texts = ScopeText<Scope>;
  // Uses kGetWord, which differs from kSetWord in the Bool row: the pair is SetLocalBool and
  // GetLocalAsBoolean.
  static const std::string name = std::string(kNamespace) + "Get" + Texts::kStem + "As" +
                                  Row::kGetWord + KeySuffix<Keying>("SV");
  static const std::string desc = std::string(Texts::kWord) + KeySuffix<Keying>("(变量)");
  // The parent is the row's expression family, so a getter can be used wherever an expression of
  // that type is expected, including as the value of a setter.
  return KindType<KeyedGetter, typename Row::Family>(
      name.c_str(), [](CommonLang::TypeBuilder<KeyedGetter>& t) {
        // The description leaves out the value type, so getters of one scope and key form share it
        // across rows and differ by family and name.
        t.template Attr<DescAttribute>(Str(desc), Str(Texts::kWord));
        KeyField<typename Texts::Marker, Keying, Row>(t, &KeyedGetter::Key);
      });
}

template <class Scope, class Keying, class Row>
KeyedGetter<Scope, Keying, Row>::KeyedGetter() : Key(Keying::MakeDefault()) {}

template <class Scope, class Keying, class Row>
typename Row::T KeyedGetter<Scope, Keying, Row>::GetValue(IEditorValueAdapter& api,
                                                          const EventArguments& args) {
  // The scope is settled at compile time, so each instance contains one of the two branches.
  if constexpr (std::is_same_v<Scope, LocalScope>) {
    // Asks for exactly the row's type: an entry stored as int32_t 5 and read by the Real getter
    // gives 0, not 5.
    return api.GetLocalVarAs<typename Row::T>(Keying::Read(Key, api, args));
  } else {
    // The scene keeps no variables: nothing is evaluated, not even the key.
    return Row::EnvironmentValue(Keying::kFixed);
  }
}

template <class Scope, class Keying, class Row>
Str KeyedGetter<Scope, Keying, Row>::ToString() const {
  return Str(
      Quoted<Keying>(std::is_same_v<Scope, LocalScope> ? "获取临时变量" : "获取环境变量", Key));
}

template <class Keying, class Row>
const CommonLang::TypeMeta& UnitGetter<Keying, Row>::StaticType() {
  // The Bool row gives names ending in GetUnitAsBoolean and GetUnitAsBooleanStringValueKey.
  static const std::string name =
      std::string(kNamespace) + "GetUnitAs" + Row::kGetWord + KeySuffix<Keying>("StringValueKey");
  return KindType<UnitGetter, typename Row::Family>(
      name.c_str(), [](CommonLang::TypeBuilder<UnitGetter>& t) {
        t.template Attr<DescAttribute>("单位变量",
                                       Keying::kFixed ? "单位 - 变量" : "单位 - 变量(变量索引)");
        KeyField<void, Keying, Row>(t, &UnitGetter::Key);
        t.Field("Unit", &UnitGetter::Unit).template Attr<DescAttribute>(kUnitText);
      });
}

// Has the same defaults as UnitVarSetter, so a new setter and a new getter meet on the triggering
// unit and the same variable name.
template <class Keying, class Row>
UnitGetter<Keying, Row>::UnitGetter()
    : Key(Keying::MakeDefault()), Unit(New<UnitValue::Trigging>()) {}

template <class Keying, class Row>
typename Row::T UnitGetter<Keying, Row>::GetValue(IEditorValueAdapter& api,
                                                  const EventArguments& args) {
  using T = typename Row::T;
  // Evaluated before the key, in the same order as UnitVarSetter::DoAction.
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  Str key;
  if constexpr (Keying::kFixed) {
    // T{} is 0, false or a null reference depending on the row, so a script cannot tell a missing
    // unit from a variable that holds that value.
    if (unit == nullptr) return T{};
    key = Key;
  } else {
    // The key expression runs even without a unit.
    key = Keying::Read(Key, api, args);
    if (unit == nullptr || key.IsNull()) return T{};
  }
  // A type mismatch is not caught here: a variable set by SetUnitInteger and read by GetUnitAsReal
  // throws, where the local scope would give 0.
  return unit->template GetEnvironmentVarAs<T>(key);
}

template <class Keying, class Row>
Str UnitGetter<Keying, Row>::ToString() const {
  // As in the setter's text, the head closes the bracket opened before the unit.
  return Str("获取单位(" + Text(Unit).str() + Quoted<Keying>(")变量", Key));
}

// ---- Instances and registration ----

#define VARIABLE_INSTANCES(Row)                                                              \
  template class LocalVarDecl<variable_rows::Row>;                                           \
  template class LocalVarSetter<variable_rows::FixedKey, variable_rows::Row::T>;             \
  template class LocalVarSetter<variable_rows::ExprKey, variable_rows::Row::T>;              \
  template class EnvironmentVarSetter<variable_rows::FixedKey, variable_rows::Row::T>;       \
  template class EnvironmentVarSetter<variable_rows::ExprKey, variable_rows::Row::T>;        \
  template class UnitVarSetter<variable_rows::FixedKey, variable_rows::Row::T>;              \
  template class UnitVarSetter<variable_rows::ExprKey, variable_rows::Row::T>;               \
  template class KeyedSetter<LocalScope, variable_rows::FixedKey, variable_rows::Row>;       \
  template class KeyedSetter<LocalScope, variable_rows::ExprKey, variable_rows::Row>;        \
  template class KeyedSetter<EnvironmentScope, variable_rows::FixedKey, variable_rows::Row>; \
  template class KeyedSetter<EnvironmentScope, variable_rows::ExprKey, variable_rows::Row>;  \
  template class UnitSetter<variable_rows::FixedKey, variable_rows::Row>;                    \
  template class UnitSetter<variable_rows::ExprKey, variable_rows::Row>;                     \
  template class KeyedGetter<LocalScope, variable_rows::FixedKey, variable_rows::Row>;       \
  template class KeyedGetter<LocalScope, variable_rows::ExprKey, variable_rows::Row>;        \
  template class KeyedGetter<EnvironmentScope, variable_rows::FixedKey, variable_rows::Row>; \
  template class KeyedGetter<EnvironmentScope, variable_rows::ExprKey, variable_rows::Row>;  \
  template class UnitGetter<variable_rows::FixedKey, variable_rows::Row>;                    \
  template class UnitGetter<variable_rows::ExprKey, variable_rows::Row>;

// These lines must stay below the definitions, since an explicit instantiation covers just the
// members defined by then. The setter bases are instantiated by T rather than by row, so two rows
// with the same T would instantiate one class twice, which is an error.
VARIABLE_INSTANCES(String)
VARIABLE_INSTANCES(Integer)
VARIABLE_INSTANCES(Real)
VARIABLE_INSTANCES(Bool)
VARIABLE_INSTANCES(Unit)
VARIABLE_INSTANCES(Flag)
VARIABLE_INSTANCES(Item)
VARIABLE_INSTANCES(Position)

#undef VARIABLE_INSTANCES

namespace {

using variable_rows::ExprKey;
using variable_rows::FixedKey;

template <class... Rows>
void AddDeclarations(CommonLang::CodeModule& module) {
  // The pack expands inside a single Add call, which puts the declarations in row order.
  module.Add<LocalVarDecl<Rows>...>();
}

// One row of each table: its setters, then its getters, column by column.
template <class Row>
void AddSetters(CommonLang::CodeModule& module) {
  // Registers the concrete setters; their bases stay out, in line with AbstractAction being named
  // as the parent.
  module.Add<KeyedSetter<LocalScope, FixedKey, Row>, KeyedSetter<LocalScope, ExprKey, Row>,
             KeyedSetter<EnvironmentScope, FixedKey, Row>,
             KeyedSetter<EnvironmentScope, ExprKey, Row>, UnitSetter<FixedKey, Row>,
             UnitSetter<ExprKey, Row>>();
}
template <class Row>
void AddGetters(CommonLang::CodeModule& module) {
  module.Add<KeyedGetter<LocalScope, FixedKey, Row>, KeyedGetter<LocalScope, ExprKey, Row>,
             KeyedGetter<EnvironmentScope, FixedKey, Row>,
             KeyedGetter<EnvironmentScope, ExprKey, Row>, UnitGetter<FixedKey, Row>,
             UnitGetter<ExprKey, Row>>();
}

template <class... Rows>
void AddAll(CommonLang::CodeModule& module) {
  // Declarations of all rows come first, then setters row by row, then getters; the comma folds
  // run left to right. Eight rows give 8 declarations, 48 setters and 48 getters, 104 types in
  // all.
  AddDeclarations<Rows...>(module);
  (AddSetters<Rows>(module), ...);
  (AddGetters<Rows>(module), ...);
}

}  // namespace

void RegisterVariableKinds(CommonLang::CodeModule& module) {
  using namespace variable_rows;
  // This list sets the registration order. A further value type needs a row and its aliases in the
  // header, a VARIABLE_INSTANCES line above and an entry here.
  AddAll<String, Integer, Real, Bool, Unit, Flag, Item, Position>(module);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
