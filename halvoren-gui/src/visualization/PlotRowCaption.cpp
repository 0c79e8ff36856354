#include "visualization/PlotRowCaption.h"

#include "visualization/NodeTitleElider.h"
#include "utils/qt/OperatorLocale.h"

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

void PlotRowCaption::setTellingFrom(int position)
{
    if (position == m_tellingFrom)
        return;
    m_tellingFrom = position;
    fitTitle();
}

void PlotRowCaption::setFilePath(const QString& path)
{
    m_filePath = path;
    fitTitle();
}

void PlotRowCaption::setTellingFolder(const QString& folder)
{
    if (folder == m_tellingFolder)
        return;
    m_tellingFolder = folder;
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
    // The label lays its rich text out inside a border and margins of its own: name and unit
    // are shortened until the width the label asks for its text fits its box. The name gives
    // up the start of its path and takes more lines before it cuts a code; the unit keeps
    // its beginning. The tool tip holds both whole.
    QLabel* label = m_title;
    const QFontMetrics metrics(label->font());
    int room = label->width();
    forever {
        m_shownName = NodeTitleElider::elided(m_nodeName, metrics, room, m_tellingFrom, m_tellingFolder);
        m_shownUnit = metrics.elidedText(m_unit, Qt::ElideRight, room);
        label->setText(QStringLiteral("<html><head/><body>%1<br><center>%2</center></body></html>")
                           .arg(m_shownName.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")),
                                m_shownUnit.toHtmlEscaped()));
        const int excess = label->sizeHint().width() - label->width();
        if (excess <= 0 || room <= 0)
            break;
        room -= excess;
    }
    // A name broken over lines keeps its unit in view: the row grows rather than cut it.
    label->setMinimumHeight(label->sizeHint().height());
    QStringList whole{m_nodeName, m_unit};
    if (!m_filePath.isEmpty())
        whole.insert(1, m_filePath);
    label->setToolTip(whole.join(QLatin1Char('\n')));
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
    return m_shownName.split(QLatin1Char('\n')) << m_shownUnit;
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
    // The rate and the sensitivity are the file's even where no value in view is finite.
    if (info.m_count > 0 || info.m_nonFiniteOnly) {
        if (!info.m_fe.isEmpty())
            frequency = info.m_fe;
        if (!info.m_sensitivity.isEmpty())
            sensitivity = info.m_sensitivity;
    }
    if (info.m_count > 0) {
        minimum = OperatorLocale::number(info.m_minValue);
        maximum = OperatorLocale::number(info.m_maxValue);
        amplitude = OperatorLocale::number(info.m_amplitude);
        offset = OperatorLocale::number(info.m_offset);
    }
    QStringList lines{tr("%1 Hz").arg(frequency), tr("%2").arg(sensitivity), tr("min: %3").arg(minimum),
                      tr("max: %4").arg(maximum), tr("amplitude: %5").arg(amplitude), tr("offset: %6").arg(offset)};
    // An empty plot says why; filtered values are not the ones measured.
    if (info.m_nonFiniteOnly)
        lines << tr("aucune valeur finie");
    if (info.m_filtered)
        lines << tr("filtre d'affichage appliqué");
    return lines;
}

void PlotRowCaption::showInformation()
{
    const QStringList lines = informationLines();
    const QString text =
        QStringLiteral("<html><head/><body>%1</body></html>").arg(lines.join(QStringLiteral("<br>")));
    m_information->setText(text);
    m_information->setToolTip(text);
}
