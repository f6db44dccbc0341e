#pragma once
// The approximation library's tolerances: a fixed relative tolerance, a
// model scale the entry points set before every approximation, and the
// lengths derived from them. Process-wide, one thread.

struct Ci_TOLERANCE {
    // Relative tolerance; never changes.
    static inline double base = 1e-5;
    static inline double scale = 100.0;
    // Derivatives shorter than this count as degenerate.
    static inline double linear = 100.0 * 1e-5;
    // Vectors shorter than this cannot be normalised; pivots at or below it are zero.
    static inline double zero = 1e-15;

    // A scale above 1e-15 is taken and the derived values recomputed.
    static void set_scale(double x);
    static void recompute();
    // The values at load.
    static void reset();
};
