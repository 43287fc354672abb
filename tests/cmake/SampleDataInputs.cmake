# A platform test is built without the content generator and the sample data; a test that
# plays on the data is built after them (which shows that ninja lists what a program waits for).
# The generator's main and the data step's script are inputs of the sample data alone.
set(markers "content/generator/Main.cpp" "cmake/GenerateData.cmake")

function(inputs_of target out)
  execute_process(COMMAND ${NINJA} -C ${BINARY} -t inputs ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE inputs ERROR_VARIABLE inputs)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ninja -t inputs ${target} failed:\n${inputs}")
  endif()
  set(${out} "${inputs}" PARENT_SCOPE)
endfunction()

inputs_of(tests/test_platform_files platform)
inputs_of(tests/test_game_races races)
foreach(marker ${markers})
  string(FIND "${platform}" "${marker}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "test_platform_files waits for the sample data (${marker}):\n${platform}")
  endif()
  string(FIND "${races}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "test_game_races does not wait for the sample data (${marker}):\n${races}")
  endif()
endforeach()
