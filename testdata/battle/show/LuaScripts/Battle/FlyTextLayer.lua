-- The fly-word layer's script: installs the words' show functions, which
-- trace each word and float it over its unit for a second and a half.
local numNames = {}
for name, value in pairs(Game.Battle.FlyWords.NumType) do
  if type(value) == "number" then numNames[value] = name end
end

local template = nil
local live = {}
local kWordFrames = 45

local function ShowWord(view, unit, text)
  if template == nil then return end
  local word = Object.Instantiate(template.gameObject, self.transform)
  word:SetActive(true)
  word:GetComponent("Text").text = text
  view:SyncUnitFlyWordPos(unit, word.transform, false, 0, 0)
  live[#live + 1] = { object = word, frames = 0 }
end

function OnShow()
  local words = BattleObject.flyWords
  if words == nil then
    Trace("script", "the view has no fly words")
    return
  end
  -- The layer's words stand in the battle's world, over their units.
  self:GetComponent("Canvas").renderMode = 2
  template = self.transform:Find("Word")
  words.FuncShowNumFlyWord = function(view, unit, numType, value)
    Trace("word", "unit " .. unit.ID .. " " .. tostring(numNames[numType] or numType) .. " " .. tostring(value))
    ShowWord(view, unit, tostring(value))
  end
  words.FuncShowTextFlyWord = function(view, unit, wordType, text)
    Trace("word", "unit " .. unit.ID .. " \"" .. tostring(text) .. "\"")
    ShowWord(view, unit, tostring(text))
  end
end

function Update()
  for i = #live, 1, -1 do
    local word = live[i]
    word.frames = word.frames + 1
    if word.frames > kWordFrames then
      Object.Destroy(word.object)
      table.remove(live, i)
    end
  end
end
