# Checks the built help document: a whole PDF whose text holds the guide's key words, and the
# same bytes when it is typeset again later (no clock enters the file).
#   cmake -DPDF=... -DPDFTOTEXT=... -DTYPESET=typeset.cmake -DSCRATCH=folder
#         -DGROFF=... -DSOURCE=... -DDATE=... -P check_help.cmake
set(faults "")

file(READ ${PDF} head LIMIT 5 HEX)
if(NOT head STREQUAL "255044462d")  # %PDF-
  string(APPEND faults "\n  ${PDF} does not begin as a PDF")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
  COMMAND ${PDFTOTEXT} -enc UTF-8 ${PDF} ${SCRATCH}/text.txt
  RESULT_VARIABLE result
  ERROR_VARIABLE complaints)
if(NOT result EQUAL 0 OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "pdftotext cannot read ${PDF} (${result}): ${complaints}")
endif()

# Lines are broken and words hyphenated where the typesetter chose: compare without blanks
# and hyphens.
file(READ ${SCRATCH}/text.txt text)
string(REGEX REPLACE "[- \t\r\n]" "" text "${text}")
set(key_words
    "Lumivane 2.0 for Cinema 4D"
    "Add new collection..."
    "Remove current collection..."
    "Reload collection"
    "Show the sets of all collections"
    "Preview of"
    "Reload preset"
    "Edit with sIBL-Edit"
    "Apply filter"
    "Clear filter"
    "(*** note: filter is ON ***)"
    "Apply preset"
    "Standard renderer"
    "Redshift"
    "dome lights"
    "sIBL_Set"
    "Important! Do not rename any of these objects!!"
    "Spheres instead of sky objects"
    "Lightsmith scale"
    "Clear sIBL preset from scene"
    "cannot be undone"
    "Save preferences"
    "Save all options when the manager closes"
    "Remember the selected collection"
    "Show help file (PDF)")
foreach(words IN LISTS key_words)
  string(REGEX REPLACE "[- \t]" "" squeezed "${words}")
  string(FIND "${text}" "${squeezed}" at)
  if(at EQUAL -1)
    string(APPEND faults "\n  the guide does not say \"${words}\"")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DSOURCE=${SOURCE} -DDATE=${DATE}
          -DOUTPUT=${SCRATCH}/again.pdf -P ${TYPESET}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  string(APPEND faults "\n  typesetting again failed")
else()
  file(SHA256 ${PDF} built)
  file(SHA256 ${SCRATCH}/again.pdf again)
  if(NOT built STREQUAL again)
    string(APPEND faults "\n  typesetting again gives other bytes")
  endif()
endif()

file(REMOVE_RECURSE ${SCRATCH})
if(faults)
  message(FATAL_ERROR "LumiVane.pdf:${faults}")
endif()
message(STATUS "LumiVane.pdf: a PDF with every key word, typeset the same again")
