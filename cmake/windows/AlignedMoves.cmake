# The engine's AVX2 and AVX-512 kernels spill 32- and 64-byte vectors to the stack, and GCC for
# Windows cannot keep the stack aligned to more than 16 bytes: an aligned vector move to a spill
# slot (vmovapd) would fault on a misaligned stack. Debian's mingw-w64 GCC emits only unaligned
# moves (Debian bug 939559), which cost nothing on aligned addresses. A compiler that does not
# is refused here, before it builds kernels that crash in a host.

set(check_source ${CMAKE_BINARY_DIR}/aligned-moves-check.cpp)
file(WRITE ${check_source} [=[
#include <immintrin.h>
__attribute__((target("avx2"))) void Copy4(double* p, const double* q) {
  _mm256_store_pd(p, _mm256_load_pd(q));
}
__attribute__((target("avx512f"))) void Copy8(double* p, const double* q) {
  _mm512_store_pd(p, _mm512_load_pd(q));
}
__attribute__((target("sse2"))) void Copy2(double* p, const double* q) {
  _mm_store_pd(p, _mm_load_pd(q));
}
]=])
separate_arguments(check_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${check_flags} -O2 -S -o - ${check_source}
  OUTPUT_VARIABLE check_assembly
  ERROR_VARIABLE check_errors
  RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "Compiling the aligned-move check failed:\n${check_errors}")
endif()
if(check_assembly MATCHES "[ \t](v?movap[sd]|v?movdqa(32|64)?)[ \t][^\n]*\\(")
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} emits aligned vector moves to memory; the engine's "
                      "AVX kernels would fault on a misaligned stack. Use Debian's mingw-w64 GCC.")
endif()
if(NOT check_assembly MATCHES "movupd")
  message(FATAL_ERROR "The aligned-move check found no vector moves at all:\n${check_assembly}")
endif()
