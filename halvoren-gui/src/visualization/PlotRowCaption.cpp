#include "visualization/PlotRowCaption.h"

#include <QFontMetrics>
#include <QLabel>

PlotRowCaption::PlotRowCaption(QLabel* title, QLabel* information)
    : m_title(title), m_information(information), m_missing(tr("-"))
{
    fitTitle();
    showInformation();
}

void PlotRowCaption::setName(const QString& name)
{
    m_nodeName = name;
    fitTitle();
}

void PlotRowCaption::setDisplayInfo(const DisplayInfo& info)
{
    m_displayInfo = info;
    m_unit = info.m_unit.isEmpty() ? m_missing : info.m_unit;
    fitTitle();
    showInformation();
}

const DisplayInfo& PlotRowCaption::displayInfo() const
{
    return m_displayInfo;
}

void PlotRowCaption::fitTitle()
{
    // The label lays its rich text out inside a border and margins of its own: both lines
    // are elided until the width the label asks for its text fits its box. The path keeps
    // its end, and never less than its channel's code, which names the plot; the unit keeps
    // its beginning.
    QLabel* label = m_title;
    const QFontMetrics metrics(label->font());
    const QString channel = m_nodeName.section(QLatin1Char('/'), -1);
    const QString shortestName = channel.size() < m_nodeName.size() ? QStringLiteral("…") + channel : m_nodeName;
    int room = label->width();
    forever {
        m_shownName = metrics.elidedText(m_nodeName, Qt::ElideLeft, room);
        if (m_shownName.size() < shortestName.size())
            m_shownName = shortestName;
        m_shownUnit = metrics.elidedText(m_unit, Qt::ElideRight, room);
        label->setText(QStringLiteral("<html><head/><body>%1<br><center>%2</center></body></html>")
                           .arg(m_shownName.toHtmlEscaped(), m_shownUnit.toHtmlEscaped()));
        const int excess = label->sizeHint().width() - label->width();
        if (excess <= 0 || room <= 0)
            break;
        room -= excess;
    }
}

QString PlotRowCaption::name() const
{
    return m_nodeName;
}

QString PlotRowCaption::unit() const
{
    return m_unit;
}

QStringList PlotRowCaption::titleLines() const
{
    if (m_shownName.isEmpty() && m_shownUnit.isEmpty())
        return {};
    return {m_shownName, m_shownUnit};
}

QStringList PlotRowCaption::informationLines() const
{
    QString frequency = m_missing;
    QString sensitivity = m_missing;
    QString minimum = m_missing;
    QString maximum = m_missing;
    QString amplitude = m_missing;
    QString offset = m_missing;
    const DisplayInfo& info = m_displayInfo;
    if (info.m_count > 0) {
        if (!info.m_fe.isEmpty())
            frequency = info.m_fe;
        if (!info.m_sensitivity.isEmpty())
            sensitivity = info.m_sensitivity;
        minimum = QString::number(info.m_minValue, 'g', 6);
        maximum = QString::number(info.m_maxValue, 'g', 6);
        amplitude = QString::number(info.m_amplitude, 'g', 6);
        offset = QString::number(info.m_offset, 'g', 6);
    }
    return {tr("%1 Hz").arg(frequency), tr("%2").arg(sensitivity), tr("min: %3").arg(minimum),
            tr("max: %4").arg(maximum), tr("amplitude: %5").arg(amplitude), tr("offset: %6").arg(offset)};
}

void PlotRowCaption::showInformation()
{
    const QStringList lines = informationLines();
    const QString text = tr("<html><head/><body>%1<br>%2<br>%3<br>%4<br>%5<br>%6</body></html>")
                             .arg(lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4), lines.at(5));
    m_information->setText(text);
    m_information->setToolTip(text);
}
