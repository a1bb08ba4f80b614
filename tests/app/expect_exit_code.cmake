# Runs GALEWAY with ARGS (one text, arguments separated by blanks) and fails unless it exits with
# EXPECTED_CODE and, when EXPECTED_ERROR is given, writes that text to standard error.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${GALEWAY} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED_CODE)
  message(FATAL_ERROR "galeway ${ARGS} exited with ${code}, expected ${EXPECTED_CODE}\n${out}${err}")
endif()
if(DEFINED EXPECTED_ERROR AND NOT err MATCHES "${EXPECTED_ERROR}")
  message(FATAL_ERROR "galeway ${ARGS} did not report \"${EXPECTED_ERROR}\":\n${err}")
endif()
message(STATUS "${err}")
