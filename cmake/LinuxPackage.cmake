# Install rules and the CPack set-up of the Debian package: both programs, the
# desktop entry, AppStream metainfo, icons, man pages, the copyright file and
# changelog, and the optional udev rules as an example. `cd build && cpack -G DEB`
# makes lamp-draw-config_<version>_amd64.deb; scripts/check-deb.sh validates it.

include(GNUInstallDirs)

set(LD_APP_ID org.lampdrawconfig.LampDrawConfig)
# Moves with the project's version: the metainfo's release and the changelog's entry.
set(LD_RELEASE_DATE 2026-12-16)
set(LD_HOMEPAGE_URL "https://lampdrawconfig.org" CACHE STRING "The project's home page")
set(LD_SOURCE_FILES_URL "${LD_HOMEPAGE_URL}/raw/v${PROJECT_VERSION}" CACHE STRING
    "Where the repository's files of this version are served; the metainfo's screenshot is docs/ below it")
set(LD_MAINTAINER "The LampDrawConfig authors <authors@lampdrawconfig.org>" CACHE STRING
    "The package's Maintainer field")

set(LD_LINUX_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(LD_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lamp-draw-config)
set(LD_STAGE ${CMAKE_BINARY_DIR}/packaging/linux)

# Directories made by the install follow Debian's 0755, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lamp-draw-config lamp-draw-ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${LD_LINUX_DIR}/${LD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LD_LINUX_DIR}/icons/lamp-draw-config.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LD_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${LD_LINUX_DIR}/icons/lamp-draw-config-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LD_APP_ID}.png)
endforeach()

# The screenshot's size goes into the metainfo, read from the PNG's header so
# that it stays true when the picture is retaken.
set(screenshot ${PROJECT_SOURCE_DIR}/docs/screenshots/main-window.png)
file(READ ${screenshot} header OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${header}" 0 8 width_hex)
string(SUBSTRING "${header}" 8 8 height_hex)
math(EXPR LD_SCREENSHOT_WIDTH "0x${width_hex}")
math(EXPR LD_SCREENSHOT_HEIGHT "0x${height_hex}")
set(LD_SCREENSHOT_URL "${LD_SOURCE_FILES_URL}/docs/screenshots/main-window.png")
configure_file(${LD_LINUX_DIR}/${LD_APP_ID}.metainfo.xml.in ${LD_STAGE}/${LD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LD_STAGE}/${LD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages and the changelog are shipped gzipped without a timestamp (-n), so
# that the package is the same from one build to the next.
execute_process(COMMAND date -u -d "${LD_RELEASE_DATE} 12:00" "+%a, %d %b %Y %H:%M:%S +0000"
                OUTPUT_VARIABLE LD_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(compressed)
foreach(page lamp-draw-config.1 lamp-draw-ctl.1 changelog)
  configure_file(${LD_LINUX_DIR}/${page}.in ${LD_STAGE}/${page} @ONLY)
  add_custom_command(OUTPUT ${LD_STAGE}/${page}.gz
                     COMMAND gzip -9 -n -c ${LD_STAGE}/${page} > ${LD_STAGE}/${page}.gz
                     DEPENDS ${LD_STAGE}/${page})
  list(APPEND compressed ${LD_STAGE}/${page}.gz)
endforeach()
add_custom_target(linux_package_docs ALL DEPENDS ${compressed})
install(FILES ${LD_STAGE}/lamp-draw-config.1.gz ${LD_STAGE}/lamp-draw-ctl.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LD_STAGE}/changelog.gz ${LD_LINUX_DIR}/copyright DESTINATION ${LD_PACKAGE_DOC_DIR})
# Not active as installed: taking ports from ModemManager and handing them to
# the seat's user is the administrator's call.
install(FILES ${LD_LINUX_DIR}/70-lamp-draw-config-serial.rules DESTINATION ${LD_PACKAGE_DOC_DIR}/examples)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lamp-draw-config)
set(CPACK_PACKAGE_VENDOR "The LampDrawConfig authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LD_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's GUI library only recommends its platform plugins, and without xcb or
# wayland the window cannot start; Qt SQL loads its SQLite driver, which keeps
# the ledger, as a plugin that no library names. dpkg-shlibdeps adds the
# libraries after them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
# Without a CJK font the Chinese captions render as boxes; without Qt's own
# translations a Chinese system's message boxes say "OK" instead of "确定".
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for prize-draw lamp controllers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sets up programmable prize-draw controllers that drive a ring of up to 100
lamps (models LD-100, LD-12, LD-14, LD-16_MP3 and the two ticket models):
effects, lane count, the prize table of every lane and the ticket modes.
It sends the settings over a serial line at 115200 8N1, keeps them in INI
files, writes the offline settings file, simulates a cycle of draws and
downloads the controller's running statistics.

lamp-draw-config is the window (Chinese interface); lamp-draw-ctl checks,
encodes and uploads the same settings files from the command line, to many
ports at once.")
include(CPack)
