# Runs one tolvane command and fails unless it ends with RC (default 0,
# success) and prints exactly the EXPECTED file. TOLVANE is the program;
# ARGS (a list) the command.
if(NOT DEFINED RC)
  set(RC 0)
endif()
execute_process(COMMAND ${TOLVANE} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL RC)
  message(FATAL_ERROR "tolvane ${ARGS} failed (${rc}):\n${out}${err}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "tolvane ${ARGS} printed\n${out}\ninstead of ${EXPECTED}:\n${expected}")
endif()
