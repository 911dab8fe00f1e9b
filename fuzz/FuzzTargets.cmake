# The fuzz targets: name, sources (besides the shared checker) and libraries. Read by
# fuzz/CMakeLists.txt (libFuzzer programs) and tests/fuzz/CMakeLists.txt (corpus replay tests).
# Each target's committed corpus is fuzz/corpus/<name>/.
set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
set(tressel_fuzz_targets state vst3_state vst2_chunk preset_file filter_list load_draw numeric_entry)

set(fuzz_plugin_common ${fuzz_dir}/FuzzCheck.cpp ${fuzz_dir}/FuzzPlatform.cpp)

set(fuzz_state_sources ${fuzz_dir}/FuzzState.cpp ${fuzz_dir}/FuzzPlugin.cpp ${fuzz_plugin_common})
set(fuzz_state_libs plugin_vst3 fuzz_tree)
set(fuzz_vst3_state_sources ${fuzz_dir}/FuzzVst3State.cpp ${fuzz_plugin_common})
set(fuzz_vst3_state_libs plugin_vst3 test_support fuzz_tree)
set(fuzz_vst2_chunk_sources ${fuzz_dir}/FuzzVst2Chunk.cpp ${fuzz_plugin_common})
set(fuzz_vst2_chunk_libs module_vst2 fuzz_tree)
set(fuzz_preset_file_sources ${fuzz_dir}/FuzzPresetFile.cpp)
set(fuzz_preset_file_libs core_files fuzz_tree)
set(fuzz_filter_list_sources ${fuzz_dir}/FuzzFilterList.cpp)
set(fuzz_filter_list_libs core_files fuzz_tree test_tree)
set(fuzz_load_draw_sources ${fuzz_dir}/FuzzLoadDraw.cpp ${fuzz_dir}/FuzzPlugin.cpp ${fuzz_plugin_common})
set(fuzz_load_draw_libs plugin_vst3 fuzz_tree)
set(fuzz_numeric_entry_sources ${fuzz_dir}/FuzzNumericEntry.cpp ${fuzz_dir}/FuzzPlugin.cpp ${fuzz_plugin_common})
set(fuzz_numeric_entry_libs plugin_vst3 fuzz_tree)

# Seeded mutated inputs the replay test runs per target: 2000, fewer where one input costs a
# whole-surface redraw.
set(fuzz_load_draw_mutations 150)

# Definitions every program of a target needs.
function(tressel_fuzz_definitions target name)
  set(mutations 2000)
  if(DEFINED fuzz_${name}_mutations)
    set(mutations ${fuzz_${name}_mutations})
  endif()
  # Test suite name of the replay program, e.g. vst3_state: FuzzVst3State.
  set(suite Fuzz)
  string(REPLACE "_" ";" words ${name})
  foreach(w ${words})
    string(SUBSTRING ${w} 0 1 first)
    string(SUBSTRING ${w} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND suite ${first}${rest})
  endforeach()
  target_compile_definitions(${target} PRIVATE TRESSEL_FUZZ_TARGET="${name}" TRESSEL_FUZZ_SUITE=${suite}
    TRESSEL_FUZZ_CORPUS="${fuzz_dir}/corpus/${name}" TRESSEL_FUZZ_MUTATIONS=${mutations})
endfunction()
