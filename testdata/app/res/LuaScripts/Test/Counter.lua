-- A module that counts how often it ran in this state.
CounterRuns = (CounterRuns or 0) + 1
return CounterRuns
