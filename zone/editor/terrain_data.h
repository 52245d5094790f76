#pragma once

// TerrainData: a scene's terrain as the editor stores it: the cell counts
// and cell size, and the matrix as hexadecimal text (TerrainTextData, the
// XML form). The zone info built from the text is kept once made.
//
// Threading: a loaded scene is shared; ZoneData may be asked from several
// threads at once and builds the zone info once. Zones copy the zone info
// before they change it. SetTerrain and field changes are for loading and
// editing only, before the scene is shared.
//
// The text is checked as it is read: rows and cells must match the counts
// exactly and every cell must be 32-bit hexadecimal, else FormatException.
// Counts that a text is too short to hold fail before the matrix is made.

#include <cstdint>
#include <mutex>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/zone_info.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

class TerrainData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(TerrainData)
  int32_t XCount = 1;
  int32_t YCount = 1;
  int32_t GridCellW = 32;
  int32_t GridCellH = 32;
  Str TerrainTextData;

  // The zone info: built from the text on first use (ToZoneData) and kept.
  Ref<ZoneInfo> ZoneData();
  // A new ZoneInfo(XCount, YCount, GridCellW, GridCellH), filled from
  // TerrainTextData when that is not null or empty. Throws FormatException for text
  // or counts it cannot read (see the class comment).
  Ref<ZoneInfo> ToZoneData() const;
  // Keeps `zoneinfo` and rewrites the counts, the cell size and the text
  // from it.
  void SetTerrain(const Ref<ZoneInfo>& zoneinfo);

  // The text form of `matrix`: a line break, then per row y "{" + the cells
  // (x, y) in upper-case hex, joined by "," + "}," and a line break.
  static Str ToTerrainText(const ZoneInfo::Matrix& matrix);
  // Fills `matrix` from `text`; cells left empty keep their value.
  static void FillFromTerrainText(const Str& text, ZoneInfo::Matrix& matrix);

  // s32 XCount, YCount, GridCellW, GridCellH, then the zone info as a
  // tagged record. Reading takes counts and cell size from that record.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  std::mutex mLock;
  Ref<ZoneInfo> mZoneData;
};

}  // namespace CommonAI::Zone::ZoneEditor
