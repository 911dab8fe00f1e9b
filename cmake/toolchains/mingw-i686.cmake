# Windows x86 (32-bit) from Debian's mingw-w64, posix thread model.
# The i686 default is x87 maths: SSE2 keeps double results equal to the x64 build's and lets the
# denormal flush (MXCSR) work. 32-bit hosts may call with a 4-byte-aligned stack, hence the
# realignment at every function entry.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TRESSEL_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
