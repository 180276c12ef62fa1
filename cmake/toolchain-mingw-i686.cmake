# Cross-compiles the native Windows build (win32) with Debian's mingw-w64:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(SHEEN_MINGW_PREFIX i686-w64-mingw32)
# The POSIX threading model: its C++ library has std::mutex and std::thread
# (winpthreads, linked statically like the rest of the run-time libraries).
set(CMAKE_C_COMPILER ${SHEEN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SHEEN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SHEEN_MINGW_PREFIX}-windres)
# The type-library compiler of mingw-w64-tools, for the same target.
set(SHEEN_WIDL ${SHEEN_MINGW_PREFIX}-widl)

set(CMAKE_FIND_ROOT_PATH /usr/${SHEEN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
