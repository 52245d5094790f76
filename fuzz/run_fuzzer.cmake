# Runs one fuzzer for CTest: a fresh working corpus each time (libFuzzer
# writes what it finds into the first folder it is given, never into the
# seeds), crash inputs kept beside it.
#   cmake -DFUZZER=<program> -DSEEDS=<folder> -DWORK=<folder> -DOPTIONS=<list> -P run_fuzzer.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/crashes)
execute_process(COMMAND ${FUZZER} ${OPTIONS} -artifact_prefix=${WORK}/crashes/
                        ${WORK}/corpus ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(GLOB found ${WORK}/crashes/*)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); inputs kept: ${found}")
endif()
