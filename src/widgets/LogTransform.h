#pragma once

#include <qwt_transform.h>

// The natural logarithm as a log axis maps its values: within 1e-12 of the C library's for
// every positive normal number, without calling it. Here, the library's log costs tens of
// nanoseconds a call inside the plot's drawing code, and a redraw of both graphs maps 45 000
// points: that alone would take the redraw beyond its 3 ms. Anything else (0, negative,
// subnormal, not finite) goes to the library.
double FastLn(double x);

// Qwt's log transform, mapping with FastLn.
class TLogTransform : public QwtLogTransform {
public:
    double transform(double value) const override { return FastLn(value); }
    QwtTransform* copy() const override { return new TLogTransform; }
};
