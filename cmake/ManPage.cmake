# ManPage.cmake -- run as `cmake -DSOURCE=... -DOUTPUT=... -DEPOCH=... -P ManPage.cmake`: an scdoc source to a gzipped manual page.
# scdoc dates the page from SOURCE_DATE_EPOCH, and gzip -n leaves out the
# file name and time, so the same source always gives the same bytes.
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
execute_process(COMMAND scdoc INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND gzip -9n INPUT_FILE ${OUTPUT}.tmp OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
file(REMOVE ${OUTPUT}.tmp)
if(failed)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
