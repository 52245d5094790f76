/*
 * Holds a zone's terrain as a grid of integer flags, with checked creation, lookup, copying and a
 * binary form. The cell counts and the matrix are separate fields that can disagree, so lookup and
 * writing compare them before touching a cell. Reading checks the size first, gathers everything
 * in locals and replaces the object's state only at the end. Cells travel x by x, with y running
 * fastest.
 */
#include "zone/data/zone_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/input_stream.h"
#include "base/lang/numeric.h"

namespace CommonAI::Zone {

using CommonLang::New;

CL_TYPE(ZoneInfo, "CommonAI.Zone.ZoneInfo", CommonLang::IExternalizable, CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4001);
  CL_FIELDS(t, ID, mTerrainMatrix, mXCount, mYCount, mGridCellW, mGridCellH);
  t.Property("TemplateID", &ZoneInfo::TemplateID);
  t.Property("TerrainMatrix", &ZoneInfo::TerrainMatrix);
  t.Property("XCount", &ZoneInfo::XCount);
  t.Property("YCount", &ZoneInfo::YCount);
  t.Property("GridCellW", &ZoneInfo::GridCellW);
  t.Property("GridCellH", &ZoneInfo::GridCellH);
  t.Property("TotalWidth", &ZoneInfo::TotalWidth);
  t.Property("TotalHeight", &ZoneInfo::TotalHeight);
}

namespace {

// Cells reserved ahead while reading from a stream of unknown length.
constexpr int32_t kStagedCells = 1 << 16;

std::string SizeText(int64_t xcount, int64_t ycount) {
  return std::to_string(xcount) + " x " + std::to_string(ycount);
}

}  // namespace

// The product is formed in 64 bits, so it cannot overflow before it is compared with the limit. A
// zero on either axis is valid: 0 x 50 is an empty terrain.
bool ZoneInfo::IsValidSize(int32_t xcount, int32_t ycount) {
  if (xcount < 0 || ycount < 0 || xcount > kMaxAxisCells || ycount > kMaxAxisCells) return false;
  return static_cast<int64_t>(xcount) * ycount <= kMaxCells;
}

ZoneInfo::ZoneInfo() = default;

ZoneInfo::ZoneInfo(int32_t xcount, int32_t ycount, int32_t gridW, int32_t gridH)
    : mXCount(xcount), mYCount(ycount), mGridCellW(gridW), mGridCellH(gridH) {
  // The size is checked before the matrix is made, so a negative or oversized count never reaches
  // the allocation.
  if (!IsValidSize(xcount, ycount))
    throw CommonLang::ArgumentOutOfRangeException(
        "xcount", "Terrain size out of range: " + SizeText(xcount, ycount));
  mTerrainMatrix = New<Matrix>(std::array<int32_t, 2>{xcount, ycount});
}

int32_t ZoneInfo::TotalWidth() const {
  return CommonLang::WrapMul(mXCount, mGridCellW);
}
int32_t ZoneInfo::TotalHeight() const {
  return CommonLang::WrapMul(mYCount, mGridCellH);
}

// The flag is cleared first, so a caller sees 0 whenever the result is false. Passing the count
// test is not enough: with XCount 10 but a matrix 8 wide, bx 9 is refused by the second test
// instead of indexing past the matrix.
bool ZoneInfo::TryGetFlag(int32_t bx, int32_t by, int32_t& flag) const {
  flag = 0;
  if (bx < 0 || bx >= mXCount || by < 0 || by >= mYCount) return false;
  if (mTerrainMatrix == nullptr || bx >= mTerrainMatrix->GetLength(0) ||
      by >= mTerrainMatrix->GetLength(1))
    return false;
  flag = mTerrainMatrix->At(bx, by);
  return true;
}

Ref<CommonLang::Object> ZoneInfo::Clone() const {
  return CloneZoneInfo();
}

Ref<ZoneInfo> ZoneInfo::CloneZoneInfo() const {
  auto copy = New<ZoneInfo>();
  copy->ID = ID;
  copy->mXCount = mXCount;
  copy->mYCount = mYCount;
  copy->mGridCellW = mGridCellW;
  copy->mGridCellH = mGridCellH;
  if (mTerrainMatrix != nullptr) {
    // The copy takes the matrix's own dimensions, not the counts, so the flat loop runs over two
    // arrays of equal shape even where counts and matrix differ.
    const int32_t w = mTerrainMatrix->GetLength(0);
    const int32_t h = mTerrainMatrix->GetLength(1);
    copy->mTerrainMatrix = New<Matrix>(std::array<int32_t, 2>{w, h});
    for (int32_t i = 0; i < mTerrainMatrix->Length(); ++i)
      copy->mTerrainMatrix->Flat(i) = mTerrainMatrix->Flat(i);
  }
  return copy;
}

void ZoneInfo::WriteExternal(IOutputStream& output) {
  // Checked before the first write, so a refusal leaves no partial record in the stream. With zero
  // cells a null matrix is accepted, because the loops below then never reach it. A matrix larger
  // than the counts also passes, and only the counted part is written.
  const bool holds = mXCount >= 0 && mYCount >= 0 &&
                     ((static_cast<int64_t>(mXCount) * mYCount == 0) ||
                      (mTerrainMatrix != nullptr && mTerrainMatrix->GetLength(0) >= mXCount &&
                       mTerrainMatrix->GetLength(1) >= mYCount));
  if (!holds)
    throw CommonLang::IOException("ZoneInfo: the terrain matrix does not hold " +
                                  SizeText(mXCount, mYCount) + " cells");
  output.PutS32(ID);
  output.PutS32(mXCount);
  output.PutS32(mYCount);
  output.PutS32(mGridCellW);
  output.PutS32(mGridCellH);
  for (int32_t x = 0; x < mXCount; ++x)
    for (int32_t y = 0; y < mYCount; ++y) output.PutS32(mTerrainMatrix->At(x, y));
}

void ZoneInfo::ReadExternal(IInputStream& input) {
  const int32_t id = input.GetS32();
  const int32_t xcount = input.GetS32();
  const int32_t ycount = input.GetS32();
  const int32_t gridW = input.GetS32();
  const int32_t gridH = input.GetS32();
  if (!IsValidSize(xcount, ycount))
    throw CommonLang::IOException("ZoneInfo: terrain size out of range: " +
                                  SizeText(xcount, ycount));
  // Where the byte stream knows its length, a size it cannot hold fails
  // before the matrix is made; elsewhere the cells are gathered as they
  // arrive, so a false count never allocates more than the data.
  const int64_t need = static_cast<int64_t>(xcount) * ycount * 4;
  CommonLang::Stream* bytes = nullptr;
  if (auto* binary = dynamic_cast<CommonLang::InputStream*>(&input)) bytes = binary->GetStream();
  Ref<Matrix> matrix;
  if (bytes != nullptr && bytes->CanSeek()) {
    // Five integers have been consumed by now, so the bytes left must cover the cells alone: 100 x
    // 50 needs 20000.
    if (bytes->Length() - bytes->Position() < need)
      throw CommonLang::EndOfStreamException("EOF of stream");
    matrix = New<Matrix>(std::array<int32_t, 2>{xcount, ycount});
    for (int32_t x = 0; x < xcount; ++x)
      for (int32_t y = 0; y < ycount; ++y) matrix->At(x, y) = input.GetS32();
  } else {
    const int32_t total = xcount * ycount;
    std::vector<int32_t> cells;
    // The reservation stops at 65536 cells; beyond that the vector grows only as cells really
    // arrive.
    cells.reserve(static_cast<size_t>(std::min(total, kStagedCells)));
    for (int32_t i = 0; i < total; ++i) cells.push_back(input.GetS32());
    matrix = New<Matrix>(std::array<int32_t, 2>{xcount, ycount});
    // x-major on the wire, as the matrix is stored.
    for (int32_t i = 0; i < total; ++i) matrix->Flat(i) = cells[static_cast<size_t>(i)];
  }
  // Nothing was assigned until here, so an exception during reading leaves the previous terrain
  // and its counts intact and matching.
  ID = id;
  mXCount = xcount;
  mYCount = ycount;
  mGridCellW = gridW;
  mGridCellH = gridH;
  mTerrainMatrix = std::move(matrix);
}

}  // namespace CommonAI::Zone
