#include "chat/ui/chinese_to_letters.h"

std::string ChineseToLetters::GetCodstring(std::string_view UnName) { return std::string(UnName); }
char ChineseToLetters::LetterOfCode(int) noexcept { return '#'; }
