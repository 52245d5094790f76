-- The main screen's function bar: the bag stays closed behind its notice
-- cover, the mail shows its red dot, and the level-up panel closes itself
-- a few frames after it opens.
local FuncListener = Game.UIFuncListenerComp
local DotListener = Game.UIRedDotListenerComp
local Functions = Game.FunctionEnum

local openPanel
local framesLeft = 0

local function ShowUpgradePanel(param)
  print("level-up panel: " .. tostring(param.type))
  openPanel = param
  framesLeft = 3
end

local function ReportFunc(funcId, open)
  print(string.format("func bar: function %d %s", funcId, open and "open" or "closed"))
end

local function ListenDot(bar, name, dotType)
  local button = bar:Find(name)
  local dot = button:Find("RedDot").gameObject
  local listener = DotListener.AddRedDotListenerComp(button.gameObject, "UI_FuncBar." .. name)
  listener:RegistRedDot(dotType)
  listener:RegistOnRedDotEnableHandler(function(shownType, enabled)
    dot:SetActive(enabled)
    print(string.format("func bar: %s red dot %d %s", name, shownType, enabled and "shown" or "hidden"))
  end)
  listener:StartCheck()
end

function OnShow()
  Game.UI.UITools.ShowUpgradePanel = ShowUpgradePanel
  local bar = self.transform:Find("Container"):Find("Bar")
  local funcs = FuncListener.AddFuncListenerComp(self.gameObject, "UI_FuncBar")
  funcs:RegistFunc(Functions.F_Bag, bar:Find("BagButton"), ReportFunc)
  funcs:RegistFunc(Functions.F_Mail, bar:Find("MailButton"), ReportFunc)
  funcs:Begin()
  ListenDot(bar, "MailButton", 1)
  ListenDot(bar, "BagButton", 2)
  print("func bar: OnShow")
end

function Update()
  if openPanel == nil then return end
  framesLeft = framesLeft - 1
  if framesLeft > 0 then return end
  local param = openPanel
  openPanel = nil
  print("level-up panel: closed")
  param:PlayFinish()
end
