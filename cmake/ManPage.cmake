# ManPage.cmake -- run as `cmake -DSCDOC=... -DSOURCE=... -DOUTPUT=... -DEPOCH=... -P ManPage.cmake`: an scdoc source to a gzipped manual page.
# scdoc dates the page from SOURCE_DATE_EPOCH and gzip -n leaves out the file's
# name and time, so the same source always gives the same bytes.
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT}.roff RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
set(SOURCE ${OUTPUT}.roff)
include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
file(REMOVE ${SOURCE})
