# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the
# posix thread model: Qt 6 needs std::thread, which the win32 model lacks).
#
# The Qt for MinGW is found through QT_MINGW_PREFIX (cache variable or
# environment); moc, rcc and uic come from the host's Qt of the same version
# (QT_HOST_PATH, /usr on Debian).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

if(NOT QT_MINGW_PREFIX AND DEFINED ENV{QT_MINGW_PREFIX})
  set(QT_MINGW_PREFIX "$ENV{QT_MINGW_PREFIX}")
endif()
set(QT_MINGW_PREFIX "${QT_MINGW_PREFIX}" CACHE PATH "Qt for MinGW-w64 install prefix")
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QT_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${QT_MINGW_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${QT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(QT_HOST_PATH /usr CACHE PATH "Host Qt (moc, rcc, uic)")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake packages")

# The MinGW runtime DLLs that every executable needs beside it.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _ld_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(_ld_libstdcxx AND EXISTS "${_ld_libstdcxx}")
  get_filename_component(MINGW_RUNTIME_DIR "${_ld_libstdcxx}" DIRECTORY)
  set(MINGW_RUNTIME_DIR "${MINGW_RUNTIME_DIR}" CACHE PATH "libstdc++-6.dll and libgcc_s_seh-1.dll")
endif()
set(MINGW_PTHREAD_DIR /usr/${MINGW_TRIPLET}/lib CACHE PATH "libwinpthread-1.dll")
