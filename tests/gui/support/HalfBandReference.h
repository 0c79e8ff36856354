#ifndef HALVOREN_HALFBANDREFERENCE_H
#define HALVOREN_HALFBANDREFERENCE_H

#include <vector>

// A plain scalar model of the display's eight-fold upsampling, in double precision, for
// tests to compare the streaming and random-access upsamplers with: three doublings by
// the 24-tap half-band kernel; at the true ends of a sequence, the taps past the end are
// left out and the sum divided by the weights used.
namespace HalfBandReference {

inline const std::vector<double>& taps()
{
    static const std::vector<double> w = [] {
        const double half[12] = {-0.0002616, 0.0009302, -0.0023258, 0.0049142, -0.0092537, 0.0161355,
                                 -0.026615,  0.0424554, -0.0670612, 0.1091686, -0.2008408, 0.6327541};
        std::vector<double> all(24);
        for (int i = 0; i < 12; ++i)
            all[i] = all[23 - i] = half[i];
        all[12] = 0.6327542;
        return all;
    }();
    return w;
}

inline std::vector<double> doubled(const std::vector<double>& v)
{
    const std::vector<double>& w = taps();
    const int length = static_cast<int>(v.size());
    std::vector<double> out(length > 0 ? 2 * length - 1 : 0);
    for (int p = 0; p < length; ++p) {
        out[2 * p] = v[p];
        if (p == length - 1)
            break;
        double sum = 0.0;
        double weights = 0.0;
        int used = 0;
        for (int k = 0; k < 12; ++k) {
            if (p - k >= 0) {
                sum += w[11 - k] * v[p - k];
                weights += w[11 - k];
                ++used;
            }
            if (p + 1 + k < length) {
                sum += w[12 + k] * v[p + 1 + k];
                weights += w[12 + k];
                ++used;
            }
        }
        out[2 * p + 1] = used == 24 ? sum : sum / weights;
    }
    return out;
}

inline std::vector<double> upsampled8(const std::vector<double>& v)
{
    return doubled(doubled(doubled(v)));
}

} // namespace HalfBandReference

#endif // HALVOREN_HALFBANDREFERENCE_H
