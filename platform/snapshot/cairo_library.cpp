#include "platform/snapshot/cairo_library.h"

#include "platform/shared_library.h"

namespace Platform::Snapshot {

namespace {

CairoLibrary CairoLoad() {
  static const Platform::SharedLibrary library("libcairo.so.2");
  CairoLibrary api{};
#define TOLVANE_CAIRO_TAKE(name) library.Take(api.name, "cairo_" #name);
  TOLVANE_CAIRO_FUNCTIONS(TOLVANE_CAIRO_TAKE)
#undef TOLVANE_CAIRO_TAKE
  return api;
}

FreeTypeLibrary FreeTypeLoad() {
  static const Platform::SharedLibrary library("libfreetype.so.6");
  FreeTypeLibrary api{};
  library.Take(api.init_freetype, "FT_Init_FreeType");
  library.Take(api.new_face, "FT_New_Face");
  library.Take(api.get_char_index, "FT_Get_Char_Index");
  return api;
}

}  // namespace

// A failed load throws out of the initialiser, so the next call tries
// again and names the library again.
const CairoLibrary& Cairo() {
  static const CairoLibrary api = CairoLoad();
  return api;
}

const FreeTypeLibrary& FreeType() {
  static const FreeTypeLibrary api = FreeTypeLoad();
  return api;
}

}  // namespace Platform::Snapshot
