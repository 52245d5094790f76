#include "zone_client/room/record_in_bytes_internal.h"

#include <string>

#include "base/io/io_util.h"
#include "base/lang/exceptions.h"

namespace RoomService::Net {

namespace {

// The nesting levels of the streams that are reading a block's record on
// this thread right now: each block's reader starts a fresh stream, whose
// own count starts again at 0.
thread_local int32_t tRecordInBytesOuterDepth = 0;

class RecordInBytesLevel {
 public:
  explicit RecordInBytesLevel(const CommonLang::IInputStream& input) : mSaved(tRecordInBytesOuterDepth) {
    const int64_t depth = static_cast<int64_t>(mSaved) + input.Depth() + 1;
    if (depth > CommonLang::IInputStream::kMaxDepth)
      throw CommonLang::IOException("Records nested deeper than " +
                                    std::to_string(CommonLang::IInputStream::kMaxDepth) + " levels");
    tRecordInBytesOuterDepth = static_cast<int32_t>(depth);
  }
  ~RecordInBytesLevel() { tRecordInBytesOuterDepth = mSaved; }
  RecordInBytesLevel(const RecordInBytesLevel&) = delete;
  RecordInBytesLevel& operator=(const RecordInBytesLevel&) = delete;

 private:
  int32_t mSaved;
};

}  // namespace

void PutRecordInBytes(CommonLang::IOutputStream& output, CommonLang::IExternalizable* record) {
  output.PutBytes(CommonLang::IOUtil::ObjectToBin(output.Factory(), record));
}

CommonLang::Ref<CommonLang::Object> GetRecordInBytes(CommonLang::IInputStream& input) {
  const CommonLang::Ref<CommonLang::ByteArray> bytes = input.GetBytes();
  if (bytes == nullptr || bytes->Length() == 0) return nullptr;
  const RecordInBytesLevel level(input);
  return CommonLang::IOUtil::BinToObjectAny(input.Factory(), bytes);
}

}  // namespace RoomService::Net
