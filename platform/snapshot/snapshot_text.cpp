/*
 * Draws styled text with FreeType fonts through cairo, and also gives the same markup back as
 * plain UTF-8. Markup is first parsed into a flat list of characters that each carry their own
 * style, then broken into lines by a fixed width rule, then drawn glyph by glyph inside a clipped
 * box. Line breaking does not look at the fonts: it counts half the size for ASCII and the full
 * size for anything else, and the drawing narrows glyphs that run wider than their room. Parsing
 * and breaking work in the text's own units; the box's scale turns them into pixels. The faces are
 * loaded once on first use and shared by every later call.
 */
#include "platform/snapshot/snapshot_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/snapshot/cairo_library.h"

namespace Platform::Snapshot {

const char* const kSnapshotFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSnapshotFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kSnapshotFontFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

namespace {

using Engine::Color;

// One font file, as FreeType reads it and cairo draws it.
struct StFace {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

// Made once and kept for the process: cairo's faces hold FreeType's.
struct StFonts {
  FT_Library library = nullptr;
  StFace regular, bold, fallback;
  std::string missing;  // the first required file that did not load
};

// Leaves both pointers null when the library or the file does not load, which is how StFaceFor and
// the check for missing fonts recognise a face they cannot use.
StFace StLoadFace(FT_Library library, const char* file) {
  StFace face;
  if (library == nullptr || FreeType().new_face(library, file, 0, &face.ft) != 0) {
    face.ft = nullptr;
    return face;
  }
  face.cairo = Cairo().ft_font_face_create_for_ft_face(face.ft, 0);
  return face;
}

// The load runs on the first call only, so a font file installed later is not noticed until the
// process restarts.
const StFonts& StFontsLoaded() {
  static StFonts fonts;
  static std::once_flag once;
  std::call_once(once, [] {
    if (FreeType().init_freetype(&fonts.library) != 0) fonts.library = nullptr;
    fonts.regular = StLoadFace(fonts.library, kSnapshotFontRegular);
    fonts.bold = StLoadFace(fonts.library, kSnapshotFontBold);
    fonts.fallback = StLoadFace(fonts.library, kSnapshotFontFallback);
    // The fallback face is not tested, so text is still drawn without it; characters that the
    // other two lack then appear as outlined squares.
    if (fonts.regular.cairo == nullptr)
      fonts.missing = kSnapshotFontRegular;
    else if (fonts.bold.cairo == nullptr)
      fonts.missing = kSnapshotFontBold;
  });
  return fonts;
}

// ---- markup

// The tags the text package knows; any other '<...>' is text.
bool StKnownTag(std::string_view name) {
  static constexpr std::string_view kTags[] = {
      "b",      "i",      "u",       "s",         "color",     "size",     "alpha",  "sprite", "quad",
      "link",   "font",   "mark",    "align",     "material",  "sup",      "sub",    "nobr",   "noparse",
      "br",     "style",  "cspace",  "mspace",    "voffset",   "indent",   "margin", "pos",    "width",
      "rotate", "gradient", "lowercase", "uppercase", "smallcaps", "line-height", "line-indent", "page",
      "font-weight", "allcaps", "strikethrough", "underline"};
  return std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags);
}

// One character to draw with its whole style resolved, so that line breaking can move it to
// another line without knowing which tags were open around it. Its size is in the text's units,
// before the box's scale.
struct StItem {
  char32_t cp = 0;
  float size = 14;
  Color color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool box = false;  // a sprite's place
};

// Gives 0 to 15, or -1 for a character that is not a hex digit, which callers use to reject the
// whole value.
int StHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Strips quotes and spaces from both ends in any mixture, paired or not.
std::string StUnquote(std::string_view v) {
  while (!v.empty() && (v.front() == '"' || v.front() == '\'' || v.front() == ' ')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == '"' || v.back() == '\'' || v.back() == ' ')) v.remove_suffix(1);
  return std::string(v);
}

// A value without alpha keeps the current alpha, and one with alpha multiplies it, so faded text
// stays faded inside a colour tag. Under a current alpha of 0.5, #ff000080 gives red at 128 / 255
// * 0.5, about 0.25. Nullopt means the value was not understood.
std::optional<Color> StParseColor(std::string_view value, const Color& current) {
  const std::string v = StUnquote(value);
  if (!v.empty() && v[0] == '#') {
    std::vector<int> digits;
    for (size_t i = 1; i < v.size(); ++i) {
      const int d = StHex(v[i]);
      if (d < 0) return std::nullopt;
      digits.push_back(d);
    }
    const auto pair = [&digits](size_t i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    // A single digit stands for itself doubled, since d * 17 equals d * 16 + d: f gives 255 and 8
    // gives 136.
    const auto one = [&digits](size_t i) { return static_cast<float>(digits[i] * 17) / 255.0f; };
    switch (digits.size()) {
      case 3: return Color{one(0), one(1), one(2), current.a};
      case 4: return Color{one(0), one(1), one(2), one(3) * current.a};
      case 6: return Color{pair(0), pair(2), pair(4), current.a};
      case 8: return Color{pair(0), pair(2), pair(4), pair(6) * current.a};
      default: return std::nullopt;
    }
  }
  static const std::pair<std::string_view, Color> kNames[] = {
      {"red", {1, 0, 0, 1}},         {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},  {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}}};
  // Names match in lower case only, unlike tag names, which StParse lowers first.
  for (const auto& [name, c] : kNames)
    if (v == name) return Color{c.r, c.g, c.b, current.a};
  return std::nullopt;
}

// Percent and em count from the style's own size, not the enclosing tag's; a sign without a unit
// is relative to the current size. With base 20 and current 30, 150% gives 30, 2em gives 40, +4
// gives 34 and a bare 10 gives 10. The unit is tested before the sign, so +50% is half the base,
// 10.
std::optional<float> StParseSize(std::string_view value, float base, float current) {
  std::string v = StUnquote(value);
  if (v.empty()) return std::nullopt;
  char* end = nullptr;
  const float n = std::strtof(v.c_str(), &end);
  if (end == v.c_str() || !std::isfinite(n)) return std::nullopt;
  const std::string unit(end);
  float size = n;
  if (unit == "%")
    size = base * n / 100;
  else if (unit == "em")
    size = base * n;
  else if (v[0] == '+' || v[0] == '-')
    size = current + n;
  return std::clamp(size, 1.0f, 1000.0f);
}

// Decodes one UTF-8 character at `i` (moved past it); invalid bytes give
// U+FFFD.
char32_t StDecode(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length; a stray continuation byte gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and adding the six
  // bits 0x29 gives 0xE9.
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c >> 6) != 2) {
      // Only one byte is skipped, so decoding resumes at the byte that broke the sequence if it
      // starts a character of its own.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}

void StEncode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Greatest distance from '<' to its '>'; with the bracket farther off, the '<' is plain text.
constexpr size_t kStMaxTagLength = 256;

// The characters `markup` shows, each with its style.
std::vector<StItem> StParse(std::string_view markup, const SnapshotTextStyle& style) {
  std::vector<StItem> items;
  // The bottom entry of each stack is the style's own value and is not popped, so back() stays
  // valid however many closing tags the markup has.
  std::vector<Color> colors{style.color};
  std::vector<float> sizes{style.size};
  // Counters rather than flags, so nested tags of one kind need as many closings. A bold style
  // starts at 1, so a lone closing b tag turns it off.
  int bold = style.bold ? 1 : 0, italic = 0, underline = 0, strike = 0;
  bool noparse = false;
  const auto add = [&](char32_t cp, bool box) {
    StItem item;
    item.cp = cp;
    item.size = sizes.back();
    item.color = colors.back();
    item.bold = bold > 0;
    item.italic = italic > 0;
    item.underline = underline > 0;
    item.strike = strike > 0;
    item.box = box;
    items.push_back(item);
  };
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == '<') {
      const size_t close = markup.find('>', i + 1);
      if (close != std::string_view::npos && close - i <= kStMaxTagLength) {
        std::string_view body = markup.substr(i + 1, close - i - 1);
        const bool ending = !body.empty() && body[0] == '/';
        if (ending) body.remove_prefix(1);
        size_t nameEnd = 0;
        // Stopping at '/' lets a self-closed br tag be read as br.
        while (nameEnd < body.size() && body[nameEnd] != '=' && body[nameEnd] != ' ' && body[nameEnd] != '/')
          ++nameEnd;
        std::string name(body.substr(0, nameEnd));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string_view value =
            nameEnd < body.size() && body[nameEnd] == '=' ? body.substr(nameEnd + 1) : std::string_view();
        // Inside noparse only its own closing tag is acted on; for others i stays at the '<',
        // which is then added below as a character.
        if (noparse && !(ending && name == "noparse")) {
          // drawn as it stands
        } else if (StKnownTag(name)) {
          // Known tags are consumed here even when no branch below handles them, so they vanish
          // from the text without changing its style.
          i = close + 1;
          if (name == "noparse") {
            noparse = !ending;
          } else if (name == "b") {
            bold += ending ? (bold > 0 ? -1 : 0) : 1;
          } else if (name == "i") {
            italic += ending ? (italic > 0 ? -1 : 0) : 1;
          } else if (name == "u" || name == "underline") {
            underline += ending ? (underline > 0 ? -1 : 0) : 1;
          } else if (name == "s" || name == "strikethrough") {
            strike += ending ? (strike > 0 ? -1 : 0) : 1;
          } else if (name == "color" || name == "alpha") {
            if (ending) {
              if (colors.size() > 1) colors.pop_back();
            } else if (name == "alpha") {
              const std::string v = StUnquote(value);
              Color c = colors.back();
              // Alpha replaces the current one but is scaled by the style's: #80 gives 128 / 255
              // of it. A malformed value still pushes a copy of the current colour, so the closing
              // tag pops its own entry and not an outer one.
              if (v.size() == 3 && v[0] == '#' && StHex(v[1]) >= 0 && StHex(v[2]) >= 0)
                c.a = style.color.a * static_cast<float>(StHex(v[1]) * 16 + StHex(v[2])) / 255.0f;
              colors.push_back(c);
            } else {
              colors.push_back(StParseColor(value, colors.back()).value_or(colors.back()));
            }
          } else if (name == "size") {
            if (ending) {
              if (sizes.size() > 1) sizes.pop_back();
            } else {
              sizes.push_back(StParseSize(value, style.size, sizes.back()).value_or(sizes.back()));
            }
          } else if (name == "sprite" || name == "quad") {
            // The code point is what SnapshotPlainText writes for the sprite; drawing goes by the
            // box flag.
            if (!ending) add(0x25A1, true);
          } else if (name == "br") {
            add('\n', false);
          }
          continue;
        }
      }
    }
    add(StDecode(markup, i), false);
  }
  return items;
}

// ---- layout

float StMeasure(const StItem& item) {
  if (item.box) return item.size;
  return item.cp < 0x80 ? item.size * 0.5f : item.size;
}

bool StSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct StLine {
  std::vector<StItem> items;
  float width = 0;  // as the engine measures
  float height = 0;
};

// Breaks at newlines and, when limit is above 0, before the item that would pass it. At size 10
// and limit 30, the f of "ab cdef" would reach 35, so "ab" stays and "cde" moves down to be joined
// by f. A word without a space before it is cut where it overflows.
std::vector<StLine> StBreak(const std::vector<StItem>& items, float limit, const SnapshotTextStyle& style) {
  std::vector<StLine> lines(1);
  const auto widthOf = [](const std::vector<StItem>& line) {
    float w = 0;
    for (const StItem& it : line) w += StMeasure(it);
    return w;
  };
  for (const StItem& item : items) {
    StLine& line = lines.back();
    if (item.cp == '\n' && !item.box) {
      lines.emplace_back();
      continue;
    }
    const float w = StMeasure(item);
    if (limit > 0 && !line.items.empty() && line.width + w > limit) {
      if (StSpace(item.cp) && !item.box) {
        lines.emplace_back();
        continue;  // the space at the break takes no room
      }
      std::vector<StItem> moved;
      // Searches backwards for the last space but stops before index 0, so the old line keeps at
      // least one item. The space found is dropped by the resize.
      for (size_t k = line.items.size(); k-- > 1;)
        if (StSpace(line.items[k].cp) && !line.items[k].box) {
          moved.assign(line.items.begin() + static_cast<std::ptrdiff_t>(k) + 1, line.items.end());
          line.items.resize(k);
          line.width = widthOf(line.items);
          break;
        }
      StLine next;
      next.items = std::move(moved);
      next.width = widthOf(next.items);
      lines.push_back(std::move(next));
    }
    // Fetched again because pushing a line may have moved the vector's storage, leaving the
    // earlier reference dangling.
    StLine& into = lines.back();
    into.items.push_back(item);
    into.width += w;
  }
  for (StLine& line : lines) {
    float size = 0;
    for (const StItem& it : line.items) size = std::max(size, it.size);
    // The largest item sets the height; an empty line falls back to the style's size so that blank
    // lines still take room.
    line.height = (size > 0 ? size : style.size) * style.lineSpacing;
  }
  return lines;
}

// ---- drawing

const StFace* StFaceFor(const StFonts& fonts, const StItem& item, FT_UInt& glyph) {
  const StFace* order[] = {item.bold ? &fonts.bold : &fonts.regular, &fonts.regular, &fonts.fallback};
  for (const StFace* face : order) {
    if (face->ft == nullptr) continue;
    glyph = FreeType().get_char_index(face->ft, static_cast<FT_ULong>(item.cp));
    if (glyph != 0) return face;
  }
  return nullptr;
}

void StSetFont(cairo_t* cr, const StFace& face, double px, double squeeze, bool italic) {
  Cairo().set_font_face(cr, face.cairo);
  cairo_matrix_t m;
  // Squeeze narrows the glyph without lowering it. The slant is negative because y grows downward,
  // so the parts above the baseline lean right.
  Cairo().matrix_init(&m, px * squeeze, 0, italic ? -0.2 * px : 0, px, 0, 0);
  Cairo().set_font_matrix(cr, &m);
}

}  // namespace

// Answers for the regular and bold files only, loading the fonts if nothing has yet.
bool SnapshotFontsReady(std::string* error) {
  const StFonts& fonts = StFontsLoaded();
  if (fonts.missing.empty()) return true;
  if (error != nullptr) *error = "the snapshot font " + fonts.missing + " is missing (scripts/install-deps)";
  return false;
}

// Tags vanish, br becomes a newline, and unknown tags stay as written.
std::string SnapshotPlainText(std::string_view markup) {
  std::string out;
  for (const StItem& item : StParse(markup, SnapshotTextStyle{})) StEncode(item.cp, out);
  return out;
}

void DrawSnapshotText(cairo_t* cr, const SnapshotTextBox& box, std::string_view markup,
                      const SnapshotTextStyle& style) {
  if (markup.empty() || !SnapshotFontsReady() || !(box.scale > 0)) return;
  const StFonts& fonts = StFontsLoaded();
  const std::vector<StItem> items = StParse(markup, style);
  if (items.empty()) return;
  // The box is in pixels and the breaking in text units: 200 pixels at scale 2 give a limit of
  // 100. Zero turns wrapping off.
  const float limit = style.wrap ? static_cast<float>(box.width / box.scale) : 0.0f;
  const std::vector<StLine> lines = StBreak(items, limit, style);

  Cairo().save(cr);
  Cairo().rectangle(cr, box.x, box.y, box.width, box.height);
  Cairo().clip(cr);
  cairo_font_options_t* options = Cairo().font_options_create();
  // Hinting is off so that advances grow in proportion to the size instead of snapping to whole
  // pixels.
  Cairo().font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  Cairo().font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  Cairo().font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  Cairo().set_font_options(cr, options);
  // Cairo copies the options when they are set, so they can be freed at once.
  Cairo().font_options_destroy(options);

  double blockHeight = 0;
  for (const StLine& line : lines) blockHeight += line.height * box.scale;
  const int anchor = static_cast<int>(style.alignment);
  // Alignment values run row by row, three to a row: 5 gives column 2 and row 1, the right edge at
  // middle height.
  const int column = anchor % 3, row = anchor / 3;
  double top = row == 0 ? box.y : row == 1 ? box.y + (box.height - blockHeight) / 2 : box.y + box.height - blockHeight;

  for (const StLine& line : lines) {
    const double lineHeight = line.height * box.scale;
    // The glyphs' own advances, then the squeeze that keeps the line to
    // the engine's measure.
    std::vector<double> advances;
    double natural = 0;
    for (const StItem& item : line.items) {
      const double px = item.size * box.scale;
      double advance = px * (item.cp < 0x80 ? 0.5 : 1.0);
      FT_UInt glyph = 0;
      if (item.box) {
        advance = px;
      } else if (const StFace* face = StFaceFor(fonts, item, glyph)) {
        // Measured upright and unsqueezed, since the squeeze is worked out from these sums.
        StSetFont(cr, *face, px, 1, false);
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t extents;
        Cairo().glyph_extents(cr, &g, 1, &extents);
        advance = extents.x_advance;
      }
      advances.push_back(advance);
      natural += advance;
    }
    // A line may fill the whole box even when its measure is shorter, so squeezing starts only
    // past the larger of the two. A natural width of 120 in a room of 100 gives 100 / 120, about
    // 0.83.
    const double room = std::max(static_cast<double>(line.width) * box.scale, box.width);
    const double squeeze = natural > room && natural > 0 ? room / natural : 1.0;
    const double drawn = natural * squeeze;
    double x = column == 0 ? box.x : column == 1 ? box.x + (box.width - drawn) / 2 : box.x + box.width - drawn;
    for (size_t k = 0; k < line.items.size(); ++k) {
      const StItem& item = line.items[k];
      const double px = item.size * box.scale;
      const double baseline = top + lineHeight / 2 + 0.36 * px;
      const double advance = advances[k] * squeeze;
      const Color& c = item.color;
      Cairo().set_source_rgba(cr, c.r, c.g, c.b, c.a);
      FT_UInt glyph = 0;
      const StFace* face = item.box ? nullptr : StFaceFor(fonts, item, glyph);
      // A character that no face has gets an outlined square like a sprite's, but a space without
      // a glyph only advances.
      if (item.box || (face == nullptr && !StSpace(item.cp))) {
        const double side = std::min(px * 0.8, advance * 0.9);
        Cairo().set_line_width(cr, std::max(1.0, px / 14));
        Cairo().rectangle(cr, x + (advance - side) / 2, baseline - side * 0.9, side, side);
        Cairo().stroke(cr);
      } else if (face != nullptr) {
        StSetFont(cr, *face, px, squeeze, item.italic);
        cairo_glyph_t g{glyph, x, baseline};
        Cairo().show_glyphs(cr, &g, 1);
        if (item.bold && face != &fonts.bold) {  // a fallback glyph drawn bold by a second pass
          g.x += std::max(0.5, px / 30);
          Cairo().show_glyphs(cr, &g, 1);
        }
      }
      if (item.underline || item.strike) {
        Cairo().set_line_width(cr, std::max(1.0, px / 16));
        const double at = item.underline ? baseline + px * 0.12 : baseline - px * 0.3;
        Cairo().move_to(cr, x, at);
        Cairo().line_to(cr, x + advance, at);
        Cairo().stroke(cr);
      }
      x += advance;
    }
    top += lineHeight;
  }
  // Undoes the clip, font and colour set since the save; the early returns all come before that
  // save, so the two stay paired.
  Cairo().restore(cr);
}

}  // namespace Platform::Snapshot
