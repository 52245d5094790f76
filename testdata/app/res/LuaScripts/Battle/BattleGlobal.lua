-- Values every battle script shares.
BattleGlobal = { JsonVersion = BattleJson.Version, Forces = 2 }

return BattleGlobal
