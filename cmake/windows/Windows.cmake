# The Windows cross-build (toolchain files in cmake/toolchains/): the libraries the toolchain does
# not bring. Included by the top-level CMakeLists.txt.

if(NOT CMAKE_CXX_COMPILER MATCHES "-posix$")
  message(FATAL_ERROR "The Windows build needs the posix thread model compilers "
                      "(cmake/toolchains/mingw-*.cmake); the compiler is ${CMAKE_CXX_COMPILER}")
endif()

# Resource scripts (the modules' bitmaps and help files) with the toolchain's windres.
enable_language(RC)

# Every program and module is one self-contained file that imports system DLLs only
# (-static-libgcc -static-libstdc++ alone would still leave libwinpthread-1.dll).
add_link_options(-static -s)

# zlib from libz-mingw-w64-dev; without the switch CMake picks the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# tressel_windows_math(<target>): every call of the target's code to the C library's x87
# functions runs at 64-bit x87 precision (engine/win32/X87Precision.cpp says why). For every
# module and test program: ld --wrap works on the final link only.
set(tressel_wrapped_math sin cos sincos tan pow exp log log10)
function(tressel_windows_math target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/engine/win32/X87Precision.cpp)
  foreach(function IN LISTS tressel_wrapped_math)
    target_link_options(${target} PRIVATE "LINKER:--wrap=${function}")
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/AlignedMoves.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Libpng.cmake)

if(TRESSEL_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/GoogleTest.cmake)
endif()
