// Angle arithmetic.
#include "core/util.h"

float angle_wrap(float a) {
  while (a > 3.141592f) a -= 6.283186f;
  while (a < -3.141592f) a += 6.283186f;
  return a;
}
