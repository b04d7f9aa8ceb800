# Writes the built-in document NAME, as the program RV520 prints it, to OUTPUT
# with the "\r\n" line breaks the editor saves. Run with cmake -P.
execute_process(COMMAND ${RV520} builtin ${NAME} OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RV520} builtin ${NAME} failed: ${status}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
