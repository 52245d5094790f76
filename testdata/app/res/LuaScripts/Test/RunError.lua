-- Compiles, then fails on its third line.
BeforeFailure = true
error("failed while running")
AfterFailure = true
