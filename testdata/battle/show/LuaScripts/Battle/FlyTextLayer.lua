-- The fly-word layer's script: installs the words' show functions, which
-- trace each word instead of drawing it.
local numNames = {}
for name, value in pairs(Game.Battle.FlyWords.NumType) do
  if type(value) == "number" then numNames[value] = name end
end

function OnShow()
  local words = BattleObject.flyWords
  if words == nil then
    Trace("script", "the view has no fly words")
    return
  end
  words.FuncShowNumFlyWord = function(view, unit, numType, value)
    Trace("word", "unit " .. unit.ID .. " " .. tostring(numNames[numType] or numType) .. " " .. tostring(value))
  end
  words.FuncShowTextFlyWord = function(view, unit, wordType, text)
    Trace("word", "unit " .. unit.ID .. " \"" .. tostring(text) .. "\"")
  end
end
