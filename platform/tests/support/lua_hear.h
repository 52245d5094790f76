#pragma once

// A script-side recorder for tests of script hooks: `Hear(...)` appends
// its arguments, as text joined by blanks, to the global list `heard`.

namespace Platform::Lua::Testing {

inline constexpr const char* kLuaHearScript = R"(
  heard = {}
  function Hear(...)
    local words = {}
    for i = 1, select('#', ...) do words[#words + 1] = tostring(select(i, ...)) end
    heard[#heard + 1] = table.concat(words, " ")
  end
)";

}  // namespace Platform::Lua::Testing
