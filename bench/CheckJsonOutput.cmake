# Runs a benchmark program with --benchmark_format=json on one quick benchmark and fails unless
# its standard output is one JSON document with that benchmark in it.
#   cmake -DBENCH=<program> -DFILTER=<regex> -P CheckJsonOutput.cmake
execute_process(
  COMMAND ${BENCH} --benchmark_format=json --benchmark_filter=${FILTER} --benchmark_min_time=0.001
  OUTPUT_VARIABLE out
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} exited with ${rc}")
endif()
string(JSON count ERROR_VARIABLE error LENGTH "${out}" benchmarks)
if(error)
  message(FATAL_ERROR "standard output is no JSON document (${error}):\n${out}")
endif()
if(count LESS 1)
  message(FATAL_ERROR "no benchmark in the JSON output:\n${out}")
endif()
string(JSON name GET "${out}" benchmarks 0 name)
message(STATUS "${count} benchmark(s) in the JSON output, the first ${name}")
