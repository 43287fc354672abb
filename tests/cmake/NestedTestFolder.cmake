# A test folder inside another test folder, with a CMakeLists.txt of its own, is built; a
# folder of test sources without one fails the configure step. Configures a small project of
# the build's own rules in WORK (nothing is compiled).
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.22)\n"
  "project(Nested LANGUAGES CXX)\n"
  "find_package(GTest REQUIRED)\n"
  "include(${SOURCE}/cmake/Tumblewick.cmake)\n"
  "enable_testing()\n"
  "tw_add_test_folders(\${CMAKE_SOURCE_DIR}/tests)\n")
foreach(folder ball ball/extra)
  file(WRITE ${WORK}/tests/game/${folder}/CMakeLists.txt "tw_test(LABEL unit)\n")
endforeach()
file(WRITE ${WORK}/tests/game/ball/BallTest.cpp "#include <gtest/gtest.h>\nTEST(Ball, Passes) {}\n")
file(WRITE ${WORK}/tests/game/ball/extra/ExtraTest.cpp "#include <gtest/gtest.h>\nTEST(Extra, Fails) { FAIL(); }\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK} -B ${WORK}/build -G Ninja
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the configure step failed:\n${output}")
endif()
file(READ ${WORK}/build/build.ninja ninja)
foreach(program test_game_ball test_game_ball_extra)
  if(NOT ninja MATCHES "build tests/${program}:")
    message(FATAL_ERROR "${program} is not built")
  endif()
endforeach()

file(WRITE ${WORK}/tests/game/stray/StrayTest.cpp "#include <gtest/gtest.h>\nTEST(Stray, Fails) { FAIL(); }\n")
execute_process(COMMAND ${CMAKE_COMMAND} ${WORK}/build
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "a folder of test sources without a CMakeLists.txt configured:\n${output}")
endif()
if(NOT output MATCHES "tests/game/stray holds test sources but no CMakeLists.txt")
  message(FATAL_ERROR "the configure step failed without naming the folder:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK})
