# The part of the two mingw-w64 toolchain files that does not depend on the arch.
set(CMAKE_C_COMPILER ${TRESSEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRESSEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRESSEL_MINGW_TRIPLET}-windres)
# Libraries and headers come from the cross root only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TRESSEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
