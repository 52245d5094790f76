-- Damage rules shared by the skill scripts.
BattleFormula = {}

function BattleFormula.Damage(atk, def)
  return BattleFunc.Clamp(atk - def, 1, 99999)
end

return BattleFormula
