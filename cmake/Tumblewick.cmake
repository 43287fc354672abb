# Project build helpers.
#
# Every folder that holds code has a small CMakeLists.txt:
#   tw_layer(DEPS <targets>...)                        engine/, world/, game/, shell/: the layer is one library
#   tw_module(DEPS <modules or imported targets>...)   platform/..., content/..., tools/...: one library a folder
#   tw_test(LABEL unit|gl|e2e [SAMPLE_DATA] LIBS <targets>...)   tests/... (this folder's .cpp files only)
#   tw_bench(LIBS <targets>...)                        bench/...
# Tests and benches also link the test kit, tests/support (tests_support).
# A module is named after its folder (platform/files -> platform_files), a layer after its own
# (engine). Its sources are every .cpp below that folder (backend sub-folders included), except
# Main.cpp files. Tests, benches and tools link the one library they test, or tumblewick_game:
# the whole game but its main.
#
# The libraries follow the layers: platform < engine < world < game < shell. Each names in DEPS
# only what it uses, from its own layer or below; naming a library of a layer above, or of
# content/, tools/, tests/ or bench/, is a configure error, and a use of a library not named is
# a link error of the library's link check (tw_link_check). The one exception the layering
# keeps: the engine's loader creates meshes, worlds and collision meshes, so the engine names
# the world (its graphics holds the world's camera and lights, which are inline).
set(TW_LAYERS platform engine world game shell)
set(TW_UPWARD_EXCEPTIONS "engine>world")

# The layer of a target name (engine_x and engine are both the engine); empty for imported targets
# and for names outside the layers.
function(tw_layer_of target out)
  string(REGEX MATCH "^[a-z]+" prefix "${target}")
  if(prefix IN_LIST TW_LAYERS)
    set(${out} ${prefix} PARENT_SCOPE)
  elseif(prefix MATCHES "^(content|tools|tests|bench)$")
    set(${out} ${prefix} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Fails the configure step when a library of the layers names one above it or outside the layers.
function(tw_check_deps name)
  tw_layer_of(${name} own)
  if(NOT own IN_LIST TW_LAYERS)
    # The test kit serves the tests and benchmarks alone.
    foreach(dep ${ARGN})
      tw_layer_of(${dep} layer)
      if(own MATCHES "^(content|tools)$" AND layer MATCHES "^(tests|bench)$")
        message(FATAL_ERROR "${name} may not use ${dep}: ${layer}/ serves the tests and benchmarks only")
      endif()
    endforeach()
    return()
  endif()
  list(FIND TW_LAYERS ${own} own_rank)
  foreach(dep ${ARGN})
    tw_layer_of(${dep} layer)
    if(layer STREQUAL "")
      continue()
    endif()
    if(NOT layer IN_LIST TW_LAYERS)
      message(FATAL_ERROR "${name} may not use ${dep}: ${layer}/ is outside the layers")
    endif()
    list(FIND TW_LAYERS ${layer} rank)
    if(rank GREATER own_rank AND NOT "${own}>${layer}" IN_LIST TW_UPWARD_EXCEPTIONS)
      message(FATAL_ERROR "${name} may not use ${dep}: ${layer} is a layer above ${own}")
    endif()
  endforeach()
endfunction()

# A program that holds every object of the library, so that each use of a library the library
# does not name fails to link, whichever objects a test or the game happens to pull in.
function(tw_link_check name)
  if(TW_SANITIZE OR TW_FUZZ)
    return()
  endif()
  get_target_property(type ${name} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(main ${CMAKE_BINARY_DIR}/link-checks/Main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(tw_links_${name} ${main})
  target_link_options(tw_links_${name} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:${name}>"
                      "LINKER:--no-whole-archive")
  target_link_libraries(tw_links_${name} PRIVATE ${name})
  set_target_properties(tw_links_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-checks)
endfunction()

# Adds root when it has a CMakeLists.txt, else every folder below it that has one (not looking
# further inside such a folder: a library or bench takes the sources of its sub-folders).
function(tw_add_folder root)
  if(EXISTS ${root}/CMakeLists.txt)
    add_subdirectory(${root})
  else()
    tw_add_subdirectories(${root})
  endif()
endfunction()

function(tw_add_subdirectories root)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      if(EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
      else()
        tw_add_subdirectories(${child})
      endif()
    endif()
  endforeach()
endfunction()

# Adds every folder below root that has a CMakeLists.txt, at any depth: a test folder inside
# another is a program of its own. A folder of test sources without one would never be built,
# so it fails the configure step.
function(tw_add_test_folders root)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/CMakeLists.txt ${root}/*.cpp)
  list(SORT files)
  set(folders "")
  foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    if(NOT EXISTS ${folder}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
      message(FATAL_ERROR "${rel} holds test sources but no CMakeLists.txt, so it would not be built: "
                          "give it one with a tw_test line")
    endif()
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(tw_name_from_folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(tw_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  tw_check_deps(${name} ${ARG_DEPS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    tw_link_check(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(tw_module)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    tw_name_from_folder(name)
  endif()
  tw_library(${name} DEPS ${ARG_DEPS})
endfunction()

# One library for a whole layer, named after it: the modules of a layer call each other.
function(tw_layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  tw_library(${name} DEPS ${ARG_DEPS})
endfunction()

# One test executable per test folder; every gtest case becomes a ctest test with the label.
# gl tests run on SDL's offscreen video driver; sanitizer builds keep unit tests only.
# DATA names the cases (gtest patterns: Suite.*, *Param.Case/*) that play on or check the whole
# sample data: they get the label data instead (each test has one label) and a time-out that
# holds on a loaded two-core machine, and the sanitizer build leaves them out, except those
# named in SANITIZED_DATA as well.
# SAMPLE_DATA: the program reads build/data, so it is built after the sample data; e2e programs
# and those with DATA cases always are, the others never wait for the content generator.
# TIMEOUT, where given, replaces the time-out of the test command for every case.
set(TW_DATA_TIMEOUT 3600)
# Test sources are compiled for a short edit loop, not for speed: a third less compile time
# than at -O2, and their run time stays the same, as what they run is mostly the libraries'
# code, which keeps the build type's optimisation (a Debug build keeps its own).
set(TW_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation of the test sources outside Debug builds")
# The test framework's header, parsed once for every test: a test source spends a quarter of its
# compile time in it. One target makes it with the tests' own options, and every test reuses it.
function(tw_test_header name)
  if(NOT TARGET tw_test_header)
    set(source ${CMAKE_BINARY_DIR}/test-header/TestHeader.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The test framework's header, precompiled.\n")
    add_library(tw_test_header OBJECT ${source})
    target_link_libraries(tw_test_header PRIVATE tests_support GTest::gtest)
    target_compile_options(tw_test_header PRIVATE $<$<NOT:$<CONFIG:Debug>>:${TW_TEST_OPTIMIZATION}>)
    target_precompile_headers(tw_test_header PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM tw_test_header)
endfunction()

function(tw_test)
  cmake_parse_arguments(ARG "SAMPLE_DATA" "NAME;LABEL;TIMEOUT" "LIBS;ENV;DATA;SANITIZED_DATA" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(TW_SANITIZE AND NOT ARG_LABEL STREQUAL "unit")
    return()
  endif()
  if(ARG_NAME)
    set(name test_${ARG_NAME})
  else()
    tw_name_from_folder(folder)
    string(REGEX REPLACE "^tests_" "" folder ${folder})
    set(name test_${folder})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tests_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_include_directories(${name} PRIVATE ${TW_GENERATED_DIR})
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${TW_TEST_OPTIMIZATION}>)
  tw_test_header(${name})
  if(TARGET sample_data AND (ARG_SAMPLE_DATA OR ARG_LABEL STREQUAL "e2e" OR ARG_DATA OR ARG_SANITIZED_DATA))
    add_dependencies(${name} sample_data)
  endif()
  # The settings, saves and caches that tests write stay inside the build tree.
  set(env ${ARG_ENV} TW_SOURCE_DIR=${CMAKE_SOURCE_DIR} TW_BINARY_DIR=${CMAKE_BINARY_DIR}
      XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data
      XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache)
  if(TW_SANITIZE)
    list(APPEND env LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-system-libraries.supp)
  endif()
  if(ARG_LABEL STREQUAL "gl")
    list(APPEND env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  else()
    list(APPEND env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
  endif()
  set(properties "")
  # Long sessions start first, so that no one of them is left running alone at the end.
  if(ARG_LABEL STREQUAL "e2e")
    list(APPEND properties COST 100)
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  set(data ${ARG_DATA} ${ARG_SANITIZED_DATA})
  set(filter "")
  if(TW_SANITIZE AND ARG_DATA)
    list(JOIN ARG_DATA ":" filter)
    set(filter "-${filter}")
  endif()
  if(properties)
    set(properties PROPERTIES ${properties})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "${filter}"
    ${properties})
  # The discovery script cannot carry a list-valued property, so the environment is set by a
  # second include file, read after the discovered test list. So is the label: ctest adds the
  # labels of each setting to those set before, and a data case has the label data alone.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${env_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  if(data)
    # gtest patterns as regular expressions over the discovered names.
    set(patterns "")
    foreach(pattern ${data})
      string(REPLACE "." "\\\\." pattern "${pattern}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      list(APPEND patterns "^${pattern}$")
    endforeach()
    list(JOIN patterns "|" regex)
    file(APPEND ${env_file} "foreach(test IN LISTS ${name}_TESTS)\n"
                            "  if(test MATCHES \"${regex}\")\n"
                            "    set_tests_properties(\${test} PROPERTIES LABELS data TIMEOUT ${TW_DATA_TIMEOUT} COST 200)\n"
                            "  else()\n"
                            "    set_tests_properties(\${test} PROPERTIES LABELS ${ARG_LABEL})\n"
                            "  endif()\nendforeach()\n")
  else()
    file(APPEND ${env_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS ${ARG_LABEL})\nendif()\n")
  endif()
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(unit_tests ${name})
  endif()
endfunction()

function(tw_bench)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  if(TW_SANITIZE)
    return()
  endif()
  if(ARG_NAME)
    set(name bench_${ARG_NAME})
  else()
    tw_name_from_folder(folder)
    string(REGEX REPLACE "^bench_" "" folder ${folder})
    set(name bench_${folder})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tests_support benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${TW_GENERATED_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()

# The source and build folders for tests and benches, in a header of their own: only the files
# that include it are compiled again in another checkout (a definition on the command line
# would change every file's cache key).
set(TW_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${TW_GENERATED_DIR}/BuildPaths.h CONTENT
  "#pragma once\n#define TW_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\"\n#define TW_BINARY_DIR \"${CMAKE_BINARY_DIR}\"\n")

add_custom_target(unit_tests)
add_custom_target(benchmarks)

# The sample data: build/data, made by the content generator as a step of the build (scripts/data
# is its front door). The sanitizer build reads the normal build's data instead (scripts/test).
function(tw_sample_data)
  if(TW_SANITIZE OR TW_FUZZ)
    return()
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/data/.generated)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:tw-content-gen> -DDATA=${CMAKE_BINARY_DIR}/data
            -P ${CMAKE_SOURCE_DIR}/cmake/GenerateData.cmake
    DEPENDS tw-content-gen ${CMAKE_SOURCE_DIR}/cmake/GenerateData.cmake
    COMMENT "Generating the sample data in ${CMAKE_BINARY_DIR}/data")
  add_custom_target(sample_data ALL DEPENDS ${stamp})
endfunction()
