# GoogleTest cross-built from the sources Debian's googletest package ships; provides the targets
# GTest::gtest and GTest::gtest_main the Linux build gets from find_package(GTest).

set(TRESSEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TRESSEL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its sources are not ours: no project warnings on them.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
