# Typesets the help document with groff's ms macros and their PDF extensions:
#   cmake -DGROFF=groff -DSOURCE=LumiVane.ms -DOUTPUT=LumiVane.pdf -DDATE=SECONDS -P typeset.cmake
# Anything groff says counts as a fault, so that a broken table or macro stops the build. The
# document is written to a side file first and renamed into place whole.
foreach(var GROFF SOURCE OUTPUT DATE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "typeset.cmake needs -D${var}=...")
  endif()
endforeach()

set(ENV{SOURCE_DATE_EPOCH} ${DATE})
set(ENV{LC_ALL} C)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# A4 whatever the machine's paper setting; -t runs tbl for the option tables.
execute_process(
  COMMAND ${GROFF} -t -mspdf -Tpdf -P-pa4 -dpaper=a4 ${SOURCE}
  OUTPUT_FILE ${OUTPUT}.part
  ERROR_VARIABLE complaints
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT complaints STREQUAL "")
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "groff could not typeset ${SOURCE} (${result}):\n${complaints}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
