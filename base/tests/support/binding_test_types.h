#pragma once

// Described types and helpers of the binding tests (properties, XML
// binding, CSV): a record holding every member kind, records declared by
// base type, settings classes with static fields, a node that can close a
// cycle and the CSV row classes. RegisterBindingTestTypes adds the
// "BindingTest" module after the shared test module.

#include <cstdint>
#include <string>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/decimal.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"
#include "base/tests/support/test_types.h"

namespace BindingTest {

using namespace CommonLang;
using CommonLangTest::Color;
using CommonLangTest::Point;

// The path of a file under the test data folder (the TOLVANE_TESTDATA
// environment variable, else the folder compiled in).
std::string TestData(const std::string& relative);

class Item : public Object {
  CL_REFLECT(Item)
  int32_t Id = 0;
  Str Label;
};

class SpecialItem : public Item {
  CL_REFLECT(SpecialItem)
  float Power = 0;
  Ref<Item> Inner;
};

// Not an Item, for the unrelated-type checks. Counts its constructions.
class Stranger : public Object {
  CL_REFLECT(Stranger)
  Stranger() { ++Constructed; }
  int32_t Id = 0;
  static inline int Constructed = 0;
};

// Only reference members; the constructor sets one.
class Bag : public Object {
  CL_REFLECT(Bag)
  Str Name = "default";
  Ref<Item> Thing;
  Ref<List<int32_t>> Nums;
};

// A marked property without a setter: reading it fails the record.
class Sealed : public Object {
  CL_REFLECT(Sealed)
  int32_t Id = 0;
  int32_t GetFixed() const { return 1; }
};

// Every member kind the binding writes and reads.
class Holder : public Object {
  CL_REFLECT(Holder)
  int8_t S8 = 0;
  uint8_t U8 = 0;
  int16_t S16 = 0;
  uint16_t U16 = 0;
  int32_t S32 = 0;
  uint32_t U32 = 0;
  int64_t S64 = 0;
  uint64_t U64 = 0;
  float F32 = 0;
  double F64 = 0;
  bool Flag = false;
  char16_t Letter = u'-';
  Str Text = "ctor";
  Color Paint = Color::Red;
  Ref<Item> Main;
  Ref<CommonLangTest::BaseRecord> Base;
  Ref<List<int32_t>> Numbers;
  Ref<List<Ref<Item>>> Items;
  Ref<List<Str>> Words;
  Ref<HashMap<Str, int32_t>> Scores;
  Ref<HashMap<int32_t, Ref<Item>>> ById;
  Ref<Array<int32_t>> Values;
  Ref<MdArray<int32_t, 2>> Grid;
  Ref<Array<Ref<Item>>> ItemArray;
  Point Where;
  Dyn Anything;
  Decimal Price;
  static int32_t Counter;

  Str GetEditorPath() const { return mEditorPath; }
  void SetEditorPath(Str v) { mEditorPath = std::move(v); }
  int32_t GetSerialNumber() const { return mSerialNumber; }
  void SetSerialNumber(int32_t v) { mSerialNumber = v; }
  int32_t GetSecret() const { return mSecret; }
  void SetSecret(int32_t v) { mSecret = v; }
  int32_t GetPlain() const { return mPlain; }
  void SetPlain(int32_t v) { mPlain = v; }

 private:
  Str mEditorPath;
  int32_t mSerialNumber = 7;  // what the constructor sets
  int32_t mSecret = 0;
  int32_t mPlain = 0;
};

// A link that can close a cycle.
class Node : public Object {
  CL_REFLECT(Node)
  int32_t Value = 0;
  Ref<Node> Next;
};

// Instance fields for Properties::LoadFields.
class Config : public Object {
  CL_REFLECT(Config)
  int32_t count = 0;
  Str name = "none";
  float ratio = 0;
  Color paint = Color::Red;
  Ref<Array<int32_t>> levels;
};

// Static fields (and a constant) for Properties::LoadStaticFields.
class Settings : public Object {
  CL_REFLECT(Settings)
  static int32_t Port;
  static Str Host;
  static float Ratio;
  static bool Verbose;
  static Color Paint;
};

// CSV rows: a record read from one cell, and a row record.
class Pair : public Object {
  CL_REFLECT(Pair)
  int32_t a = 0;
  Str b;
};

class CsvRecord : public Object {
  CL_REFLECT(CsvRecord)
  int32_t id = -1;
  Str name;
  Ref<Array<int32_t>> tags;
  Ref<List<Ref<Pair>>> pairs;
  Ref<List<Str>> notes;
  Color paint = Color::Red;
  Ref<HashMap<int32_t, int32_t>> table;
};

void RegisterBindingTestTypes(TypeRegistry& registry);

}  // namespace BindingTest
