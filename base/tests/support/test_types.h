#pragma once

// A small described module, "CommonLangTest", shared by the binding tests:
// records with every member kind, an abstract base, an interface, enums,
// a value record and a class without a parameterless constructor.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"

namespace CommonLangTest {

using namespace CommonLang;

enum class Color : int32_t { Red = 1, Green = 2, Blue = 4, Minus = -1 };
CL_ENUM_DECLARE(Color);

enum class Small : uint8_t { Zero = 0, One = 1, Big = 200 };
CL_ENUM_DECLARE(Small);

class TagAttribute : public Attribute {
  CL_REFLECT(TagAttribute)
  explicit TagAttribute(Str text = Str()) : text(std::move(text)) {}
  Str text;
};

class OtherAttribute : public Attribute {
  CL_REFLECT(OtherAttribute)
};

struct Point {
  CL_REFLECT_STATIC(Point)
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const Point&) const = default;
};

class IShape {
  CL_REFLECT_STATIC(IShape)
  virtual ~IShape() = default;
  virtual int32_t Corners() const = 0;
};

class BaseRecord : public Object {
  CL_REFLECT(BaseRecord)
  virtual int32_t Kind() const = 0;
  int32_t ID = 0;
  Str Name;
};

class DerivedRecord : public BaseRecord, public IShape {
  CL_REFLECT(DerivedRecord)
  enum class Mode : int8_t { Off, On };
  CL_NESTED_ENUM_DECLARE(Mode);

  int32_t Kind() const override { return 1; }
  int32_t Corners() const override { return 4; }

  float Size = 0;
  Ref<List<int32_t>> Numbers;
  Ref<HashMap<int32_t, Str>> Names;
  Ref<Array<int32_t>> Values;
  Ref<MdArray<int32_t, 2>> Grid;
  Color Paint = Color::Red;
  Mode State = Mode::Off;
  Point Where;
  Ref<BaseRecord> Child;
  Dyn Anything;
  static int32_t Counter;

  int32_t GetLevel() const { return mLevel; }
  void SetLevel(int32_t v) { mLevel = v; }
  int32_t Twice(int32_t v) const { return v * 2; }
  int32_t Fail() const { throw InvalidOperationException("inside"); }

 private:
  int32_t mLevel = 0;
};

// A concrete leaf that adds one field and re-declares a base's name.
class LeafRecord : public DerivedRecord {
  CL_REFLECT(LeafRecord)
  Str ID2;
};

class NoDefault : public Object {
  CL_REFLECT(NoDefault)
  explicit NoDefault(int32_t v) : value(v) {}
  NoDefault(int32_t a, Str b) : value(a), text(std::move(b)) {}
  int32_t value;
  Str text;
};

void RegisterTestTypes(TypeRegistry& registry);

}  // namespace CommonLangTest
