#ifndef HALVOREN_REGION_H
#define HALVOREN_REGION_H

// One interval of the displayed time range, classified by the chains that hold samples in it.
struct Region
{
    enum RegionKind
    {
        MISSING_DATA = 0,
        UNIQUE_DATA = 1,
        SAME_DATA = 2,
        DIFFERENT_DATA = 3
    };

    double tstart = 0.0;
    double tend = 0.0;
    RegionKind kind = MISSING_DATA;
};

#endif // HALVOREN_REGION_H
