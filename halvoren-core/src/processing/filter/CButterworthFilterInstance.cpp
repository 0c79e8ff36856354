#include "processing/filter/CButterworthFilterInstance.h"

#include "data/Data.h"
#include "log/LoggerFactory.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using Halvoren::Core::Log::LogLevels::Debug;
using Halvoren::Core::Log::LogLevels::Warn;

namespace {

typedef std::complex<double> Complex;
typedef std::vector<double> Coefficients;

constexpr double Pi = 3.141592653589793;
constexpr int DefaultWarmUpSteps = 10000;
constexpr double LowFrequencyWarmUpLimit = 0.1; // Hz

// The Butterworth design of order n mapped with the bilinear transform; frequencies are
// normalised to the Nyquist frequency.

// Coefficients, below the leading 1, of the product of the n binomials (z + p[i]).
std::vector<Complex> binomial_mult(int n, const std::vector<Complex>& p)
{
    std::vector<Complex> a(n);
    for (int i = 0; i < n; ++i) {
        for (int j = i; j > 0; --j)
            a[j] += p[i] * a[j - 1];
        a[0] += p[i];
    }
    return a;
}

// Coefficients, below the leading 1, of the product of the n trinomials (z² + b[i] z + c[i]).
std::vector<Complex> trinomial_mult(int n, const std::vector<Complex>& b, const std::vector<Complex>& c)
{
    std::vector<Complex> a(2 * n);
    a[0] = b[0];
    a[1] = c[0];
    for (int i = 1; i < n; ++i) {
        a[2 * i + 1] += c[i] * a[2 * i - 1];
        for (int j = 2 * i; j > 1; --j)
            a[j] += b[i] * a[j - 1] + c[i] * a[j - 2];
        a[1] += b[i] * a[0] + c[i];
        a[0] += b[i];
    }
    return a;
}

double poleAngle(int k, int n)
{
    return Pi * (2 * k + 1) / (2 * n);
}

Coefficients realPartsAfterOne(const std::vector<Complex>& products)
{
    Coefficients d(1, 1.0);
    for (const Complex& v : products)
        d.push_back(v.real());
    return d;
}

// Denominator of the low-pass design; the high-pass design shares it.
Coefficients dcof_bwlp(int n, double f)
{
    const double theta = Pi * f;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    std::vector<Complex> p(n);
    for (int k = 0; k < n; ++k) {
        const double phi = poleAngle(k, n);
        const double a = 1.0 + s * std::sin(phi);
        p[k] = Complex(-c / a, -s * std::cos(phi) / a);
    }
    return realPartsAfterOne(binomial_mult(n, p));
}

Coefficients dcof_bwhp(int n, double f)
{
    return dcof_bwlp(n, f);
}

Coefficients dcof_bwbp(int n, double f1, double f2)
{
    const double cp = std::cos(Pi * (f2 + f1) / 2.0);
    const double theta = Pi * (f2 - f1) / 2.0;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double s2 = 2.0 * s * c;
    const double c2 = 2.0 * c * c - 1.0;
    std::vector<Complex> b(n);
    std::vector<Complex> cs(n);
    for (int k = 0; k < n; ++k) {
        const double phi = poleAngle(k, n);
        const double a = 1.0 + s2 * std::sin(phi);
        cs[k] = Complex(c2 / a, s2 * std::cos(phi) / a);
        b[k] = Complex(-2.0 * cp * (c + s * std::sin(phi)) / a, -2.0 * cp * s * std::cos(phi) / a);
    }
    return realPartsAfterOne(trinomial_mult(n, b, cs));
}

// The binomial coefficients of n over k, k = 0 … n.
std::vector<int> ccof_bwlp(int n)
{
    std::vector<int> c(n + 1);
    c[0] = 1;
    c[1] = n;
    for (int i = 2; i <= n / 2; ++i) {
        c[i] = (n - i + 1) * c[i - 1] / i;
        c[n - i] = c[i];
    }
    c[n - 1] = n;
    c[n] = 1;
    return c;
}

std::vector<int> ccof_bwhp(int n)
{
    std::vector<int> c = ccof_bwlp(n);
    for (int i = 1; i <= n; i += 2)
        c[i] = -c[i];
    return c;
}

std::vector<int> ccof_bwbp(int n)
{
    const std::vector<int> hp = ccof_bwhp(n);
    std::vector<int> c(2 * n + 1, 0);
    for (int i = 0; i <= n; ++i)
        c[2 * i] = hp[i];
    return c;
}

double sf_bwlp(int n, double f)
{
    const double omega = Pi * f;
    double p = 1.0;
    for (int k = 0; k < n / 2; ++k)
        p *= 1.0 + std::sin(omega) * std::sin(poleAngle(k, n));
    const double u = std::sin(omega / 2.0);
    if (n % 2)
        p *= u + std::cos(omega / 2.0);
    return std::pow(u, n) / p;
}

double sf_bwhp(int n, double f)
{
    const double omega = Pi * f;
    double p = 1.0;
    for (int k = 0; k < n / 2; ++k)
        p *= 1.0 + std::sin(omega) * std::sin(poleAngle(k, n));
    const double u = std::cos(omega / 2.0);
    if (n % 2)
        p *= u + std::sin(omega / 2.0);
    return std::pow(u, n) / p;
}

double sf_bwbp(int n, double f1, double f2)
{
    const double t = 1.0 / std::tan(Pi * (f2 - f1) / 2.0);
    Complex q(1.0, 0.0);
    for (int k = 0; k < n; ++k) {
        const double phi = poleAngle(k, n);
        q *= Complex(t + std::sin(phi), -std::cos(phi));
    }
    return 1.0 / q.real();
}

// One second-order section b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2 (a first-order
// one has b2 = a2 = 0), with its gain folded into b.
struct Section
{
    double b0, b1, b2, a1, a2;
};

// Direct form I history of one section: the same form as a whole design's, so that a
// running filter can take new coefficients (another sampling frequency) and stay steady.
struct SectionState
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// A section whose poles are the pair (pole, conj(pole)), or the real pole alone.
Section sectionOfPole(Complex pole, bool single, double zeroSign)
{
    if (single)
        return {1.0, zeroSign, 0.0, -pole.real(), 0.0};
    return {1.0, 2.0 * zeroSign, 1.0, -2.0 * pole.real(), std::norm(pole)};
}

// The poles of the low- and high-pass designs, which share them: those of k and n - 1 - k
// are conjugate, and the middle one of an odd order is real.
std::vector<Section> lowOrHighPassSections(int n, double f, double zeroSign)
{
    const double s = std::sin(Pi * f);
    const double c = std::cos(Pi * f);
    std::vector<Section> sections;
    for (int k = 0; k < (n + 1) / 2; ++k) {
        const double phi = poleAngle(k, n);
        const double a = 1.0 + s * std::sin(phi);
        const bool single = 2 * k + 1 == n;
        sections.push_back(sectionOfPole(Complex(c / a, single ? 0.0 : s * std::cos(phi) / a), single, zeroSign));
    }
    return sections;
}

// Each quadratic factor z² + b z + c of the band-pass design holds two poles; the factors of
// k and n - 1 - k are conjugate, and the middle one of an odd order is real. Zeros at ±1.
std::vector<Section> bandPassSections(int n, double f1, double f2)
{
    const double cp = std::cos(Pi * (f2 + f1) / 2.0);
    const double theta = Pi * (f2 - f1) / 2.0;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double s2 = 2.0 * s * c;
    const double c2 = 2.0 * c * c - 1.0;
    std::vector<Section> sections;
    for (int k = 0; k < (n + 1) / 2; ++k) {
        const double phi = poleAngle(k, n);
        const double a = 1.0 + s2 * std::sin(phi);
        const Complex quadC(c2 / a, s2 * std::cos(phi) / a);
        const Complex quadB(-2.0 * cp * (c + s * std::sin(phi)) / a, -2.0 * cp * s * std::cos(phi) / a);
        if (2 * k + 1 == n) {
            sections.push_back({1.0, 0.0, -1.0, quadB.real(), quadC.real()});
            continue;
        }
        // The two roots without cancellation: the larger from -b and the root of the same
        // direction, the other from their product c (narrow low bands have nearly equal roots).
        Complex root = std::sqrt(quadB * quadB - 4.0 * quadC);
        if ((std::conj(quadB) * root).real() < 0.0)
            root = -root;
        const Complex larger = -(quadB + root) / 2.0;
        for (const Complex& pole : {larger, quadC / larger})
            sections.push_back({1.0, 0.0, -1.0, -2.0 * pole.real(), std::norm(pole)});
    }
    return sections;
}

// |H(e^jw)| of one section.
double sectionMagnitude(const Section& section, double omega)
{
    const Complex z1 = std::polar(1.0, -omega);
    const Complex z2 = z1 * z1;
    return std::abs((section.b0 + section.b1 * z1 + section.b2 * z2) / (1.0 + section.a1 * z1 + section.a2 * z2));
}

// Scales each section to unit gain at the design's reference frequency, so values between
// sections keep the size of the signal whatever the order and cut-off; returns what is
// left of the design's overall gain.
double normalizeSections(std::vector<Section>& sections, double referenceOmega, double overallGain)
{
    double residual = overallGain;
    for (Section& section : sections) {
        const double magnitude = sectionMagnitude(section, referenceOmega);
        const double gain = magnitude > 0.0 && std::isfinite(magnitude) ? 1.0 / magnitude : 1.0;
        section.b0 *= gain;
        section.b1 *= gain;
        section.b2 *= gain;
        residual /= gain;
    }
    return residual;
}

// One direct form I step. The previous output enters last: it is the only term that waits for
// the previous step, so the recurrence costs one multiply and one subtraction.
inline double step(const Section& c, SectionState& s, double x)
{
    const double y = (c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a2 * s.y2) - c.a1 * s.y1;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// Local copies of coefficients and history: the buffer could alias them for all the
// compiler knows, and they belong in registers.
void runSingle(Section c, SectionState& state, double* values, int n)
{
    SectionState s = state;
    for (int i = 0; i < n; ++i)
        values[i] = step(c, s, values[i]);
    state = s;
}

void runPair(Section first, SectionState& firstState, Section second, SectionState& secondState, double* values,
             int n)
{
    if (n <= 0)
        return;
    SectionState s1 = firstState;
    SectionState s2 = secondState;
    double pending = step(first, s1, values[0]);
    for (int i = 1; i < n; ++i) {
        const double next = step(first, s1, values[i]);
        values[i - 1] = step(second, s2, pending);
        pending = next;
    }
    values[n - 1] = step(second, s2, pending);
    firstState = s1;
    secondState = s2;
}

QString joined(const Coefficients& values)
{
    QStringList texts;
    for (const double v : values)
        texts << QString::number(v, 'g', 6);
    return texts.join(QLatin1Char(','));
}

QString trText(const char* text)
{
    return QCoreApplication::translate("CButterworthFilterInstance", text);
}

} // namespace

class CButterworthFilterInstancePrivate
{
public:
    // Computes the design for m_fe, or refuses it; returns whether the filter may run.
    bool computeCoefficients();
    void computeSections(double f1, double f2);
    QString refusalReason() const;
    void initialize(double initValue);
    // Filters input × scale into output (which may be input); no output only advances the state.
    void run(const double* input, double scale, double* output, int n);

    HalvorenLogger m_logger =
        Halvoren::Core::Log::LoggerFactory::instance().getLogger(QStringLiteral("CButterworthFilterInstance"));
    double m_fe = -1.0;
    FilterType m_type = LowPass;
    double m_fmin = 0.0;
    double m_fmax = 1.0;
    int m_order = 2;
    bool m_recomputeCoeffs = true;
    bool m_initialize = true;
    bool m_isDesignValid = false;
    // The whole design as one transfer function, as it is reported.
    Coefficients m_an;
    Coefficients m_bn;
    // The same poles and zeros run as a cascade of sections: one high-order recursion in
    // direct form is numerically unstable at low cut-offs.
    std::vector<Section> m_sections;
    std::vector<SectionState> m_states;
    double m_outputGain = 1.0;
};

// A design that would be unstable, or a flat line, for this sampling frequency is refused:
// its output would be shown as if it were data.
QString CButterworthFilterInstancePrivate::refusalReason() const
{
    const double nyquist = m_fe / 2.0;
    const auto isCutOffValid = [nyquist](double f, bool mayBeZero) {
        return std::isfinite(f) && (mayBeZero ? f >= 0.0 : f > 0.0) && f < nyquist;
    };
    const auto cutOffReason = [this, nyquist](double f) {
        return trText("Filtre refusé pour fe = %1 Hz : la fréquence de coupure %2 Hz doit être "
                      "comprise entre 0 et la fréquence de Nyquist (%3 Hz), les valeurs non "
                      "filtrées sont affichées")
            .arg(m_fe)
            .arg(f)
            .arg(nyquist);
    };

    if (m_order < 1)
        return trText("Filtre refusé : ordre %1 invalide, les valeurs non filtrées sont affichées")
            .arg(m_order);
    switch (m_type) {
    case LowPass:
        return isCutOffValid(m_fmax, false) ? QString() : cutOffReason(m_fmax);
    case HighPass:
        return isCutOffValid(m_fmin, true) ? QString() : cutOffReason(m_fmin);
    case BandPass:
        if (!isCutOffValid(m_fmin, true))
            return cutOffReason(m_fmin);
        if (!isCutOffValid(m_fmax, false))
            return cutOffReason(m_fmax);
        if (m_fmin >= m_fmax)
            return trText("Filtre passe-bande refusé : la fréquence basse %1 Hz doit être "
                          "inférieure à la fréquence haute %2 Hz, les valeurs non filtrées sont "
                          "affichées")
                .arg(m_fmin)
                .arg(m_fmax);
        return QString();
    }
    return trText("Type de filtre inconnu (%1), les valeurs non filtrées sont affichées")
        .arg(static_cast<int>(m_type));
}

bool CButterworthFilterInstancePrivate::computeCoefficients()
{
    m_recomputeCoeffs = false;
    const QString reason = refusalReason();
    m_isDesignValid = reason.isEmpty();
    if (!m_isDesignValid) {
        HALVOREN_LOG(m_logger, Warn, reason);
        m_an.clear();
        m_bn.clear();
        m_sections.clear();
        return false;
    }

    const int n = m_order;
    const double f1 = 2.0 * m_fmin / m_fe;
    const double f2 = 2.0 * m_fmax / m_fe;
    std::vector<int> numerator;
    double scale = 0.0;
    QString design;
    switch (m_type) {
    case LowPass:
        m_bn = dcof_bwlp(n, f2);
        numerator = ccof_bwlp(n);
        scale = sf_bwlp(n, f2);
        design = QStringLiteral("filtre passe-bas, Fcut = %1").arg(m_fmax);
        break;
    case HighPass:
        m_bn = dcof_bwhp(n, f1);
        numerator = ccof_bwhp(n);
        scale = sf_bwhp(n, f1);
        design = QStringLiteral("filtre passe-haut, Fcut = %1").arg(m_fmin);
        break;
    case BandPass:
        m_bn = dcof_bwbp(n, f1, f2);
        numerator = ccof_bwbp(n);
        scale = sf_bwbp(n, f1, f2);
        design = QStringLiteral("filtre passe-bande, Fcut1 = %1, Fcut2 = %2").arg(m_fmin).arg(m_fmax);
        break;
    }
    m_an.resize(numerator.size());
    for (size_t k = 0; k < numerator.size(); ++k)
        m_an[k] = numerator[k] * scale;
    computeSections(f1, f2);
    m_outputGain *= scale;
    // A running filter whose design changed keeps the history of its sections; a section it
    // did not have starts from rest.
    if (!m_initialize)
        m_states.resize(m_sections.size());

    HALVOREN_LOG(m_logger, Debug, QStringLiteral("CAnBnFilterInstance::computeCoefficients, %1").arg(design));
    HALVOREN_LOG(m_logger, Debug,
                 QStringLiteral("CAnBnFilterInstance::computeCoefficients, an = (%1), bn = (%2)")
                     .arg(joined(m_an), joined(m_bn)));
    return true;
}

// The sections' numerators are monic before normalisation, so the design's overall gain is
// the scale of its numerator.
void CButterworthFilterInstancePrivate::computeSections(double f1, double f2)
{
    double referenceOmega = 0.0;
    switch (m_type) {
    case LowPass:
        m_sections = lowOrHighPassSections(m_order, f2, 1.0);
        break;
    case HighPass:
        m_sections = lowOrHighPassSections(m_order, f1, -1.0);
        referenceOmega = Pi;
        break;
    case BandPass: {
        m_sections = bandPassSections(m_order, f1, f2);
        const double centre = std::cos(Pi * (f2 + f1) / 2.0) / std::cos(Pi * (f2 - f1) / 2.0);
        referenceOmega = std::acos(std::max(-1.0, std::min(1.0, centre)));
        break;
    }
    }
    m_outputGain = normalizeSections(m_sections, referenceOmega, 1.0);
}

void CButterworthFilterInstancePrivate::initialize(double initValue)
{
    HALVOREN_LOG(m_logger, Debug, QStringLiteral("CAnBnFilterInstance::initialize, initValue = %1").arg(initValue));
    m_initialize = false;
    // At very low rates a shorter warm-up is enough; it is bounded so that an absurdly low
    // rate cannot make it endless.
    int steps = DefaultWarmUpSteps;
    if (m_fe < LowFrequencyWarmUpLimit)
        steps = static_cast<int>(std::min(1.0 / m_fe, static_cast<double>(DefaultWarmUpSteps)));
    SectionState start;
    start.x1 = start.x2 = start.y1 = start.y2 = initValue;
    m_states.assign(m_sections.size(), start);
    HALVOREN_LOG(m_logger, Debug, QStringLiteral("CAnBnFilterInstance::initialize, nInit = %1").arg(steps));
    const std::vector<double> warmUp(static_cast<size_t>(steps), initValue);
    run(warmUp.data(), 1.0, nullptr, steps);
}

// Section after section over the whole run, each in direct form I with its history in
// registers; the intermediate values go through one buffer.
void CButterworthFilterInstancePrivate::run(const double* input, double scale, double* output, int n)
{
    std::vector<double> scratch;
    double* values = output;
    if (!values) {
        scratch.resize(static_cast<size_t>(n));
        values = scratch.data();
    }
    for (int i = 0; i < n; ++i)
        values[i] = input[i] * scale;
    // Sections go by pairs, the second one sample behind the first: their two recurrences are
    // independent within a step, so the processor runs them side by side.
    size_t k = 0;
    for (; k + 1 < m_sections.size(); k += 2)
        runPair(m_sections[k], m_states[k], m_sections[k + 1], m_states[k + 1], values, n);
    if (k < m_sections.size())
        runSingle(m_sections[k], m_states[k], values, n);
    if (output) {
        for (int i = 0; i < n; ++i)
            output[i] *= m_outputGain;
    }
}

CButterworthFilterInstance::CButterworthFilterInstance()
    : d(new CButterworthFilterInstancePrivate)
{
}

CButterworthFilterInstance::~CButterworthFilterInstance() = default;

void CButterworthFilterInstance::setFilterParameter(FilterType type, double fmin, double fmax, int order)
{
    d->m_type = type;
    d->m_fmin = fmin;
    d->m_fmax = fmax;
    d->m_order = order;
    d->m_recomputeCoeffs = true;
}

void CButterworthFilterInstance::reset()
{
    d->m_fe = -1.0;
    d->m_initialize = true;
    d->m_recomputeCoeffs = true;
}

void CButterworthFilterInstance::filter(Data& data)
{
    const double fe = data.fe();
    if (fe != d->m_fe) {
        d->m_fe = fe;
        d->m_recomputeCoeffs = true;
    }
    if (d->m_recomputeCoeffs)
        d->computeCoefficients();
    if (!d->m_isDesignValid) {
        data.resetFilterValues();
        return;
    }

    const double s = data.sensitivity();
    const QVector<double> raw = data.getRawValues();
    const int n = raw.size();
    if (d->m_initialize) {
        const bool startsFromFirstSample = n > 0 && (d->m_type == LowPass || d->m_fmin == 0.0);
        d->initialize(startsFromFirstSample ? raw[0] * s : 0.0);
    }

    // The block's previous filtered values go first, so that the new ones reuse their memory
    // rather than fragment the heap while a whole node is refiltered.
    data.resetFilterValues();
    QVector<double> filtered(n);
    d->run(raw.constData(), s, filtered.data(), n);
    data.setFilterValues(filtered);
}
