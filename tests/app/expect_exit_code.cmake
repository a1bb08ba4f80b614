# Runs GALEWAY with ARGS and fails unless it exits with EXPECTED_CODE.
execute_process(COMMAND ${GALEWAY} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED_CODE)
  message(FATAL_ERROR "galeway ${ARGS} exited with ${code}, expected ${EXPECTED_CODE}\n${out}${err}")
endif()
message(STATUS "${err}")
