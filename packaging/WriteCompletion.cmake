# cmake -DSTORE_TOOL=quorvel-store -DSHELL_NAME=bash|zsh -DOUTPUT=file -P WriteCompletion.cmake
# Writes the shell completion that quorvel-store prints from its own
# subcommand table; a failure leaves no half-written file behind.
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${STORE_TOOL}" --completion "${SHELL_NAME}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "quorvel-store --completion ${SHELL_NAME} failed")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
