#include "engine/base/PortableMath.h"

namespace engine {

namespace {

// sin(x + y) for |x + y| <= pi/4, y the tail of x.
double kernelSin(double x, double y) {
    const double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                 S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                 S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    double z = x * x, w = z * z;
    double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    double v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x + y| <= pi/4, y the tail of x.
double kernelCos(double x, double y) {
    const double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                 C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                 C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    double z = x * x, w = z * z;
    double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    double hz = 0.5 * z;
    w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// x = n * pi/2 + (y0 + y1) with |y0 + y1| <= pi/4; returns n mod 4. Good for |x| < 2^20, far
// beyond any angle a drawing uses.
int reduce(double x, double& y0, double& y1) {
    const double invpio2 = 6.36619772367581382433e-01, pio2_1 = 1.57079632673412561417e+00,
                 pio2_2 = 6.07710050630396597660e-11, pio2_2t = 2.02226624879595063154e-21;
    double fn = std::nearbyint(x * invpio2);
    double r = x - fn * pio2_1;
    double w = fn * pio2_2;
    double t = r;
    r = t - w;
    w = fn * pio2_2t - ((t - r) - w);
    y0 = r - w;
    y1 = (r - y0) - w;
    return static_cast<int>(static_cast<int64_t>(fn) & 3);
}

}  // namespace

double PortableMath::sin(double x) {
    double a, b;
    switch (reduce(x, a, b)) {
        case 0:
            return kernelSin(a, b);
        case 1:
            return kernelCos(a, b);
        case 2:
            return -kernelSin(a, b);
        default:
            return -kernelCos(a, b);
    }
}

double PortableMath::cos(double x) {
    double a, b;
    switch (reduce(x, a, b)) {
        case 0:
            return kernelCos(a, b);
        case 1:
            return -kernelSin(a, b);
        case 2:
            return -kernelCos(a, b);
        default:
            return kernelSin(a, b);
    }
}

double PortableMath::atan(double x) {
    static const double hi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                9.82793723247329054082e-01, 1.57079632679489655800e+00};
    static const double lo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                1.39033110312309984516e-17, 6.12323399573676603587e-17};
    static const double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (std::isnan(x)) return x;
    const bool negative = std::signbit(x);
    double ax = std::fabs(x);
    if (ax >= 7.3786976294838206464e19) return negative ? -(hi[3] + lo[3]) : hi[3] + lo[3];
    int id;
    if (ax < 0.4375) {
        if (ax < 7.4505805969238281e-09) return x;
        id = -1;
    } else if (ax < 1.1875) {
        if (ax < 0.6875) {
            id = 0;
            ax = (2.0 * ax - 1.0) / (2.0 + ax);
        } else {
            id = 1;
            ax = (ax - 1.0) / (ax + 1.0);
        }
    } else if (ax < 2.4375) {
        id = 2;
        ax = (ax - 1.5) / (1.0 + 1.5 * ax);
    } else {
        id = 3;
        ax = -1.0 / ax;
    }
    double z = ax * ax, w = z * z;
    double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    double r = id < 0 ? ax - ax * (s1 + s2) : hi[id] - ((ax * (s1 + s2) - lo[id]) - ax);
    return negative ? -r : r;
}

double PortableMath::atan2(double y, double x) {
    const double pi = 3.1415926535897931160e+00, piLo = 1.2246467991473531772e-16,
                 halfPi = 1.5707963267948965580e+00;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yNegative = std::signbit(y);
    if (y == 0) return std::signbit(x) ? (yNegative ? -pi : pi) : y;
    if (x == 0) return yNegative ? -halfPi : halfPi;
    double z = atan(std::fabs(y / x));
    if (std::signbit(x)) z = pi - (z - piLo);
    return yNegative ? -z : z;
}

}  // namespace engine
