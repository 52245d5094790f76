-- The form manager's script: records the UI names it is told of, in order.
-- Set it with UIManager.Instance.LuaScript = require("UI.UIManagerHooks").
local hooks = { opened = {}, closed = {} }

function hooks.OnOpenUI(uiName)
  hooks.opened[#hooks.opened + 1] = uiName
end

function hooks.OnCloseUI(uiName)
  hooks.closed[#hooks.closed + 1] = uiName
end

return hooks
