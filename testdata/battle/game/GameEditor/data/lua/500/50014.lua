-- Skill 50014: the attacker's Atk less the target's Def, doubled on a
-- critical, at least 1.

function OH_50014(unit, hitter, source, skill)
  local prop = unit.Prop
  local d = prop.Atk - hitter.Prop.Def
  if unit:RandomRange(prop.CriRate) then
    source.OutIsCritical = true
    d = d * 2
  end
  return math.max(1, d)
end
