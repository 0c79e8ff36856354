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
    QString refusalReason() const;
    void initialize(double initValue);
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
    Coefficients m_xn;
    Coefficients m_yn;
    Coefficients m_an;
    Coefficients m_bn;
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
    // A running filter whose design changed size keeps its newest history; missing older
    // entries count as zero, as if the longer design had always run.
    if (!m_initialize) {
        m_xn.resize(m_an.size(), 0.0);
        m_yn.resize(m_bn.size(), 0.0);
    }

    if (m_logger->isLevelEnabled(Debug)) {
        HALVOREN_LOG(m_logger, Debug, QStringLiteral("CAnBnFilterInstance::computeCoefficients, %1").arg(design));
        HALVOREN_LOG(m_logger, Debug,
                     QStringLiteral("CAnBnFilterInstance::computeCoefficients, an = (%1), bn = (%2)")
                         .arg(joined(m_an), joined(m_bn)));
    }
    return true;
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
    m_xn.assign(m_an.size(), initValue);
    m_yn.assign(m_bn.size(), initValue);
    HALVOREN_LOG(m_logger, Debug, QStringLiteral("CAnBnFilterInstance::initialize, nInit = %1").arg(steps));
    for (int i = 0; i < steps; ++i)
        run(&initValue, 1.0, nullptr, 1);
}

// Direct form I over a run of inputs. m_xn and m_yn hold the newest value first and exactly
// as many entries as their coefficients, so they are shifted in place.
void CButterworthFilterInstancePrivate::run(const double* input, double scale, double* output, int n)
{
    const size_t na = m_an.size();
    const size_t nb = m_bn.size();
    const double* a = m_an.data();
    const double* b = m_bn.data();
    double* xn = m_xn.data();
    double* yn = m_yn.data();
    for (int i = 0; i < n; ++i) {
        for (size_t k = na - 1; k > 0; --k)
            xn[k] = xn[k - 1];
        xn[0] = input[i] * scale;
        double y = 0.0;
        for (size_t k = 0; k < na; ++k)
            y += a[k] * xn[k];
        for (size_t k = 1; k < nb; ++k)
            y -= b[k] * yn[k - 1];
        for (size_t k = nb - 1; k > 0; --k)
            yn[k] = yn[k - 1];
        yn[0] = y;
        if (output)
            output[i] = y;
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
