-- The data centre: the tables the scripts answer from.
local DataCenter = {}

local tables = {
  PlayerData = {
    FAccountID = "810001",
  },
  Language = {
    [941010041] = "Connection failed, please try again",
    [941010051] = "Connecting to the server...",
    [941010061] = "Loading scripts",
  },
}

-- The value of fieldName in the table dataTag; nil when either is missing.
function DataCenter.TryGetValue(dataTag, fieldName)
  local t = tables[dataTag]
  if t == nil then return nil end
  return t[fieldName]
end

-- Bound to the application object (GameDataMgr), the script's own table
-- answers native reads too.
if self ~= nil then TryGetValue = DataCenter.TryGetValue end

return DataCenter
