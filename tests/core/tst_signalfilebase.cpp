/*
 * Checks the string, buffer, file name and file classes of SignalFile through Qt Test, with each
 * private slot run as a separate case. Expected values pin exact results, including buffer
 * capacities, return codes and byte counts, so a change in those classes that keeps the text right
 * can still fail here. The cases that touch the disk share one temporary directory that is not
 * emptied between them, so they stay independent by using different file names. Strings are
 * compared as byte arrays, and test files are written with Qt so that the classes under test do
 * not prepare their own input.
 */
#include "TestSetup.h"

#include "signalfile/CFile.h"
#include "signalfile/CFileTemp.h"
#include "signalfile/CMemBuf.h"
#include "signalfile/MemoryHelpers.h"
#include "signalfile/CString.h"
#include "signalfile/CTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Halvoren::Core::SignalFile;

namespace {

// The explicit length keeps bytes after an embedded NUL in the comparison. The result is a copy,
// so it may outlive a temporary CString.
QByteArray text(const CString& s)
{
    return QByteArray(s.Buf(), s.Len());
}

// A short write counts as failure. The QFile is closed on return, so the content is on disk before
// the code under test opens the path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSignalFileBase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Returns UTF-8 bytes because the tested classes take char pointers. A constData() pointer
    // from this temporary lasts only until the end of the statement, so paths needed later are
    // kept in a named variable.
    QByteArray path(const QString& name) const { return m_dir.filePath(name).toUtf8(); }

private Q_SLOTS:
    void copyOnWrite()
    {
        // Allocated on the heap so that it can be destroyed in the middle of the test, while a
        // copy is still in use.
        CString* first = new CString("shared text");
        CString second(*first);
        QCOMPARE(second.Buf(), first->Buf()); // one buffer for both
        second += '!';
        QCOMPARE(text(*first), QByteArray("shared text"));
        QCOMPARE(text(second), QByteArray("shared text!"));
        CString third(*first);
        delete first; // the buffer stays alive for the remaining copy
        QCOMPARE(text(third), QByteArray("shared text"));
        third[0] = 'S';
        QCOMPARE(text(third), QByteArray("Shared text"));
    }

    void growth()
    {
        CString s;
        s.Alloc(16);
        s.SetLen(16);
        QCOMPARE(s.BufLen(), 16u);
        s += 'x';
        QCOMPARE(s.BufLen(), 17u); // 17 + half of the one byte appended
        CString t;
        t = "0123456789";
        QCOMPARE(t.BufLen(), 16u); // the smallest capacity
        // Source and destination are the same buffer, and growing from 16 replaces it, so the old
        // bytes must stay readable until they are copied.
        t += t; // appending itself
        QCOMPARE(text(t), QByteArray("01234567890123456789"));
        // 20 characters needed plus half of the 10 appended gives 25.
        QCOMPARE(t.BufLen(), 25u);
    }

    void comparisons()
    {
        const CString s("Abc");
        QVERIFY(s == "Abc");
        QVERIFY(s < "Abd");
        QCOMPARE(s.CmpNoCase("aBC"), 0);
        QCOMPARE(s.CmpLim("Abz", 2), 0);
        QVERIFY(s.StartWith("Ab"));
        QVERIFY(s.EndWith("bc"));
        QVERIFY(!CString().EndWith('c'));
        QCOMPARE(_stricmp("abc", "ABD"), -1);
        QCOMPARE(strnicmp("p", "pm", 1), 0);
        // The result depends on argument order: a first string that ends within the limit counts
        // as equal, while a longer first string compares greater.
        QCOMPARE(strnicmp("p", "pm", 2), 0);
        QCOMPARE(strnicmp("pm", "p", 2), 1);
    }

    void trimAndSplit()
    {
        CString blanks("   \t ");
        // The results here fit the length left after trimming, 0 for all blanks and 3 for "a b",
        // except that a string already empty gives 1.
        QCOMPARE(blanks.Trim(), 0);
        CString empty;
        QCOMPARE(empty.Trim(), 1);
        CString padded("  a b \n");
        QCOMPARE(padded.Trim(), 3);
        QCOMPARE(text(padded), QByteArray("a b"));

        CString path("a/b/c");
        CString head;
        QCOMPARE(path.Extract('/', &head), 1);
        QCOMPARE(text(head), QByteArray("a"));
        QCOMPARE(text(path), QByteArray("b/c"));
        CString plain("abc");
        // Extract returns 1 when it cut at a separator, 2 when there was none and the whole text
        // was taken, and 0 when nothing was left to take.
        QCOMPARE(plain.Extract('/', &head), 2);
        QCOMPARE(text(head), QByteArray("abc"));
        QVERIFY(plain.IsEmpty());
        QCOMPARE(plain.Extract('/', &head), 0);
        CString tail;
        CString right("x.y.z");
        QCOMPARE(right.ExtractRight('.', &tail), 1);
        QCOMPARE(text(tail), QByteArray("z"));
        QCOMPARE(text(right), QByteArray("x.y"));
    }

    void views()
    {
        CString s("hello world");
        QCOMPARE(CString(s.Left(5)).Buf(), "hello");
        QCOMPARE(CString(s.Right(5)).Buf(), "world");
        // Adding this count to the start would overflow an int, so it has to be limited to the
        // characters that remain.
        QCOMPARE(CString(s.Mid(6, 2147483647)).Buf(), "world");
        QVERIFY(s.Mid(0, 99) == "hello world");
        // Assigning to the view replaces that range inside s, and the string grows from 11 to 13
        // characters.
        s.Mid(0, 5) = "goodbye";
        QCOMPARE(text(s), QByteArray("goodbye world"));
        QCOMPARE(CString(s.Extract(' ')).Buf(), "goodbye");
        // The argument is a set of separators, not a word. The previous line left "world", whose
        // last 'e' or 'o' is the 'o', so "rld" is cut off.
        QCOMPARE(CString(s.ExtractRight("eo")).Buf(), "rld");
    }

    void match_data()
    {
        QTest::addColumn<QByteArray>("string");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("*c") << QByteArray("abc") << QByteArray("*c") << true;
        QTest::newRow("a?c too short") << QByteArray("abcd") << QByteArray("a?c") << false;
        QTest::newRow("a?c") << QByteArray("abc") << QByteArray("a?c") << true;
        QTest::newRow("trailing *") << QByteArray("abcdef") << QByteArray("ab*") << true;
        // The star stops at the first 'b', the 'c' after it is not 'd', and the later "bd" is not
        // tried.
        QTest::newRow("no backtracking") << QByteArray("abcbd") << QByteArray("a*bd") << false;
    }

    void match()
    {
        QFETCH(QByteArray, string);
        QFETCH(QByteArray, pattern);
        QFETCH(bool, matches);
        QCOMPARE(CString(string.constData()).Match(pattern.constData()), matches);
    }

    void appendNumbers()
    {
        CString s("n=");
        s << 42 << ' ' << 2.5 << ' ' << static_cast<long>(-7);
        QCOMPARE(text(s), QByteArray("n=42 2.5 -7"));
        QCOMPARE(text(CString("a") + "b" + 'c'), QByteArray("abc"));
        QCOMPARE(text(CString("MiXed").Upper()), QByteArray("MIXED"));
    }

    void memoryBuffer()
    {
        CMemBuf buffer;
        buffer << short(7) << 1234567 << 2.5f << "text" << CTime(740000, 5);
        // short, int and float take 2, 4 and 4 bytes, the text 4 plus its NUL, and the time 8. No
        // type marks are stored, so values must be read back in the order and types written.
        QCOMPARE(buffer.Len(), 2u + 4 + 4 + 5 + 8);
        short s = 0;
        int i = 0;
        float f = 0;
        CString str;
        CTime t;
        buffer >> s >> i >> f >> str >> t;
        QCOMPARE(s, short(7));
        QCOMPARE(i, 1234567);
        QCOMPARE(f, 2.5f);
        QCOMPARE(text(str), QByteArray("text"));
        QCOMPARE(t, CTime(740000, 5));
        QCOMPARE(buffer.Error(), 0);

        // A read past the end sets the error and leaves the position; the flag sticks.
        CMemBuf three;
        three.PutBloc("abc", 3);
        int value = 0;
        QCOMPARE(three.GetBloc(&value, 4), 1);
        QCOMPARE(three.Position(), 0u);
        char c = 0;
        QCOMPARE(three.GetBloc(&c, 1), 0);
        QCOMPARE(three.Error(), 1);

        CMemBuf noNul;
        // Reading a string needs a NUL before the end of the buffer, and these three bytes have
        // none.
        noNul.PutBloc("abc", 3);
        noNul >> str;
        QCOMPARE(noNul.Error(), 1);

        CMemBuf insert;
        insert.PutBloc("ad", 2);
        insert.InsertBloc("bc", 2, 1);
        QCOMPARE(QByteArray(insert.Buf(), int(insert.Len())), QByteArray("abcd"));
        CMemBuf copy(insert);
        QVERIFY(copy == insert);
    }

    void crc()
    {
        CMemBuf buffer;
        buffer.PutBloc("123456789", 9);
        // The standard CRC-32 check value for the digits 1 to 9.
        QCOMPARE(buffer.Crc(), 0xCBF43926u);
        QCOMPARE(CMemBuf().Crc(), 0u);
        // Replaces the nine bytes with two 32-bit words. The first has 'C' (0x43) as its top byte
        // over the low 24 bits of the number, giving 0x43345678; the second is the CRC of the old
        // content XORed with the first.
        buffer.Crypt('C', 0x12345678);
        QCOMPARE(buffer.Len(), 8u);
        std::uint32_t tag = 0;
        std::uint32_t sealed = 0;
        buffer >> reinterpret_cast<int&>(tag) >> reinterpret_cast<int&>(sealed);
        QCOMPARE(tag, 0x43345678u);
        QCOMPARE(sealed, 0xCBF43926u ^ 0x43345678u);
    }

    void fileNameParts()
    {
        const QByteArray folder = m_dir.path().toUtf8();
        CFileName name(folder.constData(), "data.v2.00c");
        QCOMPARE(text(name.FullName()), folder + "/data.v2.00c");
        QCOMPARE(text(name.Ext()), QByteArray("00c"));
        QCOMPARE(text(name.Name()), QByteArray("data.v2"));
        QCOMPARE(text(name.FileName()), QByteArray("data.v2.00c"));
        QCOMPARE(text(name.Path()), folder + "/");
        QCOMPARE(text(name.PathNoSep()), folder);

        CFileName dir(folder.constData());
        QVERIFY(dir.IsPathName()); // an existing folder gets its separator
        QVERIFY(dir.Ext().IsEmpty());
        QVERIFY(dir.Name().IsEmpty());
        QVERIFY(dir.FileName().IsEmpty());

        CFileName relative("sub/../file.txt");
        QCOMPARE(text(relative.FullName()), QDir::currentPath().toUtf8() + "/file.txt");
        name.SetExt("sig");
        QCOMPARE(text(name.FileName()), QByteArray("data.v2.sig"));
        // The common part is "/a", so two steps up leave "x/y" before going down to the file.
        QCOMPARE(text(CFileName("/a/b/c/d.txt").RelName("/a/x/y")), QByteArray("../../b/c/d.txt"));
    }

    void openAndBlocks()
    {
        CFile missing(path(QStringLiteral("missing")).constData());
        QCOMPARE(missing.Open("r"), ErrFileNoEnt);
        // The file is missing here too, so ErrParam shows that the mode is checked before the file
        // is looked up.
        QCOMPARE(missing.Open("q"), ErrParam);
        QVERIFY(!missing.IsOpen());

        QVERIFY(writeFile(QString::fromUtf8(path(QStringLiteral("ten"))), "0123456789"));
        CFile file(path(QStringLiteral("ten")).constData());
        QCOMPARE(file.Open("R"), 0);
        char buffer[16];
        // ReadBloc treats fewer bytes than requested as an error, while ReadBloc2End returns the
        // number it got. Begin rewinds between the two.
        QCOMPARE(file.ReadBloc(buffer, 12), ErrFile);
        QCOMPARE(file.Begin(), 0);
        QCOMPARE(file.ReadBloc2End(buffer, 12), 10);
        QVERIFY(file.Eof());
        QCOMPARE(file.Size(), 10LL);

        CFile append(path(QStringLiteral("ten")).constData());
        QCOMPARE(append.Open("a"), 0);
        QCOMPARE(append.Seek(), 10LL);
        QCOMPARE(append.Puts("x\ny\r\n"), 0);
        append.Close();
        // Five characters add six bytes: the lone line feed becomes CR LF, and the existing CR LF
        // is kept.
        QCOMPARE(file.Size(), 16LL);
    }

    void lines()
    {
        QVERIFY(writeFile(QString::fromUtf8(path(QStringLiteral("lines"))), "one\r\n\n  // note\n\t \ntwo"));
        CFile file(path(QStringLiteral("lines")).constData());
        QCOMPARE(file.Open(), 0);
        char line[64];
        QCOMPARE(file.Gets(line, sizeof line), 0);
        QCOMPARE(QByteArray(line), QByteArray("one\n"));
        // The position counts the raw bytes, CR included, although the line was returned with only
        // a line feed.
        QCOMPARE(file.Seek(), 5LL);
        QCOMPARE(file.GetsComment(line, sizeof line), 0);
        QCOMPARE(QByteArray(line), QByteArray("two"));
        QCOMPARE(file.Line(), 5);
        QCOMPARE(file.Gets(line, sizeof line), ErrFile);
    }

    void temporaryNames()
    {
        QVERIFY(writeFile(QString::fromUtf8(path(QStringLiteral("00c0000.tmp"))), "taken"));
        CFileName temp;
        QCOMPARE(temp.GetTemp(m_dir.path().toUtf8().constData(), "00c"), 0);
        QCOMPARE(text(temp.FileName()), QByteArray("00c0001.tmp"));
        // GetTemp creates the file as well as choosing the first free number, which reserves the
        // name.
        QVERIFY(temp.FileExists());

        CFileName unique(path(QStringLiteral("u")).constData());
        QVERIFY(writeFile(QString::fromUtf8(path(QStringLiteral("ua"))), "taken"));
        QCOMPARE(unique.GenUniqueFileName(), 0);
        QCOMPARE(text(unique.FileName()), QByteArray("ub"));
    }

    void temporaryFileReplacesTarget()
    {
        const QByteArray target = path(QStringLiteral("target.dat"));
        QVERIFY(writeFile(QString::fromUtf8(target), "old"));
        {
            CFileTemp temp(target.constData());
            QVERIFY(temp.IsActive());
            QCOMPARE(text(temp.FullName()), target);
            QVERIFY(QByteArray(temp.TempName()).endsWith(".tmp"));
            QCOMPARE(temp.Open("w"), 0);
            QCOMPARE(temp.WriteBloc("new", 3), 0);
            // Marks the written content as good. The block ends before the target is read, so the
            // temporary object is already destroyed by then.
            QCOMPARE(temp.Validate(), 0);
        }
        QFile file(QString::fromUtf8(target));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        {
            CFileTemp abandoned(target.constData());
            QCOMPARE(abandoned.Open("w"), 0);
            QCOMPARE(abandoned.WriteBloc("lost", 4), 0);
        } // destroyed without Validate: the target keeps its content
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("dat*.tmp")}), QStringList());
    }

    void copyMoveDelete()
    {
        const QByteArray source = path(QStringLiteral("source.bin"));
        QVERIFY(writeFile(QString::fromUtf8(source), "payload"));
        QDir(m_dir.path()).mkdir(QStringLiteral("into"));
        CFileName name(source.constData());
        QCOMPARE(name.Copy(path(QStringLiteral("into")).constData()), 0);
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("into/source.bin"))));
        // The name object follows the file, so the calls below act on moved.bin.
        QCOMPARE(name.Move(path(QStringLiteral("moved.bin")).constData()), 0);
        QCOMPARE(text(name.FileName()), QByteArray("moved.bin"));
        QVERIFY(!QFile::exists(QString::fromUtf8(source)));
        // 1 June 2020 at noon, a whole second, so file systems with coarse time stamps can still
        // return it exactly.
        CTime stamp(1, 6, 2020, 12, 0, 0, 0);
        QCOMPARE(name.SetModTime(stamp), 0);
        CTime read;
        QCOMPARE(name.ModTime(&read), 0);
        QCOMPARE(read, stamp);
        QVERIFY(name.FreeBytes() > 0);
        QVERIFY(name.TotalBytes() >= name.FreeBytes());
        QCOMPARE(name.Delete(), 0);
        QCOMPARE(name.Delete(), ErrFile);
        QCOMPARE(CFileName(path(QStringLiteral("nothing")).constData()).Copy("x"), ErrFile);
    }
};

// The moc include has to follow because the Q_OBJECT class is declared in a source file, not in a
// header.
HALVOREN_TEST_MAIN(TestSignalFileBase)
#include "tst_signalfilebase.moc"
