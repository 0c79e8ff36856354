#ifndef HALVOREN_DISPLAYINFO_H
#define HALVOREN_DISPLAYINFO_H

#include <QString>

#include <cfloat>

// Summary values of one computed display, shown beside the plot.
struct DisplayInfo
{
    QString m_unit;
    // Set only when every block in view shares one frequency, or one sensitivity.
    QString m_fe;
    QString m_sensitivity;
    int m_count = 0;
    double m_minValue = DBL_MAX;
    double m_maxValue = -DBL_MAX;
    double m_amplitude = 0.0;
    double m_offset = 0.0;
    // The values went through the node's display filter.
    bool m_filtered = false;
    // Samples lie in view, none of them a finite number: there is nothing to draw.
    bool m_nonFiniteOnly = false;
};

#endif // HALVOREN_DISPLAYINFO_H
