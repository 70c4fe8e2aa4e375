# Install rules and the CPack set-up of the Windows delivery: the programs, the
# Qt DLLs they link, the platform and style plugins, the compiler's runtime
# DLLs; an NSIS installer with a start-menu entry and an uninstaller, and a ZIP.

function(ld_windows_package programs)
  if(NOT programs)
    return()
  endif()
  install(TARGETS ${programs} RUNTIME DESTINATION . COMPONENT app)

  set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
  set(qt_dlls Core Gui Widgets SerialPort Svg)
  foreach(module ${qt_dlls})
    install(FILES ${qt_bin}/Qt6${module}.dll DESTINATION . COMPONENT app)
  endforeach()
  # The help pictures are drawn by QSvgRenderer and the icon is a Windows
  # resource, so no image-format plugin is loaded.
  install(FILES ${qt_plugins}/platforms/qwindows.dll DESTINATION platforms COMPONENT app)
  install(FILES ${qt_plugins}/styles/qwindowsvistastyle.dll DESTINATION styles COMPONENT app)

  if(MINGW)
    get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      find_file(LD_RUNTIME_${dll} ${dll}
                PATHS ${MINGW_RUNTIME_DIR} ${MINGW_PTHREAD_DIR} ${compiler_dir}
                NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      if(NOT LD_RUNTIME_${dll})
        message(FATAL_ERROR "${dll} not found: set MINGW_RUNTIME_DIR or MINGW_PTHREAD_DIR to its folder")
      endif()
      install(FILES ${LD_RUNTIME_${dll}} DESTINATION . COMPONENT app)
    endforeach()
  elseif(MSVC)
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT app)
    include(InstallRequiredSystemLibraries)
  endif()

  set(CPACK_PACKAGE_NAME lamp-draw-config)
  set(CPACK_PACKAGE_VENDOR "${LD_COMPANY_NAME}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${LD_PRODUCT_NAME}")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME lamp-draw-config-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY LampDrawConfig)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY LampDrawConfig)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_COMPONENTS_ALL app)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  # A start-menu entry for the window.
  set(CPACK_PACKAGE_EXECUTABLES lamp-draw-config "${LD_PRODUCT_NAME}")
  set(CPACK_NSIS_PACKAGE_NAME "${LD_PRODUCT_NAME}")
  set(CPACK_NSIS_DISPLAY_NAME "${LD_PRODUCT_NAME}")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${LD_PACKAGING_DIR}/lamp-draw-config.ico)
  set(CPACK_NSIS_MUI_UNIICON ${LD_PACKAGING_DIR}/lamp-draw-config.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME lamp-draw-config.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MODIFY_PATH OFF)
  # The product name is Chinese: the installer must be a Unicode one.
  set(CPACK_NSIS_DEFINES "Unicode true")
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  include(CPack)
endfunction()
