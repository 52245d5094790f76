# Helpers shared by the module folders: one static library per top folder,
# one test executable per module.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)

set(TOLVANE_WARNINGS -Wall -Wextra -Werror)

# Where tests, benchmarks and the program's defaults find the checkout's
# data and the program, in one generated header that only the files using
# it include. As compiler definitions the checkout's path was part of
# every test compile, and ccache missed them all in a clone elsewhere.
set(TOLVANE_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
file(GENERATE OUTPUT "${TOLVANE_GENERATED_DIR}/tolvane_paths.h" CONTENT
"#pragma once
#define TOLVANE_TESTDATA \"${PROJECT_SOURCE_DIR}/testdata\"
#define TOLVANE_DEMO_DATA \"${PROJECT_SOURCE_DIR}/testdata/demo\"
#define TOLVANE_ZONE_DATA \"${PROJECT_SOURCE_DIR}/testdata/zone\"
#define TOLVANE_BATTLE_DATA \"${PROJECT_SOURCE_DIR}/testdata/battle\"
#define TOLVANE_PROGRAM \"$<TARGET_FILE:tolvane>\"
")

# Clang is handed the precompiled header with the driver's plain -include,
# which finds the header's .pch beside it, instead of CMake's -Xclang
# spelling: ccache rewrites that path relative to its base directory, so a
# clone in another folder hits the cache for the files that use it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -include <PCH_HEADER> -x c++-header)
endif()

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
# Builds every .cpp below the calling folder, except tests/ and program
# entry points (*_main.cpp), into a static library named <name>.
function(tolvane_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  add_library(${name} STATIC)
  tolvane_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${TOLVANE_GENERATED_DIR})
  target_compile_options(${name} PRIVATE ${TOLVANE_WARNINGS} ${TOLVANE_COVERAGE_OPTIONS})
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
  add_executable(${module}_tests)
  tolvane_sources(${module}_tests ${sources})
  # The libraries under test keep the build's optimisation; the test code
  # itself is cheaper to build without it and runs fast enough.
  target_compile_options(${module}_tests PRIVATE ${TOLVANE_WARNINGS} $<$<CONFIG:Release>:-O0>)
  target_link_libraries(${module}_tests PRIVATE ${module} base_test_support GTest::gtest GTest::gmock
                        GTest::gtest_main)
  # Test files share these heavy headers; build them once per executable.
  # The flags let ccache cache the files that use the header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${module}_tests PRIVATE -fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${module}_tests PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  target_precompile_headers(${module}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>
                            "${PROJECT_SOURCE_DIR}/base/binding/type_builder.h"
                            "${PROJECT_SOURCE_DIR}/base/containers/hash_map.h"
                            "${PROJECT_SOURCE_DIR}/base/lang/list.h")
  tolvane_suite_tests(${module}_tests)
endfunction()

# tolvane_suite_tests(<target>)
# Registers the GoogleTest program <target> with CTest as one test per
# suite, named <target>/<suite>, listed each time CTest starts
# (cmake/SuiteTests.cmake).
function(tolvane_suite_tests target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TOLVANE_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(TOLVANE_SUITE_PREFIX [==[${target}/]==])
set(TOLVANE_SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TOLVANE_SUITE_ENV [==[TOLVANE_TESTDATA=${PROJECT_SOURCE_DIR}/testdata]==])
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
