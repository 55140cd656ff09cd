# cmake -DSCDOC=... -DGZIP=... -DINPUT=page.scd -DOUTPUT=page -P RunScdoc.cmake
# Writes the roff page OUTPUT and OUTPUT.gz (compressed without a time stamp,
# as Debian installs man pages). scdoc reads standard input and writes
# standard output; a failure leaves no half-written page behind.
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "scdoc failed on ${INPUT}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -c INPUT_FILE "${OUTPUT}.tmp" OUTPUT_FILE "${OUTPUT}.gz.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp" "${OUTPUT}.gz.tmp")
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
file(RENAME "${OUTPUT}.gz.tmp" "${OUTPUT}.gz")
