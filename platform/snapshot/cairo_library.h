#pragma once

// cairo and FreeType, mapped when the first picture is drawn rather than
// at every start of the program: with the X, font and image libraries they
// bring they cost a short command more than its own start. The functions
// the snapshots use are taken once into tables; callers go through them.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace Platform::Snapshot {

#define TOLVANE_CAIRO_FUNCTIONS(X)   \
  X(clip)                            \
  X(close_path)                      \
  X(create)                          \
  X(destroy)                         \
  X(fill)                            \
  X(font_options_create)             \
  X(font_options_destroy)            \
  X(font_options_set_antialias)      \
  X(font_options_set_hint_metrics)   \
  X(font_options_set_hint_style)     \
  X(ft_font_face_create_for_ft_face) \
  X(glyph_extents)                   \
  X(image_surface_create)            \
  X(image_surface_create_from_png)   \
  X(image_surface_get_data)          \
  X(image_surface_get_format)        \
  X(image_surface_get_height)        \
  X(image_surface_get_stride)        \
  X(image_surface_get_width)         \
  X(line_to)                         \
  X(matrix_init)                     \
  X(move_to)                         \
  X(paint)                           \
  X(pattern_add_color_stop_rgba)     \
  X(pattern_create_linear)           \
  X(pattern_destroy)                 \
  X(rectangle)                       \
  X(restore)                         \
  X(save)                            \
  X(set_dash)                        \
  X(set_font_face)                   \
  X(set_font_matrix)                 \
  X(set_font_options)                \
  X(set_line_cap)                    \
  X(set_line_join)                   \
  X(set_line_width)                  \
  X(set_source)                      \
  X(set_source_rgb)                  \
  X(set_source_rgba)                 \
  X(show_glyphs)                     \
  X(stroke)                          \
  X(surface_destroy)                 \
  X(surface_flush)                   \
  X(surface_mark_dirty)              \
  X(surface_status)                  \
  X(surface_write_to_png)

struct CairoLibrary {
#define TOLVANE_CAIRO_MEMBER(name) decltype(&::cairo_##name) name;
  TOLVANE_CAIRO_FUNCTIONS(TOLVANE_CAIRO_MEMBER)
#undef TOLVANE_CAIRO_MEMBER
};

struct FreeTypeLibrary {
  decltype(&::FT_Init_FreeType) init_freetype;
  decltype(&::FT_New_Face) new_face;
  decltype(&::FT_Get_Char_Index) get_char_index;
};

// The loaded libraries; the first call, from any thread, loads them.
// Throw std::runtime_error naming the library when it cannot be loaded or
// lacks a function.
const CairoLibrary& Cairo();
const FreeTypeLibrary& FreeType();

}  // namespace Platform::Snapshot
