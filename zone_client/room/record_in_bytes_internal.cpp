#include "zone_client/room/record_in_bytes_internal.h"

#include <string>

#include "base/io/io_util.h"
#include "base/lang/exceptions.h"

namespace RoomService::Net {

namespace {

// The blocks being read on this thread right now, one inside the other.
// Each block's record is read by a fresh stream, whose own nesting count
// and byte limit start again; this carries them across, so that hostile
// bytes can neither nest without end nor make every level copy most of
// the frame again.
struct RecordInBytesState {
  int32_t depth = 0;  // nesting levels of the streams outside the current block
  int64_t held = 0;   // bytes of the blocks being read
  int64_t limit = 0;  // the outermost stream's BYTES_LIMIT
};
thread_local RecordInBytesState tRecordInBytes;

class RecordInBytesLevel {
 public:
  RecordInBytesLevel(const CommonLang::IInputStream& input, int32_t length) : mSaved(tRecordInBytes) {
    RecordInBytesState next = mSaved;
    if (mSaved.depth == 0) next.limit = input.BYTES_LIMIT;
    next.depth = mSaved.depth + input.Depth() + 1;
    if (next.depth > CommonLang::IInputStream::kMaxDepth)
      throw CommonLang::IOException("Records nested deeper than " +
                                    std::to_string(CommonLang::IInputStream::kMaxDepth) + " levels");
    next.held = mSaved.held + length;
    if (next.held > next.limit)
      throw CommonLang::IOException("Bytes overflow : " + std::to_string(next.held) + " in nested records");
    tRecordInBytes = next;
  }
  ~RecordInBytesLevel() { tRecordInBytes = mSaved; }
  RecordInBytesLevel(const RecordInBytesLevel&) = delete;
  RecordInBytesLevel& operator=(const RecordInBytesLevel&) = delete;

 private:
  RecordInBytesState mSaved;
};

}  // namespace

void PutRecordInBytes(CommonLang::IOutputStream& output, CommonLang::IExternalizable* record) {
  output.PutBytes(CommonLang::IOUtil::ObjectToBin(output.Factory(), record));
}

CommonLang::Ref<CommonLang::Object> GetRecordInBytes(CommonLang::IInputStream& input) {
  const CommonLang::Ref<CommonLang::ByteArray> bytes = input.GetBytes();
  if (bytes == nullptr || bytes->Length() == 0) return nullptr;
  const RecordInBytesLevel level(input, bytes->Length());
  return CommonLang::IOUtil::BinToObjectAny(input.Factory(), bytes);
}

}  // namespace RoomService::Net
