#pragma once

// Snapshot texts: a label's string drawn as the UI lays it out, with the
// bundled fonts. The fonts are read from their files (Debian's
// fonts-dejavu-core, and fonts-droid-fallback for the characters DejaVu
// lacks, such as CJK), never matched against the system's fonts, so a
// picture is the same on every machine.
//
// Markup: rich-text tags are applied or dropped, never drawn: <b>, <i>,
// <u>, <s>, <color=...>, <alpha=#AA>, <size=N|N%|+N|-N> apply; <sprite...>
// and <quad...> leave an outlined square one size wide; <br> breaks the
// line; the other tags of the text package (<link>, <font>, <mark>,
// <align>, <material>, ...) are dropped with their closing tags. Text
// between '<' and '>' that is no such tag is drawn as it stands.
//
// Layout: lines break at '\n' and, with wrapping, before the word (else
// the character) that would pass the box's width, each character
// measured as the engine measures it (half a size for ASCII, a whole size
// otherwise). A line whose glyphs are wider than that measure allows is
// drawn narrower, so a label the UI lays out in its box stays in it. The
// block sits in the box by the label's anchor and is clipped to the box.
//
// Threading: main thread.

#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/engine/render/graphic.h"
#include "platform/engine/render/text.h"

namespace Platform::Snapshot {

// The fonts' files.
extern const char* const kSnapshotFontRegular;
extern const char* const kSnapshotFontBold;
extern const char* const kSnapshotFontFallback;

// True iff the regular and bold fonts are loaded (read once a process);
// else false with the missing file in `error`.
bool SnapshotFontsReady(std::string* error = nullptr);

// `markup` with its tags taken out and its sprites as U+25A1.
std::string SnapshotPlainText(std::string_view markup);

struct SnapshotTextBox {
  double x = 0, y = 0, width = 0, height = 0;  // pixels, y down
  double scale = 1;                            // pixels per UI unit
};

struct SnapshotTextStyle {
  Engine::Color color{1, 1, 1, 1};
  float size = 14;  // UI units
  bool bold = false;
  Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
};

// Draws `markup` into `box` (see the top comment); nothing when the fonts
// are not loaded.
void DrawSnapshotText(cairo_t* cr, const SnapshotTextBox& box, std::string_view markup,
                      const SnapshotTextStyle& style);

}  // namespace Platform::Snapshot
