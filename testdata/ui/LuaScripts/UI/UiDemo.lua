-- The `tolvane ui` run: forms opened and closed the ways scripts do it.
-- Each step runs, then the world plays `frames` frames; a step's check
-- returns nothing when all is well, else what is wrong.
local M = Game.UI.UIManager.Instance

local function open(key) return M:CheckUIOpen(key) end
local function maskOf(layer) return layer:Find("Mask").gameObject end

return {
  { name = "main panel, at once", frames = 2,
    run = function() M:ShowForm("UI_MainPanel") end,
    check = function() if not open("UI_MainPanel") then return "UI_MainPanel is not open" end end },
  { name = "query with mask, popup animation", frames = 10,
    run = function() M:ShowForm("UI_CommonQuery", true) end,
    check = function() if not maskOf(M.MiddleLayer).activeSelf then return "the middle mask is hidden" end end },
  { name = "notice with mask on top, staged", frames = 6,
    run = function() M:ShowFormASync("UI_Notice", true) end,
    check = function() if not maskOf(M.TopLayer).activeSelf then return "the top mask is hidden" end end },
  { name = "close the notice", frames = 2,
    run = function() M:CloseForm("UI_Notice") end,
    check = function()
      if open("UI_Notice") then return "UI_Notice is still open" end
      if maskOf(M.TopLayer).activeSelf then return "the top mask still shows" end
    end },
  { name = "full-size form, closed into the cache", frames = 4,
    run = function()
      M:ShowForm("UI_FullScreen")
      M:CloseForm("UI_FullScreen", true)
    end,
    check = function() if not M:IsInCacheNode(M:GetForm("UI_FullScreen")) then return "not in the cache" end end },
  { name = "full-size form again, from the cache", frames = 10,
    run = function() M:ShowForm("UI_FullScreen") end,
    check = function() if not open("UI_FullScreen") then return "UI_FullScreen is not open" end end },
}
