# Install rules and the CPack set-up of the Windows delivery: the programs, the
# Qt DLLs they link, the platform and style plugins, the compiler's runtime
# DLLs, Qt's Chinese texts; an NSIS installer with a start-menu entry and an uninstaller, and a ZIP.

function(ld_windows_package programs)
  if(NOT programs)
    return()
  endif()
  install(TARGETS ${programs} RUNTIME DESTINATION .)

  set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
  # The help pictures are drawn by QSvgRenderer and the icon is a Windows
  # resource, so no image-format plugin is loaded.
  set(runtime
      ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll
      ${qt_bin}/Qt6SerialPort.dll ${qt_bin}/Qt6Network.dll ${qt_bin}/Qt6Svg.dll ${qt_bin}/Qt6Sql.dll
      ${qt_plugins}/platforms/qwindows.dll
      ${qt_plugins}/styles/qwindowsvistastyle.dll
      # The ledger: Qt SQL loads its SQLite driver as a plugin.
      ${qt_plugins}/sqldrivers/qsqlite.dll)
  if(MINGW)
    get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      find_file(LD_RUNTIME_${dll} ${dll}
                PATHS ${MINGW_RUNTIME_DIR} ${MINGW_PTHREAD_DIR} ${compiler_dir}
                NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      if(NOT LD_RUNTIME_${dll})
        message(FATAL_ERROR "${dll} not found: set MINGW_RUNTIME_DIR or MINGW_PTHREAD_DIR to its folder")
      endif()
      list(APPEND runtime ${LD_RUNTIME_${dll}})
    endforeach()
  elseif(MSVC)
    include(InstallRequiredSystemLibraries)
  endif()

  # Shipped stripped: the compiler's runtime alone carries 20 MB of symbols.
  set(staged_files)
  foreach(file ${runtime})
    get_filename_component(name ${file} NAME)
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(kind ${dir} NAME)
    set(destination .)
    if(kind STREQUAL "platforms" OR kind STREQUAL "styles" OR kind STREQUAL "sqldrivers")
      set(destination ${kind})
    endif()
    set(staged ${CMAKE_BINARY_DIR}/runtime/${destination}/${name})
    if(CMAKE_STRIP)
      add_custom_command(OUTPUT ${staged}
                         COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/runtime/${destination}
                         COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${staged} ${file}
                         DEPENDS ${file} VERBATIM)
    else()
      add_custom_command(OUTPUT ${staged}
                         COMMAND ${CMAKE_COMMAND} -E copy ${file} ${staged}
                         DEPENDS ${file} VERBATIM)
    endif()
    list(APPEND staged_files ${staged})
    install(FILES ${staged} DESTINATION ${destination})
  endforeach()

  # Qt's own Chinese texts (the buttons of message boxes, the file dialogs):
  # the programs look for them in translations/ beside themselves. From the
  # Qt for MinGW when it carries them, else Debian's qt6-translations-l10n,
  # which must be of the same Qt version (its texts are looked up by source).
  set(qt_chinese ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_CN.qm)
  if(NOT QT6_INSTALL_TRANSLATIONS OR NOT EXISTS ${qt_chinese})
    set(LD_HOST_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
        "Qt's translations of the host (Debian: qt6-translations-l10n), for qtbase_zh_CN.qm")
    set(qt_chinese ${LD_HOST_QT_TRANSLATIONS}/qtbase_zh_CN.qm)
    execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-translations-l10n
                    OUTPUT_VARIABLE host_version ERROR_QUIET)
    if(NOT EXISTS ${qt_chinese})
      message(FATAL_ERROR "qtbase_zh_CN.qm not found in the Qt for MinGW nor in ${LD_HOST_QT_TRANSLATIONS} "
        "(Debian: apt-get install qt6-translations-l10n)")
    endif()
    if(NOT host_version MATCHES "^${Qt6Core_VERSION}[-+~]")
      message(FATAL_ERROR "${qt_chinese} is of qt6-translations-l10n '${host_version}', "
        "not of Qt ${Qt6Core_VERSION}, the Qt the programs link")
    endif()
  endif()
  set(staged ${CMAKE_BINARY_DIR}/runtime/translations/qtbase_zh_CN.qm)
  add_custom_command(OUTPUT ${staged}
                     COMMAND ${CMAKE_COMMAND} -E copy ${qt_chinese} ${staged}
                     DEPENDS ${qt_chinese} VERBATIM)
  list(APPEND staged_files ${staged})
  install(FILES ${staged} DESTINATION translations)
  add_custom_target(windows_runtime ALL DEPENDS ${staged_files})

  set(CPACK_VERBATIM_VARIABLES ON)
  set(CPACK_PACKAGE_NAME lamp-draw-config)
  set(CPACK_PACKAGE_VENDOR "${LD_COMPANY_NAME}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${LD_PRODUCT_NAME}")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME lamp-draw-config-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY LampDrawConfig)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY LampDrawConfig)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_STRIP_FILES ON)
  # The start-menu entry starts the window in a folder every user may write:
  # Config.ini lives in the folder the tool starts in, and the program folder
  # is read-only to users.
  set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  CreateDirectory \"$DOCUMENTS\\LampDrawConfig\"
  SetOutPath \"$DOCUMENTS\\LampDrawConfig\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${LD_PRODUCT_NAME}.lnk\" \"$INSTDIR\\lamp-draw-config.exe\"
  SetOutPath \"$INSTDIR\"")
  set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${LD_PRODUCT_NAME}.lnk\"")
  set(CPACK_NSIS_PACKAGE_NAME "${LD_PRODUCT_NAME}")
  set(CPACK_NSIS_DISPLAY_NAME "${LD_PRODUCT_NAME}")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${LD_PACKAGING_DIR}/lamp-draw-config.ico)
  set(CPACK_NSIS_MUI_UNIICON ${LD_PACKAGING_DIR}/lamp-draw-config.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME lamp-draw-config.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MODIFY_PATH OFF)
  # A Unicode installer for the Chinese names, and a 64-bit one: it installs
  # 64-bit programs, and Wine without its 32-bit half runs it too.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  # The licence page (CPack's template inserts MUI_PAGE_LICENSE with this file).
  # NSIS shows a text licence as it is and wants DOS line ends, hence a copy.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REPLACE "\n" "\r\n" licence "${licence}")
  file(WRITE ${CMAKE_BINARY_DIR}/LICENSE.txt "${licence}")
  set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt)
  include(CPack)
endfunction()
