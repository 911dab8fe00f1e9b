# The Windows build's test programs. They cannot run at build time (no CTest discovery): each is
# listed in windows-tests.txt in the build folder, which scripts/wine-tests reads and runs under
# wine. Included by tests/CMakeLists.txt in place of its Linux form.

# The test folders that build for Windows so far (support: the module test hosts).
set(tressel_windows_test_folders support engine engine_fast files state core vst2 win32)

# tressel_add_test(NAME [ALONE] SOURCES... LIBS ...): one GoogleTest program, as on Linux.
# ALONE: the program runs with no other beside it (its windows keep the keyboard focus, or it
# changes the wine prefix's settings for a moment).
function(tressel_add_test name)
  cmake_parse_arguments(T "ALONE" "VST3_BUNDLE;VST2_MODULE" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_tree GTest::gtest GTest::gtest_main)
  # The stack a Linux main thread has (8 MiB) instead of Windows' 1 MiB: tests keep whole
  # engines (0.7 MB each) in local variables.
  target_link_options(${name} PRIVATE -Wl,--stack,8388608)
  tressel_windows_math(${name})
  # The modules a program loads: their paths as wine's drive Z: shows them.
  set(environment "")
  foreach(kind VST3_BUNDLE VST2_MODULE)
    if(T_${kind})
      get_target_property(path ${T_${kind}} TRESSEL_MODULE_PATH)
      list(APPEND environment "TRESSEL_TEST_${kind}=Z:${path}")
      add_dependencies(${name} ${T_${kind}})
    endif()
  endforeach()
  list(JOIN environment " " environment)
  set(mode shared)
  if(T_ALONE)
    set(mode alone)
  endif()
  set_property(GLOBAL APPEND PROPERTY tressel_windows_tests
               "${name}\t$<TARGET_FILE:${name}>\t${mode}\t${environment}")
endfunction()

foreach(dir ${tressel_windows_test_folders})
  add_subdirectory(${dir})
endforeach()

get_property(tests GLOBAL PROPERTY tressel_windows_tests)
list(JOIN tests "\n" lines)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-tests.txt CONTENT "${lines}\n")
