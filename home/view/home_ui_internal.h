#pragma once

// Helpers the home UI panels share.

#include <cstdint>
#include <string>

// The language text of `lang` with "{0}" filled with `value`; the number
// alone while the text is missing, the text as it stands when it is no
// valid format.
std::string HomeUILangFormat(int32_t lang, int32_t value);
