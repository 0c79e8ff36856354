#ifndef HALVOREN_DISPLAYPIXEL_H
#define HALVOREN_DISPLAYPIXEL_H

#include "visualization/Array.h"

#include <limits>

// One chain's samples reduced to one screen column of the time axis.
struct DisplayPixel
{
    // The columns before, at and after this one (ms since the epoch).
    double t1 = 0.0;
    double t2 = 0.0;
    double t3 = 0.0;
    // Values reduced into the column (upsampled ones when upsampling is on); 0: empty.
    int n = 0;
    double sum = 0.0;
    // First and last value in time order, and the extremes; the defaults let the first
    // value compared replace both extremes.
    float left = 0.0f;
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();
    float right = 0.0f;
    // The chain's own samples in the column, in time order (drawn as dots).
    Array<float> values;
};

#endif // HALVOREN_DISPLAYPIXEL_H
