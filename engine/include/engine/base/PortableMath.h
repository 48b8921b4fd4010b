#pragma once
// Sine, cosine and arc tangent that give the same bits on every architecture. The C library's
// differ by platform in the last bit (x86-64 picks FMA variants at run time, ARM builds round
// otherwise); a particle's direction or a rotated sprite's corner then lands a pixel apart, and
// a run on a phone would not look like the same run here. Only +, -, *, / and exact rounding are
// used, IEEE-exact everywhere without fused multiply-adds (the build turns contraction off). The
// polynomials are the classic minimax ones of the freely distributable C maths libraries, accurate
// to about 1 ulp.

#include <cmath>
#include <cstdint>

namespace engine {

class PortableMath {
  public:
    // sin(x) for |x| < 2^20, the same bits on every machine.
    static double sin(double x);
    // cos(x) for |x| < 2^20, the same bits on every machine.
    static double cos(double x);
    // atan(x), the same bits on every machine.
    static double atan(double x);
    // atan2(y, x) for finite arguments, the same bits on every machine.
    static double atan2(double y, double x);
};

}  // namespace engine
