#include "settings/SettingsFileWriter.h"

#include "io/ReplacingFileWriter.h"
#include "io/WriteFailureCause.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>

namespace
{
// What QSettings gives back for `value` from its text: an empty list, or no value at all, is
// written "@Invalid()" and read back as no value.
QVariant readBackForm(const QVariant& value)
{
    if (!value.isValid())
        return QVariant();
    if ((value.type() == QVariant::StringList || value.type() == QVariant::List) && value.toList().isEmpty())
        return QVariant();
    return value;
}

// Whether the text QSettings wrote gives back every value: reading turns plain values into
// text, which compares by its text.
bool readsBack(const QString& fileName, const QVariantMap& values)
{
    const QSettings back(fileName, QSettings::IniFormat);
    if (back.status() != QSettings::NoError || back.allKeys().size() != values.size())
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QVariant expected = readBackForm(it.value());
        const QVariant read = back.value(it.key());
        if (!back.contains(it.key()) || read.isValid() != expected.isValid())
            return false;
        if (expected.isValid() && read != expected && read.toString() != expected.toString())
            return false;
    }
    return true;
}

// The text of the file, made by QSettings in a private folder; `whole` false when that disk
// did not take it all, `staged` naming the file it was made in.
QByteArray iniText(const QVariantMap& values, const QTemporaryDir& folder, QString& staged, bool& whole)
{
    // No key, no text: QSettings would write no file at all.
    whole = values.isEmpty();
    if (whole)
        return QByteArray();
    staged = folder.filePath(QStringLiteral("written.ini"));
    {
        QSettings out(staged, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
    }
    // QSettings keeps what it wrote in memory for its path: read back under another name,
    // the disk alone answers.
    const QString checked = folder.filePath(QStringLiteral("checked.ini"));
    QByteArray text;
    whole = QFile::rename(staged, checked) && readsBack(checked, values);
    QFile file(checked);
    if (whole && file.open(QIODevice::ReadOnly))
        text = file.readAll();
    whole = whole && file.error() == QFileDevice::NoError;
    return text;
}
}

bool SettingsFileWriter::write(const QString& fileName, const QVariantMap& values, QString* cause)
{
    // The per-user file's folder may not exist yet.
    if (!WriteFailureCause::makeFolderOf(fileName, cause))
        return false;
    // The text is made away from the target, whose folder may take no new file.
    errno = 0;
    const QTemporaryDir folder;
    const int folderError = errno;
    QString staged;
    bool whole = false;
    const QByteArray text = folder.isValid() ? iniText(values, folder, staged, whole) : QByteArray();
    QString failure;
    if (!folder.isValid()) {
        failure = tr("création d'un dossier temporaire impossible : %1").arg(WriteFailureCause::reason(folderError));
    } else if (!whole) {
        // QSettings keeps the system's error to itself: as many bytes as the file would hold,
        // and some, written the shared way tell it. The values' binary form is no smaller
        // than their text.
        QByteArray binary;
        QDataStream stream(&binary, QIODevice::WriteOnly);
        stream << values;
        const qint64 size = qMax<qint64>(QFileInfo(fileName).size(), binary.size()) + 1024;
        failure = ReplacingFileWriter::probe(staged, size);
        if (failure.isEmpty())
            failure = tr("écriture incomplète");
    } else {
        ReplacingFileWriter::write(fileName, text, &failure);
    }
    if (failure.isEmpty())
        return true;
    if (cause)
        *cause = failure;
    return false;
}
