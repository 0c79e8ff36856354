#pragma once

#include "HalvorenCoreExport.h"

namespace Halvoren::Core::SignalFile {

// A cascade of up to ten second-order Butterworth sections, low-pass or high-pass.
class HALVOREN_CORE_EXPORT CFirFilter
{
public:
    enum Kind { None = 0, LowPass = 1, HighPass = 2 };
    static constexpr int MaximumSections = 10;

    CFirFilter();

    // order = number of sections; 16384 for more than ten.
    int SetButterworthLowPass(double sampling, double cutoff, int order);
    int SetButterworthHighPass(double sampling, double cutoff, int order);
    void Init();

    double Filter(double x);
    // Each element replaced by the filter's output, first to last for direction 1, last to
    // first otherwise; integer outputs truncated toward zero, within the type's range.
    void Filter(char* data, int n, int direction);
    void Filter(short* data, int n, int direction);
    void Filter(int* data, int n, int direction);
    void Filter(float* data, int n, int direction);
    void Filter(double* data, int n, int direction);
    // type 0-4 (char, short, long, float, double) selects the array; 16384 otherwise.
    int Filter(int type, void* data, int n, int direction);

private:
    int setButterworth(Kind kind, double sampling, double cutoff, int order);
    template <typename T>
    void filterArray(T* data, int n, int direction);

    int m_kind;
    double m_feedForward[MaximumSections][3];
    double m_feedBack[MaximumSections][2];
    // Input history, then each section's output history, oldest first.
    double m_history[MaximumSections + 1][3];
    int m_sections;
};

} // namespace Halvoren::Core::SignalFile
