/*
 * Binds the public design entry point to the fast kernel.
 */
#include "engine/Design.h"

#include "engine/fast/DesignFast.h"

void DesignCoefficients(EqualizerEngine& e) {
  DesignCoefficientsFast(e);
}
