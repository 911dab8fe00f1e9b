# The Windows cross-build (toolchain files in cmake/toolchains/): the libraries the toolchain does
# not bring and the layers that build for Windows so far. Included by the top-level CMakeLists.txt.

if(NOT CMAKE_CXX_COMPILER MATCHES "-posix$")
  message(FATAL_ERROR "The Windows build needs the posix thread model compilers "
                      "(cmake/toolchains/mingw-*.cmake); the compiler is ${CMAKE_CXX_COMPILER}")
endif()

# Every program and module is one self-contained file that imports system DLLs only
# (-static-libgcc -static-libstdc++ alone would still leave libwinpthread-1.dll).
add_link_options(-static -s)

# zlib from libz-mingw-w64-dev; without the switch CMake picks the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/AlignedMoves.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Libpng.cmake)

if(TRESSEL_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTest.cmake)
endif()

# The layers ported so far (the top-level list names them all).
set(tressel_windows_layers engine core/files tests)
