-- Reads of the battle configuration.
BattleConfigHelper = { Forces = BattleGlobal.Forces }

function BattleConfigHelper.Describe(t)
  return BattleJson.Encode(t)
end

return BattleConfigHelper
