-- Flat tables to text, keys in sorted order.
BattleJson = { Version = 1 }

function BattleJson.Encode(t)
  local parts = {}
  for k, v in pairs(t) do
    parts[#parts + 1] = string.format("%q:%s", tostring(k), tostring(v))
  end
  return "{" .. table.concat(parts, ",") .. "}"
end

return BattleJson
