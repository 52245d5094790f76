# Each bad `tolvane zone duel` call must fail with nothing on standard
# output and exactly one line on standard error naming the reason.
# TOLVANE is the program.
# One case per entry: the arguments separated by commas, "|", the reason.
set(cases
  "--frames,0|--frames must be a whole number from 1 to 100000, 0"
  "--frames,100001|--frames must be a whole number from 1 to 100000, 100001"
  "--interval,0|--interval must be a whole number from 1 to 1000, 0"
  "--scene,99|scene 99 not found"
  "../editor_min|leaves the data folder")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts -1 reason)
  list(REMOVE_AT parts -1)
  string(REPLACE "," ";" args "${parts}")
  execute_process(COMMAND ${TOLVANE} zone duel ${args}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "'${args}' was accepted")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "'${args}' printed on standard output:\n${out}")
  endif()
  if(NOT err MATCHES "^tolvane: zone duel: [^\n]*${reason}[^\n]*\n$")
    message(FATAL_ERROR "'${args}' did not fail with one line naming '${reason}':\n${err}")
  endif()
endforeach()
