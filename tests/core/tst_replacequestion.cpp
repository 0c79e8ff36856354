#include "FailingDisk.h"
#include "TestSetup.h"

#include "io/ReplaceQuestion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

// The "existe déjà" question of every file the program or its plug-ins write: asked only
// when the name stands for something, saying where a link leads from the first question on,
// and asked again, said so, when the name changed kind while the question was open.
class TestReplaceQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionSaysWhatTheNameStandsFor_data();
    void questionSaysWhatTheNameStandsFor();
};

namespace
{
enum class Before
{
    Nothing,
    File,
    LinkToAFile,
    LinkToNothing,
    FileBecomingALink,
    OtherAccountsLinkInSharedFolder
};

bool write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

Q_DECLARE_METATYPE(Before)

void TestReplaceQuestion::questionSaysWhatTheNameStandsFor_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<QList<bool>>("answers");
    // One line per question asked: `%1` the name, `%2` the file a link leads to.
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("goesOn");

    const QString plain = QStringLiteral("Le fichier %1 existe déjà. Voulez-vous le remplacer ?");
    const QString link = QStringLiteral("Le fichier %1 existe déjà : c'est un lien symbolique vers %2, le remplacer "
                                        "écrirait dans %2. Voulez-vous remplacer %2 ?");
    const QString becameLink = QStringLiteral("Pendant la question, %1 est devenu un lien symbolique vers %2 : le "
                                              "remplacer écrirait dans %2. Voulez-vous remplacer %2 ?");
    QTest::newRow("nothing there") << Before::Nothing << QList<bool>() << QStringList() << true;
    QTest::newRow("a file, yes") << Before::File << QList<bool>{true} << QStringList{plain} << true;
    QTest::newRow("a file, no") << Before::File << QList<bool>{false} << QStringList{plain} << false;
    QTest::newRow("a link to a file, yes") << Before::LinkToAFile << QList<bool>{true} << QStringList{link} << true;
    QTest::newRow("a link to a file, no") << Before::LinkToAFile << QList<bool>{false} << QStringList{link} << false;
    QTest::newRow("a link leading nowhere") << Before::LinkToNothing << QList<bool>{true} << QStringList{link} << true;
    QTest::newRow("a file becoming a link, then no")
        << Before::FileBecomingALink << QList<bool>{true, false} << QStringList{plain, becameLink} << false;
    QTest::newRow("a file becoming a link, then yes")
        << Before::FileBecomingALink << QList<bool>{true, true} << QStringList{plain, becameLink} << true;
    // The writers will not follow it: nothing to replace is offered, the writer tells why.
    QTest::newRow("another account's link in a shared sticky folder")
        << Before::OtherAccountsLinkInSharedFolder << QList<bool>{true} << QStringList() << true;
}

void TestReplaceQuestion::questionSaysWhatTheNameStandsFor()
{
    QFETCH(Before, before);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, goesOn);

    const QTemporaryDir folder;
    QString name = folder.filePath(QStringLiteral("vue.png"));
    const QString other = folder.filePath(QStringLiteral("autre.png"));
    QVERIFY(write(other, "un autre fichier"));
    switch (before) {
    case Before::Nothing:
        break;
    case Before::File:
    case Before::FileBecomingALink:
        QVERIFY(write(name, "le fichier d'avant"));
        break;
    case Before::LinkToAFile:
        QVERIFY(QFile::link(other, name));
        break;
    case Before::LinkToNothing:
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("absent.png")), name));
        break;
    case Before::OtherAccountsLinkInSharedFolder: {
        // As /tmp: every account may write the folder, sticky; the link is another account's.
        const QString shared = folder.filePath(QStringLiteral("partage"));
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        name = shared + QStringLiteral("/vue.png");
        QVERIFY(QFile::link(other, name));
        if (!FailingDisk::giveTo(name, FailingDisk::otherMember(), FailingDisk::sharedGroup()))
            QSKIP("only root can make a link of another account");
        break;
    }
    }
    const QString leadsTo = QDir::toNativeSeparators(
        before == Before::LinkToNothing ? folder.filePath(QStringLiteral("absent.png")) : other);

    QStringList asked;
    AnsweredTarget answered;
    int decisions = 0;
    bool confirmed = false;
    const auto ask = [&](const QString& text, const std::function<void(bool)>& answer) {
        asked << text;
        // The operator's Yes about a file, given while another account put a link in its place.
        if (before == Before::FileBecomingALink && asked.size() == 1) {
            QFile::remove(name);
            QFile::link(other, name);
        }
        answer(!answers.isEmpty() && answers.takeFirst());
    };
    ReplaceQuestion::confirm(name, ask, [&](bool go, const AnsweredTarget& target) {
        ++decisions;
        confirmed = go;
        answered = target;
    });
    QCOMPARE(decisions, 1);

    QStringList expected;
    for (const QString& question : qAsConst(questions))
        expected << (question.contains(QStringLiteral("%2")) ? question.arg(QDir::toNativeSeparators(name), leadsTo)
                                                            : question.arg(QDir::toNativeSeparators(name)));
    QCOMPARE(asked, expected);
    QCOMPARE(confirmed, goesOn);
    // The answer holds for what the name stands for at the end of the questions.
    if (confirmed)
        QVERIFY(answered.changeAt(name).isEmpty());
}

HALVOREN_TEST_MAIN(TestReplaceQuestion)
#include "tst_replacequestion.moc"
