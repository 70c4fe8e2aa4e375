# What a Windows build adds: icon and version resources on the shipped
# executables, tests run under Wine when cross-compiling, install rules and the
# NSIS installer and ZIP made by CPack. Included before the subdirectories so
# that the Wine runner is in place when the test executables are created; the
# rest runs once every target exists.

enable_language(RC)

set(LD_PRODUCT_NAME "VK-抽奖控制器设置软件")
set(LD_COMPANY_NAME "VK")
set(LD_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

# The English texts are embedded with the host's lrelease; a package without
# them would be Chinese only, which nobody would notice before an English
# operator does.
find_package(Qt6 COMPONENTS LinguistTools)
if(NOT TARGET Qt6::lrelease OR NOT TARGET Qt6::lupdate)
  message(FATAL_ERROR "The Windows build embeds the translations with Qt's lupdate and lrelease of "
    "the host (Debian: qt6-tools-dev and qt6-l10n-tools, the version of the Qt for MinGW); not found "
    "under QT_HOST_PATH_CMAKE_DIR=${QT_HOST_PATH_CMAKE_DIR}")
endif()

# Test executables run under Wine; CTest puts this runner in front of them.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(LD_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix the tests run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  set(LD_WINE_RUNNER ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()

# Icon (the Windows platform plugin takes IDI_ICON1 as the window's icon too)
# and a version resource naming the product and the program.
function(ld_add_windows_resources target description)
  set(LD_FILE_DESCRIPTION "${description}")
  get_target_property(LD_ORIGINAL_FILENAME ${target} OUTPUT_NAME)
  if(NOT LD_ORIGINAL_FILENAME)
    set(LD_ORIGINAL_FILENAME ${target})
  endif()
  string(APPEND LD_ORIGINAL_FILENAME ".exe")
  set(LD_ICON_FILE ${LD_PACKAGING_DIR}/lamp-draw-config.ico)
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${LD_PACKAGING_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

function(ld_windows_finish)
  # Every shipped program: the window, and the command-line tool once it exists.
  set(shipped)
  if(TARGET lamp-draw-config)
    ld_add_windows_resources(lamp-draw-config "${LD_PRODUCT_NAME}")
    set_target_properties(lamp-draw-config PROPERTIES WIN32_EXECUTABLE ON)
    list(APPEND shipped lamp-draw-config)
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/cli)
    get_property(cli_targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/cli PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${cli_targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        ld_add_windows_resources(${t} "${LD_PRODUCT_NAME} (command line)")
        list(APPEND shipped ${t})
      endif()
    endforeach()
  endif()

  if(LD_WINE_RUNNER)
    # Runtime search path of the tests under Wine: the Qt DLLs and the MinGW runtime.
    set(LD_QT_BIN_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
    set(LD_QT_PLUGIN_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
    configure_file(${LD_PACKAGING_DIR}/wine-run.sh.in ${LD_WINE_RUNNER} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  endif()
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WindowsPackage.cmake)
  ld_windows_package("${shipped}")
endfunction()

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ld_windows_finish)
