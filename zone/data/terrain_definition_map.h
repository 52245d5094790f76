#pragma once

// TerrainDefinitionMap: the table of terrain brushes, which says for each
// cell value of a terrain matrix whether it blocks movement. The catalogue
// holds one, shared and read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class TerrainDefinitionMap : public CommonLang::Object,
                             public CommonLang::IExternalizable,
                             public CommonLang::ICloneable {
  CL_REFLECT(TerrainDefinitionMap)

  // One brush: a cell value (an ARGB colour as the editor paints it) and
  // whether cells of that value block.
  class MapBlockBrush : public CommonLang::Object {
    CL_REFLECT(MapBlockBrush)
    // Opaque green, blocking, empty texts.
    MapBlockBrush();
    MapBlockBrush(int32_t value, bool isBlock, Str name);

    int32_t Value;
    bool IsBlock;
    Str Name;
    Str Desc;
    Str Tag;

    // "[Block|Cross] name : VVVVVVVV".
    Str ToString() const override;
  };

  // Holds the three default brushes NULL, Block and Safe.
  TerrainDefinitionMap();

  // Never null.
  Ref<List<Ref<MapBlockBrush>>> Brushes;

  // Returns true iff some brush has `value`.
  bool ContainsValue(int32_t value) const;
  // Returns the first brush in list order with `value`, or null.
  Ref<MapBlockBrush> GetMapBlockBrush(int32_t value) const;

  // Returns a new map with a new list of brush copies.
  Ref<CommonLang::Object> Clone() const override;
  Ref<TerrainDefinitionMap> CloneTerrainDefinitionMap() const;

  void WriteExternal(IOutputStream& output) override;
  // Replaces the brushes (the defaults included) with those read.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
