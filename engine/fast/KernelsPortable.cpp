// The one-lane kernel: plain C++ for any processor, and the fallback where no vector kernel runs.

#include "engine/fast/KernelTable.h"

#include "engine/fast/SimdScalar.h"

#include "engine/fast/CascadeKernel.h"
#include "engine/fast/ResponseKernel.h"

namespace {

double ResponsePortable(const ResponseFilterList& f, const ResponseTrigTable& t, DesignCache& m,
                        double* l, double* r) {
  return EvaluateResponseT<VecScalar>(f, t, m, l, r);
}
void CascadePortable(CascadeLanes& c, double* buf, int n) {
  RunCascadeT<VecScalar, 8, true, 0>(c, buf, n);
}
double ScalePeakPortable(double* o0, double* o1, int n, double g, double p) {
  return ScalePeakT<VecScalar>(o0, o1, n, g, p);
}

} // namespace

const FastKernelTable kPortableKernels = {ResponsePortable, CascadePortable, nullptr,
                                          ScalePeakPortable};
