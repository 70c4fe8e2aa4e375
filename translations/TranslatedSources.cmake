# The sources whose texts are translated, and how lupdate reads them: shared by
# the update_translations target and the check that every catalogue is complete.
file(GLOB_RECURSE LD_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/../src/form/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/form/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/settings/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/settings/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/prize/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/prize/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/link/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/link/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/files/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/files/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/runtime/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/runtime/*.h
  ${CMAKE_CURRENT_LIST_DIR}/../src/app/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/app/*.h)
# No line numbers: a moved line leaves the file alone. Vanished texts are dropped.
set(LD_LUPDATE_OPTIONS -source-language zh_CN -locations none -no-obsolete -silent)

# lamp-draw-ctl's own texts: written in English, translated into Chinese. The
# core texts it prints come with the window's catalogue above.
file(GLOB LD_TOOL_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/../src/cli/*.cpp ${CMAKE_CURRENT_LIST_DIR}/../src/cli/*.h)
set(LD_TOOL_LUPDATE_OPTIONS -source-language en -target-language zh_CN -locations none -no-obsolete -silent)
