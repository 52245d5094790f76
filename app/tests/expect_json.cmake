# Runs one tolvane command and fails unless it succeeds and prints one JSON
# object equal to the EXPECTED file's (layout and member order aside).
# TOLVANE is the program; ARGS (a list) the command.
execute_process(COMMAND ${TOLVANE} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tolvane ${ARGS} failed (${rc}):\n${out}${err}")
endif()
file(READ ${EXPECTED} expected)
string(JSON same ERROR_VARIABLE bad EQUAL "${out}" "${expected}")
if(bad OR NOT same)
  message(FATAL_ERROR "tolvane ${ARGS} printed\n${out}\ninstead of ${EXPECTED}:\n${expected}${bad}")
endif()
