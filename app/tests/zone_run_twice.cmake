# Runs one tolvane command twice in separate processes with one seed and
# fails unless both print the same digest. TOLVANE is the program; ARGS
# (a list) the command, by default a zone run.
if(NOT DEFINED ARGS)
  set(ARGS zone run --frames 300 --seed 11)
endif()
foreach(run 1 2)
  execute_process(COMMAND ${TOLVANE} ${ARGS}
                  OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${rc${run}}):\n${out${run}}")
  endif()
  string(REGEX MATCH "digest [0-9a-f]+" digest${run} "${out${run}}")
  if(digest${run} STREQUAL "")
    message(FATAL_ERROR "run ${run} printed no digest:\n${out${run}}")
  endif()
endforeach()
if(NOT digest1 STREQUAL digest2)
  message(FATAL_ERROR "the two runs differ: ${digest1} and ${digest2}")
endif()
message(STATUS "both runs: ${digest1}")
