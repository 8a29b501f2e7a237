# Gzip.cmake -- run as `cmake -DSOURCE=... -DOUTPUT=... -P Gzip.cmake`: gzip -9n, without the file's name and time.
execute_process(COMMAND gzip -9n INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${SOURCE}")
endif()
