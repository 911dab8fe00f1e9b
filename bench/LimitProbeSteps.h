// The probe's loop for one vector wrapper V. No include guard: LimitProbe.cpp includes it once
// per instruction set, inside that set's target region and a namespace of its own, so that the
// loop is compiled for the set.

// V: one of the engine's vector wrappers (engine/fast/Simd*.h); the probe uses set1, add, sub,
// mul, store and the lane count N.
template <class V> double ProbeT(int64_t steps) {
  using T = typename V::T;
  const T c = V::set1(gAddend), up = V::set1(gUp), down = V::set1(gDown);
  T a[kChains], m[kChains];
  for (int i = 0; i < kChains; ++i) {
    a[i] = V::set1(1.0 + i);
    m[i] = V::set1(1.0 + i);
  }
  for (int64_t s = 0; s + 1 < steps; s += 2) {
#pragma GCC unroll 8
    for (int i = 0; i < kChains; ++i) {
      a[i] = V::add(a[i], c);
      m[i] = V::mul(m[i], up);
    }
#pragma GCC unroll 8
    for (int i = 0; i < kChains; ++i) {
      a[i] = V::sub(a[i], c);
      m[i] = V::mul(m[i], down);
    }
  }
  T t = V::set1(0.0);
  for (int i = 0; i < kChains; ++i)
    t = V::add(t, V::add(a[i], m[i]));
  alignas(64) double lanes[V::N];
  V::store(lanes, t);
  double sum = lanes[0];
  for (int l = 1; l < V::N; ++l)
    sum += lanes[l];
  return sum;
}
