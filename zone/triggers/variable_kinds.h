#pragma once

// Named values of event scripts, in three scopes, each with declarations
// (local only), setter actions and getter values, for eight value types:
//
// - Local: the running script's local-variable map. Declarations fill it at
//   the start of every run; setters replace entries; getters read an entry
//   only when it holds exactly their type (an integer never reads as a
//   real), T's default otherwise.
// - Environment: the scene keeps no store. Setters evaluate nothing and do
//   nothing; getters give a constant.
// - Unit: the variables of one unit (InstanceUnit::SetEnvironmentVar and
//   GetEnvironmentVarAs). No unit: setters do nothing and getters give the
//   default, evaluating nothing further. A variable of another type than
//   the getter's is an InvalidCastException, not a default.
//
// Each setter and getter comes keyed by a fixed text or by a StringValue
// expression (the classes ending in SV or StringValueKey). Setters
// evaluate their value before an expression key; unit kinds evaluate the
// unit first.
//
// Every class is one instance of the shapes below, filled from a type row
// (the value type), a scope row and a key form; the names under "The
// kinds" are the stored class names.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/local_var.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace variable_rows {

// The value types: the words of the class names, the expression family,
// the default value expression and the editor texts.
// `envFixed` is what the environment getter with a fixed key gives; its
// expression-keyed twin gives T's default.
#define VARIABLE_TYPE_ROW(Name, TType, FamilyType, setWord, getWord, setDesc, declWord, envFixed) \
  struct Name {                                                                                   \
    using T = TType;                                                                              \
    using Family = FamilyType;                                                                    \
    static constexpr const char* kSetWord = setWord;                                              \
    static constexpr const char* kGetWord = getWord;                                              \
    static constexpr const char* kSetDesc = setDesc;                                              \
    static constexpr const char* kDeclWord = declWord;                                            \
    /* The value expression of a new declaration or setter. */                                    \
    static CommonLang::Ref<FamilyType> MakeDefault();                                             \
    static T EnvironmentValue(bool fixedKey) { return fixedKey ? T(envFixed) : T{}; }             \
  };

VARIABLE_TYPE_ROW(String, CommonLang::Str, StringValue, "String", "String", "设置字符串型",
                  "字符串型", T{})
// Kept for result parity: -1 with a fixed key, 0 with an expression key.
VARIABLE_TYPE_ROW(Integer, int32_t, IntegerValue, "Integer", "Integer", "设置整数型", "整数型", -1)
VARIABLE_TYPE_ROW(Real, float, RealValue, "Real", "Real", "设置小数型", "小数型", T{})
VARIABLE_TYPE_ROW(Bool, bool, BooleanValue, "Bool", "Boolean", "设置布尔型", "布尔型", T{})
VARIABLE_TYPE_ROW(Unit, CommonLang::Ref<Instance::InstanceUnit>, UnitValue, "Unit", "Unit",
                  "设置单位", "单位", T{})
VARIABLE_TYPE_ROW(Flag, CommonLang::Ref<Instance::InstanceFlag>, FlagValue, "Flag", "Flag",
                  "设置Flag", "Flag", T{})
VARIABLE_TYPE_ROW(Item, CommonLang::Ref<Instance::InstanceItem>, ItemValue, "Item", "Item",
                  "设置物品", "物品", T{})
VARIABLE_TYPE_ROW(Position, CommonLang::Ref<CommonLang::Vector::Vector2>, PositionValue, "Position",
                  "Position", "设置位置坐标", "坐标", T{})

#undef VARIABLE_TYPE_ROW

// The key forms: a fixed text, or a text expression evaluated at each use.
struct FixedKey {
  using Field = CommonLang::Str;
  static constexpr bool kFixed = true;
  static Field MakeDefault();
  static CommonLang::Str Read(const Field& key, IEditorValueAdapter&, const EventArguments&) {
    return key;
  }
  static CommonLang::Str Show(const Field& key) { return key.IsNull() ? CommonLang::Str("") : key; }
};
struct ExprKey {
  using Field = CommonLang::Ref<StringValue>;
  static constexpr bool kFixed = false;
  static Field MakeDefault();
  static CommonLang::Str Read(const Field& key, IEditorValueAdapter& api,
                              const EventArguments& args) {
    return Eval(key, api, args, "Key");
  }
  static CommonLang::Str Show(const Field& key) { return Text(key); }
};

struct LocalScope;
struct EnvironmentScope;

}  // namespace variable_rows

// ---- Declarations ----

template <class Row>
class LocalVarDecl final : public LocalVar {
  CL_REFLECT(LocalVarDecl)
  LocalVarDecl();

  CommonLang::Ref<typename Row::Family> Value;

  // Value's result, tagged with the row's type.
  CommonLang::Dyn GetValue(IEditorValueAdapter& api, const EventArguments& args) override;
  CommonLang::Ref<IEditorValue> GetAbstractValue() const override;
  CommonLang::Str ToString() const override;
};

// ---- Setter bases ----

// SetLocalVar<T> and SetLocalVarSV<T>: evaluate the value, then the key,
// and store into the script's local variables (a null or empty key stores
// nothing).
template <class Keying, class T>
class LocalVarSetter : public AbstractAction {
 public:
  virtual CommonLang::Ref<AbstractValue<T>> TValue() const = 0;
  virtual const typename Keying::Field& TKey() const = 0;

  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};
template <class T>
using SetLocalVar = LocalVarSetter<variable_rows::FixedKey, T>;
template <class T>
using SetLocalVarSV = LocalVarSetter<variable_rows::ExprKey, T>;

// SetEnvironmentVar<T> and SetEnvironmentVarSV<T>: nothing is evaluated,
// nothing happens.
template <class Keying, class T>
class EnvironmentVarSetter : public AbstractAction {
 public:
  virtual const typename Keying::Field& TKey() const = 0;
  virtual CommonLang::Ref<AbstractValue<T>> TValue() const = 0;

  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};
template <class T>
using SetEnvironmentVar = EnvironmentVarSetter<variable_rows::FixedKey, T>;
template <class T>
using SetEnvironmentVarSV = EnvironmentVarSetter<variable_rows::ExprKey, T>;

// SetUnitVar<T> and SetUnitVarStringValueKey<T>: the unit, then (for an
// expression key) the key; with a unit and a key text, the value, set on
// the unit with SyncToClient (kept by a variable that exists already).
template <class Keying, class T>
class UnitVarSetter : public AbstractAction {
 public:
  typename Keying::Field Key;
  CommonLang::Ref<UnitValue> Unit;
  bool SyncToClient = true;

  virtual CommonLang::Ref<AbstractValue<T>> TValue() const = 0;

  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;

 protected:
  UnitVarSetter();
};
template <class T>
using SetUnitVar = UnitVarSetter<variable_rows::FixedKey, T>;
template <class T>
using SetUnitVarStringValueKey = UnitVarSetter<variable_rows::ExprKey, T>;

// ---- Setters ----

// A local or environment setter: Key, then Value.
template <class Scope, class Keying, class Row>
class KeyedSetter final : public Scope::template SetterBase<Keying, typename Row::T> {
  CL_REFLECT(KeyedSetter)
  KeyedSetter();

  typename Keying::Field Key;
  CommonLang::Ref<typename Row::Family> Value;

  const typename Keying::Field& TKey() const override { return Key; }
  CommonLang::Ref<AbstractValue<typename Row::T>> TValue() const override { return Value; }
};

// A unit setter: Value after the base's Key, Unit and SyncToClient.
template <class Keying, class Row>
class UnitSetter final : public UnitVarSetter<Keying, typename Row::T> {
  CL_REFLECT(UnitSetter)
  UnitSetter();

  CommonLang::Ref<typename Row::Family> Value;

  CommonLang::Ref<AbstractValue<typename Row::T>> TValue() const override { return Value; }
};

// ---- Getters ----

// A local or environment getter: Key only.
template <class Scope, class Keying, class Row>
class KeyedGetter final : public Row::Family {
  CL_REFLECT(KeyedGetter)
  KeyedGetter();

  typename Keying::Field Key;

  typename Row::T GetValue(IEditorValueAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A unit getter: Key, then Unit.
template <class Keying, class Row>
class UnitGetter final : public Row::Family {
  CL_REFLECT(UnitGetter)
  UnitGetter();

  typename Keying::Field Key;
  CommonLang::Ref<UnitValue> Unit;

  // Throws InvalidCastException for a variable of another type.
  typename Row::T GetValue(IEditorValueAdapter& api, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

namespace variable_rows {

// The local and environment scopes, by the base of their setters.
struct LocalScope {
  template <class Keying, class T>
  using SetterBase = LocalVarSetter<Keying, T>;
};
struct EnvironmentScope {
  template <class Keying, class T>
  using SetterBase = EnvironmentVarSetter<Keying, T>;
};

}  // namespace variable_rows

// ---- The kinds ----

#define VARIABLE_KINDS(Set, Get)                                                                 \
  using LocalVar##Set = LocalVarDecl<variable_rows::Set>;                                        \
  using SetLocal##Set =                                                                          \
      KeyedSetter<variable_rows::LocalScope, variable_rows::FixedKey, variable_rows::Set>;       \
  using SetLocal##Set##SV =                                                                      \
      KeyedSetter<variable_rows::LocalScope, variable_rows::ExprKey, variable_rows::Set>;        \
  using SetEnvironment##Set =                                                                    \
      KeyedSetter<variable_rows::EnvironmentScope, variable_rows::FixedKey, variable_rows::Set>; \
  using SetEnvironment##Set##SV =                                                                \
      KeyedSetter<variable_rows::EnvironmentScope, variable_rows::ExprKey, variable_rows::Set>;  \
  using SetUnit##Set = UnitSetter<variable_rows::FixedKey, variable_rows::Set>;                  \
  using SetUnit##Set##StringValueKey = UnitSetter<variable_rows::ExprKey, variable_rows::Set>;   \
  using GetLocalAs##Get =                                                                        \
      KeyedGetter<variable_rows::LocalScope, variable_rows::FixedKey, variable_rows::Set>;       \
  using GetLocalAs##Get##SV =                                                                    \
      KeyedGetter<variable_rows::LocalScope, variable_rows::ExprKey, variable_rows::Set>;        \
  using GetEnvironmentAs##Get =                                                                  \
      KeyedGetter<variable_rows::EnvironmentScope, variable_rows::FixedKey, variable_rows::Set>; \
  using GetEnvironmentAs##Get##SV =                                                              \
      KeyedGetter<variable_rows::EnvironmentScope, variable_rows::ExprKey, variable_rows::Set>;  \
  using GetUnitAs##Get = UnitGetter<variable_rows::FixedKey, variable_rows::Set>;                \
  using GetUnitAs##Get##StringValueKey = UnitGetter<variable_rows::ExprKey, variable_rows::Set>;

VARIABLE_KINDS(String, String)
VARIABLE_KINDS(Integer, Integer)
VARIABLE_KINDS(Real, Real)
VARIABLE_KINDS(Bool, Boolean)
VARIABLE_KINDS(Unit, Unit)
VARIABLE_KINDS(Flag, Flag)
VARIABLE_KINDS(Item, Item)
VARIABLE_KINDS(Position, Position)

#undef VARIABLE_KINDS

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
