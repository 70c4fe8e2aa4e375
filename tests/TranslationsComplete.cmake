# Fails when a catalogue has a text without a finished translation: lupdate
# reads the sources into a copy of each catalogue, so a text added to the code
# but not yet to its catalogue counts as unfinished too.
#   -DLUPDATE=<lupdate> -DWORK_DIR=<scratch folder>
#   "-DCATALOGUES=<file>;<file>": each sets TS_FILE, SOURCE_LIST (a file, one
#   source a line) and OPTIONS (lupdate's options) for one catalogue
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
foreach(catalogue ${CATALOGUES})
  include(${catalogue})
  get_filename_component(name ${TS_FILE} NAME)
  set(copy ${WORK_DIR}/${name})
  file(COPY_FILE ${TS_FILE} ${copy})
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCE_LIST} -ts ${copy}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name} (${status}):\n${out}${err}")
  endif()
  file(READ ${copy} ts)
  # Every message whose translation is unfinished, with its source text.
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"unfinished\"" unfinished "${ts}")
  list(LENGTH unfinished count)
  if(count GREATER 0)
    string(APPEND failures "${count} text(s) without a finished translation in ${name}:\n")
    foreach(entry ${unfinished})
      string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
      string(APPEND failures "  ${source}\n")
    endforeach()
  else()
    message(STATUS "every text of ${name} is translated")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}(run the update_translations target, then translate)")
endif()
