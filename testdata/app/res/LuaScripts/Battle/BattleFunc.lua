-- Small helpers of the battle scripts.
BattleFunc = {}

function BattleFunc.Clamp(v, lo, hi)
  if v < lo then return lo end
  if v > hi then return hi end
  return v
end

return BattleFunc
