# Run by CTest before the tests (through the directory's
# TEST_INCLUDE_FILES): lists the suites of one GoogleTest program and adds
# one test per suite, named <prefix><suite>, that runs all its cases in one
# process. A process per case cost more than most cases (the sanitizer
# build's programs take a third of a second just to start).
#
# Expects TOLVANE_SUITE_PROGRAM, TOLVANE_SUITE_PREFIX, TOLVANE_SUITE_DIR
# and TOLVANE_SUITE_ENV (a list of NAME=VALUE).

if(NOT EXISTS "${TOLVANE_SUITE_PROGRAM}")
  add_test("${TOLVANE_SUITE_PREFIX}NOT_BUILT" "${TOLVANE_SUITE_PROGRAM}")
  return()
endif()

execute_process(COMMAND "${TOLVANE_SUITE_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${TOLVANE_SUITE_DIR}"
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  # A test that fails and shows why.
  add_test("${TOLVANE_SUITE_PREFIX}LISTING_FAILED" "${TOLVANE_SUITE_PROGRAM}" --gtest_list_tests)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, perhaps
  # followed by "  # TypeParam = ..."; case lines are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TOLVANE_SUITE_PREFIX}${suite}")
    add_test("${name}" "${TOLVANE_SUITE_PROGRAM}" "--gtest_filter=${suite}.*")
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${TOLVANE_SUITE_DIR}"
                                              ENVIRONMENT "${TOLVANE_SUITE_ENV}")
  endif()
endforeach()
