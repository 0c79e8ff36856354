#ifndef HALVOREN_UPSCALER_H
#define HALVOREN_UPSCALER_H

#include "visualization/Array.h"


#include <QtGlobal>

#include <vector>

// Streams the chain's signal upsampled eight times (three cascaded half-band doublings)
// in increasing index order, holding only a short window of each intermediate stage.
//
// u has 8 N - 7 values and u[8 i] is input i. The caller asks for every index once, in
// order: 0 to 23 with startValue, blocks of eight from 24 with values while the block
// starts below endZoneStart(), then single indexes up to 8 N - 8 with endValue. Needs
// N >= 24. At the true ends of the input, every stage leaves out the taps past the end
// and divides by the weights it used.
class Upscaler
{
public:
    explicit Upscaler(Array<float> input);
    virtual ~Upscaler();

    static constexpr int MinimumInputCount = 24;
    static constexpr int StartZoneEnd = 24;

    // First index of the end zone, E = 8 N - 168.
    int endZoneStart() const;
    // Last index of u, 8 N - 8.
    int lastIndex() const;

    void initialize();
    void startValue(const int& idx, float& out);
    // u[idx] to u[idx + 7] into out[0] to out[7].
    void values(int idx, float* out);
    void endValue(const int& idx, float& out);

private:
    Q_DISABLE_COPY(Upscaler)

    // A window over the doubled sequence of a source sequence, filled in index order.
    struct Stage
    {
        std::vector<float> buffer;
        // Index of buffer[0] in the stage's sequence, and number of values held.
        int first = 0;
        int filled = 0;
        int length = 0;

        void reset();
        const float* at(int i) const { return buffer.data() + (i - first); }
        float value(int i) const { return buffer[static_cast<size_t>(i - first)]; }
        bool holds(int i) const { return i >= first && i < first + filled; }
        void append(float v);
    };

    void checkIndex(const char* operation, int idx);
    // Restarts the stages when asked for an index behind the windows.
    void rewindIfBehind(int idx);
    void fillStage1(int upTo);
    void fillStage2(int upTo);
    float stage3Value(int k);

    Array<float> m_input;
    Stage m_x2;
    Stage m_x4;
    int m_expectedIdx = -1;
};

#endif // HALVOREN_UPSCALER_H
