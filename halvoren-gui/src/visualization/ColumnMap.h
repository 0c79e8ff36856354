#ifndef HALVOREN_COLUMNMAP_H
#define HALVOREN_COLUMNMAP_H

// Screen column of a time: (t - tstart) / time per pixel truncated toward zero, so a time
// less than one column before tstart still falls in column 0. Clamped to -1 before the
// columns and to the column count after them, which keeps it monotonic and free of overflow.
struct ColumnMap
{
    double tstart;
    double timeFactor; // columns per millisecond
    int count;

    // Compared before truncation, which changes neither comparison; the conversion then
    // truncates toward zero itself.
    int operator()(double t) const
    {
        const double column = (t - tstart) * timeFactor;
        if (!(column > -1.0))
            return -1;
        if (column >= count)
            return count;
        return static_cast<int>(column);
    }
};

#endif // HALVOREN_COLUMNMAP_H
