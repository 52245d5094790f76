-- The battle show's script layer: the trace the command reads after every
-- frame ("kind|text" lines), and the rows of the battle's two forms.
ShowTrace = {}

function Trace(kind, text)
  ShowTrace[#ShowTrace + 1] = kind .. "|" .. text
end

local forms = {
  UI_BattleMain = { UIType = 1, UIPath = "Prefabs/UI/Battle/UI_BattleMain", UIAnimationIn = -1, UIAnimationOut = -1 },
  UI_BattleResult = { UIType = 1, UIPath = "Prefabs/UI/Battle/UI_BattleResult", UIAnimationIn = -1,
                      UIAnimationOut = -1 },
}

Game.DataCenter.ConfigTools.SetUIResourceParam = function(uiName, row)
  local form = forms[uiName]
  if form == nil then return end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end

-- Named sounds: music is "Audio/Background/<name>".
local Audio = Game.Manager.AudioManager
Audio.SetSoundResHandler = function(name)
  local info = Audio.AudioInfo.New()
  info.resourcePath = "Audio/Background/" .. name
  return info
end

-- Every effect file the demo draws (the arrows, the burst over a dying
-- unit's bar) is of the animator kind.
GameModuleBattle.GetSpellEffectTypeFunc = function(fileName)
  return 1
end
