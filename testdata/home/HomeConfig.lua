-- The home rows the demo home needs, lent to native code one row at a time
-- through ConfigTools, as the script data layer lends them in the game.
local ConfigTools = Game.DataCenter.ConfigTools

-- Base rows: sub kind, type (1 building, 2 decoration), production, top
-- level, area type (1 land, 3 beach), size, work points (area cell, logic
-- cell), doors and staff entries. A building blocks its area but for the
-- last logic column and row, so its work points lie there: a worker who
-- stands on one can walk away from it. Area cell i is the cell i mod
-- columns across and i div rows down.
local buildings = {
  [1] = { sub = 2, type = 1, production = true, maxLv = 3, area = 1, size = { 2, 2 },
          work = { { 1, 5 }, { 3, 5 }, { 2, 7 } }, walls = { { 0, 4 }, { 2, 0 } } },
  [2] = { sub = 3, type = 1, production = true, maxLv = 2, area = 1, size = { 2, 2 },
          work = { { 1, 5 } }, walls = { { 0, 4 } } },
  [3] = { sub = 4, type = 1, production = false, maxLv = 1, area = 1, size = { 2, 2 },
          work = {}, walls = { { 1, 7 } } },
  [4] = { sub = 5, type = 1, production = true, maxLv = 2, area = 3, size = { 3, 2 },
          work = { { 2, 5 } }, walls = { { 4, 4 }, { 5, 4 } } },
  [7] = { sub = 30, type = 2, production = false, maxLv = 1, area = 1, size = { 1, 1 },
          work = {}, walls = {} },
  -- The travelling merchant's stall (BS_Encounter).
  [18] = { sub = 18, type = 1, production = false, maxLv = 1, area = 1, size = { 2, 2 },
           work = { { 0, 4 } }, walls = { { 0, 4 } } },
  -- Staff: one figure per entry, the last two with a routine.
  [26] = { sub = 26, type = 1, production = false, maxLv = 1, area = 1, size = { 2, 2 },
           work = {}, walls = { { 0, 4 } },
           staff = { "Avatar:7001|GridIndex:3|LogicIndex:4|OffsetX:2500|OffsetY:0|Faceto:1",
                     "Avatar:7002|GridIndex:0|LogicIndex:0|OffsetX:0|OffsetY:-5000|Faceto:2|Skin:apron|ActSet:31",
                     "Avatar:7003|GridIndex:1|LogicIndex:8|OffsetX:0|OffsetY:0|Faceto:2|Skin:cap|ActSet:32" } },
}

-- Upgrade rows: base row, level, staff, longest production (s).
local upgrades = {
  [101] = { base = 1, lv = 1, workers = 2, produce = 3600 },
  [102] = { base = 1, lv = 2, workers = 2, produce = 4000 },
  [103] = { base = 1, lv = 3, workers = 3, produce = 5000 },
  [201] = { base = 2, lv = 1, workers = 1, produce = 3600 },
  [202] = { base = 2, lv = 2, workers = 1, produce = 3600 },
  [301] = { base = 3, lv = 1, workers = 1, produce = 600 },
  [401] = { base = 4, lv = 1, workers = 1, produce = 1200 },
  [701] = { base = 7, lv = 1, workers = 0, produce = 0 },
  [1801] = { base = 18, lv = 1, workers = 0, produce = 0 },
  [2601] = { base = 26, lv = 1, workers = 0, produce = 0 },
}

-- Plant rows: growing time (s) and the time shown.
local plants = { [11] = { time = 3600, show = 10 } }

local residents = { [1] = 5001, [2] = 5002 }
-- The resident working in each producing base row.
local buildingResidents = { [1] = 1, [2] = 1, [4] = 2 }
-- Each resident's working animations: kind, animation name, length (ms).
local workingTimes = {
  [1] = { { "Idle", "Idle", 300 }, { "Work", "Work", 1200 }, { "Sleep", "Sleep", 2000 },
          { "Hunger", "Hunger", 1500 }, { "Move", "Move", 600 } },
  [2] = { { "Idle", "Idle", 300 }, { "Work", "Work", 1200 }, { "Work_1", "Work_1", 900 },
          { "Sleep", "Sleep", 2000 }, { "Hunger", "Hunger", 1500 }, { "Move", "Move", 600 } },
}
local synthesis = {
  [5] = { level = 1, quality = 1, output = 500 },
  [7] = { level = 2, quality = 2, output = 1500 },
  [8] = { level = 3, quality = 3, output = 2500 },
}

ConfigTools.SetBuildingConfigParam = function(cid, row)
  local b = buildings[cid]
  if b == nil then return end
  row.ID = cid
  row.ManRes = buildingResidents[cid] or 0
  row.BuildingSub = b.sub
  row.BuildingType = b.type
  row.IsProduction = b.production
  row.MaxLv = b.maxLv
  row.BuildingAreaType = b.area
  row.BuildingSize = CVector2.New(b.size[1], b.size[2])
  for _, p in ipairs(b.work) do row.WorkPos:Add(CVector2.New(p[1], p[2])) end
  for _, p in ipairs(b.walls) do row.WallPos:Add(CVector2.New(p[1], p[2])) end
  for _, text in ipairs(b.staff or {}) do row.StaffConfiguration:Add(text) end
end

ConfigTools.SetBuildingUpgradeConfigParam = function(cid, row)
  local u = upgrades[cid]
  if u == nil then return end
  row.ID = cid
  row.BuildingBase = u.base
  row.BuildingLv = u.lv
  row.WorkerNum = u.workers
  row.MaxProduceTime = u.produce
end

ConfigTools.SetBuildingFuncPosConfigParam = function(cid, row)
  if buildings[cid] ~= nil then row.ID = cid end
end

ConfigTools.SetHomePlantParam = function(cid, row)
  local p = plants[cid]
  if p == nil then return end
  row.ID = cid
  row.Time = p.time
  row.ShowTime = p.show
end

ConfigTools.SetHomeResidentParam = function(cid, row)
  if residents[cid] == nil then return end
  row.ID = cid
  row.UnitCid = residents[cid]
  for _, t in ipairs(workingTimes[cid] or {}) do
    local entry = SkelanTypeParam.New()
    entry.SkelanType_Skelan = t[1]
    entry.SkelanType_Name = t[2]
    entry.SkelanType_Time = t[3]
    row.WorkingTime:Add(entry)
  end
end

ConfigTools.SetWorkerSynsParam = function(cid, row)
  local s = synthesis[cid]
  if s == nil then return end
  row.ID = cid
  row.Level = s.level
  row.Quality = s.quality
  row.OutputUp = s.output
end

ConfigTools.GetBuildingWorkPosCount = function(baseId)
  local b = buildings[baseId]
  return b ~= nil and #b.work or 0
end

ConfigTools.GetBuildingWorkPosByWorkIndex = function(baseId, index)
  local b = buildings[baseId]
  if b == nil or index < 0 or index >= #b.work then return nil end
  local pos = RelatedPositionStruct.New()
  pos.GridIndex = b.work[index + 1][1]
  pos.SubGridIndex = b.work[index + 1][2]
  return pos
end

-- The buildings' looks: an image and a floor named after the level row.
ConfigTools.GetBuildingAvatarByUpgradeId = function(upgradeId)
  return "Building_" .. upgradeId
end

ConfigTools.GetBuildingFloorByUpgradeId = function(upgradeId)
  return "BuildingFloor_" .. upgradeId
end

-- The home's own form: the edit bar a long press opens.
local forms = {
  UI_HomeEdit = { UIType = 1, UIPath = "Prefabs/UI/UI_HomeEdit", UIAnimationIn = -1, UIAnimationOut = -1 },
}
ConfigTools.SetUIResourceParam = function(uiName, row)
  local form = forms[uiName]
  if form == nil then return end
  row.UIName = uiName
  for field, value in pairs(form) do row[field] = value end
end
