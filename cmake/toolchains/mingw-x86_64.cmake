# Windows x64 from Debian's mingw-w64, posix thread model (std::thread and std::mutex need it).
# The posix compilers are named explicitly: the unsuffixed names follow whichever thread model
# was installed last.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TRESSEL_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
