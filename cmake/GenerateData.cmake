# cmake -DGENERATOR=<tw-content-gen> -DDATA=<folder> -P GenerateData.cmake
# Generates the sample data beside DATA and puts it in place whole, so that nobody reads half a
# set; the stamp inside it is the build step's output.
set(fresh ${DATA}.new)
file(REMOVE_RECURSE ${fresh})
execute_process(COMMAND ${GENERATOR} ${fresh} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE_RECURSE ${fresh})
  message(FATAL_ERROR "data: ${GENERATOR} failed")
endif()
file(REMOVE_RECURSE ${DATA})
file(RENAME ${fresh} ${DATA})
file(TOUCH ${DATA}/.generated)
