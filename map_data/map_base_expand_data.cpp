#include "map_data/map_base_expand_data.h"

#include <exception>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "map_data/map_decode_worker.h"

void MapBaseExpandData::Decode(MapByteReader&) {}

void MapBaseExpandData::RunDecode(const char* what, std::vector<uint8_t> bytes, DecodeFunc decode, DoneFunc done) {
  MapRunDecoder([what, bytes = std::move(bytes), decode = std::move(decode), done = std::move(done)] {
    std::shared_ptr<MapBaseExpandData> data;
    try {
      data = decode(bytes);
    } catch (...) {
      Fun::LogErr(what, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
      data = nullptr;
    }
    if (done) done(std::move(data));
  });
}
