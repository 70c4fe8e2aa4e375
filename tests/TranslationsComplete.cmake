# Fails when a text the window shows has no finished English translation: lupdate
# reads the sources into a copy of the English file, so a text added to the code
# but not yet to the file counts as unfinished too.
#   -DLUPDATE=<lupdate> -DTS_FILE=<the .ts> -DSOURCE_LIST=<file, one source a line>
#   -DWORK_DIR=<scratch folder> "-DOPTIONS=<lupdate options>"
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(COPY_FILE ${TS_FILE} ${copy})
execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCE_LIST} -ts ${copy}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()
file(READ ${copy} ts)
# Every message whose translation is unfinished, with its source text.
string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"unfinished\"" unfinished "${ts}")
list(LENGTH unfinished count)
if(count GREATER 0)
  set(report "")
  foreach(entry ${unfinished})
    string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
    string(APPEND report "  ${source}\n")
  endforeach()
  message(FATAL_ERROR "${count} text(s) without a finished English translation in ${name} "
    "(run the update_translations target, then translate):\n${report}")
endif()
message(STATUS "every text of ${name} is translated")
