# Cross-building for 64-bit Windows with Debian's mingw-w64 (its POSIX threads variant, which
# C++'s std::thread needs), for Qt's build and the program's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
