# Helpers shared by the module folders: one static library per top folder,
# one test executable per module.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)

# Warnings stop the build only where asked (scripts/test and CI ask): a
# user's build type or a newer compiler may find new ones, and should still
# build. CMake's own CMAKE_COMPILE_WARNING_AS_ERROR does the same for every
# target, generated code included.
option(TOLVANE_WERROR "Treat warnings in the project's own code as errors" OFF)
set(TOLVANE_WARNINGS -Wall -Wextra)
if(TOLVANE_WERROR)
  list(APPEND TOLVANE_WARNINGS -Werror)
endif()

# Where tests, benchmarks and the program's defaults find the checkout's
# data and the program: functions of one generated file, compiled into its
# own small library. The header names no path, so the files that include
# it compile the same in every clone and ccache hits them all in a clone
# elsewhere; only the generated file itself is compiled again.
set(TOLVANE_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${TOLVANE_GENERATED_DIR}/tolvane_paths.h" CONTENT
"#pragma once

namespace tolvane::paths {
const char* Testdata();
const char* DemoData();
const char* ZoneData();
const char* BattleData();
const char* Program();
}  // namespace tolvane::paths

#define TOLVANE_TESTDATA (::tolvane::paths::Testdata())
#define TOLVANE_DEMO_DATA (::tolvane::paths::DemoData())
#define TOLVANE_ZONE_DATA (::tolvane::paths::ZoneData())
#define TOLVANE_BATTLE_DATA (::tolvane::paths::BattleData())
#define TOLVANE_PROGRAM (::tolvane::paths::Program())
" @ONLY)
file(GENERATE OUTPUT "${TOLVANE_GENERATED_DIR}/tolvane_paths.cpp" CONTENT
"#include \"tolvane_paths.h\"

namespace tolvane::paths {
const char* Testdata() { return \"${PROJECT_SOURCE_DIR}/testdata\"; }
const char* DemoData() { return \"${PROJECT_SOURCE_DIR}/testdata/demo\"; }
const char* ZoneData() { return \"${PROJECT_SOURCE_DIR}/testdata/zone\"; }
const char* BattleData() { return \"${PROJECT_SOURCE_DIR}/testdata/battle\"; }
const char* Program() { return \"$<TARGET_FILE:tolvane>\"; }
}  // namespace tolvane::paths
")
add_library(tolvane_paths STATIC "${TOLVANE_GENERATED_DIR}/tolvane_paths.cpp")
target_include_directories(tolvane_paths PUBLIC ${TOLVANE_GENERATED_DIR})

# Each target's files are compiled in batches: one translation unit
# includes several of them, so the headers they share are parsed, and the
# templates they share instantiated, once a batch instead of once a file.
# CMake's own unity build names the files by absolute path, which ccache
# would hash into every batch; these name them from the checkout's root,
# so a clone in another folder hits the cache. Files of one target must
# therefore not define the same internal names.
option(TOLVANE_UNITY "Compile each target's files in batches" ON)
set(TOLVANE_UNITY_BATCH 8 CACHE STRING "Files in one batch")

# tolvane_sources(<target> <sources...>)
# Adds <sources> to <target>, in batches when TOLVANE_UNITY is on.
function(tolvane_sources target)
  set(sources ${ARGN})
  if(NOT TOLVANE_UNITY)
    target_sources(${target} PRIVATE ${sources})
    return()
  endif()
  list(SORT sources)
  set(batches "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources ITEMS "")
    if(count EQUAL TOLVANE_UNITY_BATCH OR (source STREQUAL "" AND count GREATER 0))
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp")
      file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
      list(APPEND batches "${batch}")
      math(EXPR index "${index} + 1")
      set(content "")
      set(count 0)
    endif()
    if(NOT source STREQUAL "")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  # The files stay in the target, for editors, but compile only in batches.
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC takes a file included into a batch for a header, and a header's
  # type that uses an internal one for a breach of the one-definition rule;
  # each of these files is compiled once, so the warning does not apply.
  set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS
                              "$<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>")
  target_sources(${target} PRIVATE ${sources} ${batches})
endfunction()

# tolvane_module(<name> [DEPS <targets...>])
# Builds every .cpp below the calling folder, except tests/, testing/ (see
# tolvane_testing_library) and program entry points (*_main.cpp), into a
# static library named <name>.
function(tolvane_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/testing/")
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  if(NOT sources)
    # A folder whose first sources are still to come: its users link it
    # already.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE tolvane_paths ${ARG_DEPS})
    return()
  endif()
  add_library(${name} ${TOLVANE_LIBRARY_TYPE})
  tolvane_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS} ${TOLVANE_COVERAGE_OPTIONS})
  target_link_libraries(${name} PUBLIC tolvane_paths)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tolvane_testing_library(<name> [DEPS <targets...>])
# Builds <folder>/testing/*.cpp into a static library named <name>: loopback
# servers and their helpers, which the tests, the benchmarks and the
# program's own demo servers link. Unlike test support, it links no test
# framework.
function(tolvane_testing_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
  add_library(${name} ${TOLVANE_LIBRARY_TYPE})
  tolvane_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tolvane_tests(<module>)
# Builds <module>/tests/**/*.cpp into <module>_tests and registers its
# suites with CTest.
function(tolvane_tests module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/support/")
  if(NOT sources)
    return()
  endif()
  tolvane_test_program(${module}_tests ${module} ${sources})
endfunction()

# The test files share these heavy headers, built once a build into one
# precompiled header that every test program reuses (a copy a program cost
# 124 MB of disk and its compile time). -fpch-preprocess lets ccache cache
# the files that use it. Clang's precompiled header records the clone's
# absolute paths, so every file using it would miss the cache in another
# clone: there ("auto") the batches parse the headers once each instead.
set(TOLVANE_TEST_PCH "auto" CACHE STRING
    "Precompiled header for the test programs: auto (with GCC), ON or OFF")
set_property(CACHE TOLVANE_TEST_PCH PROPERTY STRINGS auto ON OFF)
if(TOLVANE_TEST_PCH STREQUAL "auto")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(TOLVANE_TEST_PCH_ON ON)
  else()
    set(TOLVANE_TEST_PCH_ON OFF)
  endif()
elseif(TOLVANE_TEST_PCH)
  set(TOLVANE_TEST_PCH_ON ON)
else()
  set(TOLVANE_TEST_PCH_ON OFF)
endif()
# The test code is cheaper to build without optimisation and runs fast
# enough; the libraries under test keep the build's.
set(TOLVANE_TEST_OPTIONS ${TOLVANE_WARNINGS} $<$<CONFIG:Release>:-O0>)
if(TOLVANE_TEST_PCH_ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(TOLVANE_TEST_PCH_OPTIONS -fpch-preprocess)
  endif()
  # A program that reuses the header must compile with the options it was
  # built with: the same test options, and the definitions and include
  # folders of the libraries every test program links.
  set(pch_source "${CMAKE_BINARY_DIR}/generated/tolvane_test_pch.cpp")
  file(CONFIGURE OUTPUT "${pch_source}" CONTENT "// The test programs' shared precompiled header.\n")
  add_library(tolvane_test_pch OBJECT "${pch_source}")
  # Compiled as the programs' files are: position-independent the way an
  # executable is, where the build asks for it (the sanitizer builds).
  # Otherwise GCC skips the header in every test file, which then parses
  # it again, with a warning (-Winvalid-pch, which CMake adds).
  set_target_properties(tolvane_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    target_compile_options(tolvane_test_pch PRIVATE -fPIE)
  endif()
  target_compile_options(tolvane_test_pch PRIVATE ${TOLVANE_TEST_OPTIONS} ${TOLVANE_TEST_PCH_OPTIONS})
  target_link_libraries(tolvane_test_pch PRIVATE base GTest::gtest GTest::gmock)
  target_precompile_headers(tolvane_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>
                            "${PROJECT_SOURCE_DIR}/base/binding/type_builder.h"
                            "${PROJECT_SOURCE_DIR}/base/containers/hash_map.h"
                            "${PROJECT_SOURCE_DIR}/base/lang/list.h")
endif()

# tolvane_test_program(<target> <module> <sources...>)
# Builds <sources> into the GoogleTest program <target>, which tests
# <module>, and registers its suites with CTest.
function(tolvane_test_program target module)
  add_executable(${target})
  tolvane_sources(${target} ${ARGN})
  target_compile_options(${target} PRIVATE ${TOLVANE_TEST_OPTIONS})
  target_link_libraries(${target} PRIVATE ${module} base_test_support GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_link_options(${target} PRIVATE ${TOLVANE_TOOL_LINK_OPTIONS} ${TOLVANE_TEST_LINK_OPTIONS})
  if(TOLVANE_TEST_PCH_ON)
    target_compile_options(${target} PRIVATE ${TOLVANE_TEST_PCH_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM tolvane_test_pch)
  endif()
  tolvane_suite_tests(${target})
endfunction()

# tolvane_suite_tests(<target>)
# Registers the GoogleTest program <target> with CTest as one test per
# suite, named <target>/<suite>, listed each time CTest starts
# (cmake/SuiteTests.cmake).
function(tolvane_suite_tests target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(suite_env "TOLVANE_TESTDATA=${PROJECT_SOURCE_DIR}/testdata")
  if(TOLVANE_TSAN)
    # Races outside our code, each explained in cmake/tsan.supp. A report
    # fails its suite: the program exits with TSan's code.
    string(APPEND suite_env ";TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp:second_deadlock_stack=1")
  elseif(SANITIZE)
    # Leaks of system libraries the program cannot free (cmake/lsan.supp).
    string(APPEND suite_env ";LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TOLVANE_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(TOLVANE_SUITE_PREFIX [==[${target}/]==])
set(TOLVANE_SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TOLVANE_SUITE_ENV [==[${suite_env}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# tolvane_test_support(<name>)
# Builds <folder>/tests/support/*.cpp into a static library that the test
# executables of every module may link: shared fixtures and test doubles.
function(tolvane_test_support name module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(${name} STATIC)
  tolvane_sources(${name} ${sources})
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${module} GTest::gtest GTest::gmock)
endfunction()
