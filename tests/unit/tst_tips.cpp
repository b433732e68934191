/*
 * Checks the text helpers behind the tips and the TipList class. It covers splitting text into
 * lines at CR, LF and CR LF, breaking overlong lines for display, decoding bytes as UTF-8 or as a
 * western code page, and loading a tips file. It also covers picking a random first tip and
 * stepping through the rest. Each `_data` slot fills rows that the slot of the same name fetches.
 * Every file is written into one temporary folder that lives as long as the test object.
 */
#include "model/text/textfiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class TestTips : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the file's full path, or an empty string when the file cannot be opened for writing;
    // the QFile closes on return, so the bytes are on disk before the caller loads them.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

private slots:
    void linesEndAtEveryKindOfLineEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QStringList abc{"a", "b", "c"};
        // Every row yields the same three lines, so only the way lines end differs between them.
        QTest::newRow("CR LF") << "a\r\nb\r\nc\r\n" << abc;
        QTest::newRow("CR alone") << "a\rb\rc\r" << abc;
        QTest::newRow("LF alone") << "a\nb\nc\n" << abc;
        QTest::newRow("mixed") << "a\nb\r\nc\r" << abc;
        QTest::newRow("no final line end") << "a\r\nb\r\nc" << abc;
        // An empty line between two line ends is kept as a line of its own rather than skipped.
        QTest::newRow("empty line in the middle") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
        // CR followed by CR LF is two line ends, not three: "a\r\r\nb" gives "a", "", "b".
        QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("LF then CR is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
        // A lone line end gives one empty line, while empty text, in the next row, gives no lines
        // at all.
        QTest::newRow("only a line end") << "\r\n" << QStringList{""};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("blanks are kept") << " a \r\n\tb" << QStringList{" a ", "\tb"};
    }
    void linesEndAtEveryKindOfLineEnd()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitTipLines(text), lines);
    }

    void overlongLinesAreBrokenForShowing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
        // Line ends are kept exactly as written when no line is longer than the limit of 3.
        QTest::newRow("short lines stay") << "abc\r\nab\rabc\n"
                                          << "abc\r\nab\rabc\n";
        // "abcdefg" with a limit of 3 becomes the pieces "abc", "def" and "g", joined by inserted
        // LF characters, with no break after the last piece.
        QTest::newRow("long line in pieces") << "abcdefg"
                                             << "abc\ndef\ng";
        // The limit applies to each line separately: "abcd" alone is broken into "abc" and "d",
        // and its own CR LF ending stays after the "d".
        QTest::newRow("each line counts alone") << "ab\nabcd\r\nabc"
                                                << "ab\nabc\nd\r\nabc";
        // "ab" plus the emoji is four UTF-16 units but three characters, so the break falls after
        // the emoji: the limit counts characters and never splits a surrogate pair.
        QTest::newRow("never inside a character") << "ab" + smile + "cd"
                                                  << "ab" + smile + "\ncd";
        QTest::newRow("empty") << ""
                               << "";
    }
    void overlongLinesAreBrokenForShowing()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(BreakLongLines(text, 3), shown);
    }

    void bytesDecodeAsUtf8OrAsWesternText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Tip") << QStringLiteral("Tip");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
        // The byte order mark is dropped from the decoded text.
        QTest::newRow("utf-8 with byte order mark") << QByteArray("\xef\xbb\xbfTip") << QStringLiteral("Tip");
        QTest::newRow("western code page") << QByteArray("caf\xe9 \x93quoted\x94") << QStringLiteral("café “quoted”");
        // A UTF-8 sequence cut short is not valid UTF-8, so the whole input is decoded with the
        // western code page instead.
        QTest::newRow("utf-8 cut inside a character") << QByteArray("caf\xc3") << QStringLiteral("cafÃ");
    }
    void bytesDecodeAsUtf8OrAsWesternText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeText(bytes), text);
    }

    // Whatever the bytes, decoding must give non-empty text that has no more UTF-16 units than
    // there are bytes.
    void garbageBytesStillGiveText()
    {
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(QRandomGenerator::global()->bounded(256)));
        const QString text = DecodeText(bytes);
        QVERIFY(!text.isEmpty());
        QVERIFY(text.size() <= bytes.size());
    }

    void loadingReadsTheFileOrFails_data()
    {
        // An empty name makes the test load a path inside the folder that was never written.
        QTest::addColumn<QString>("name"); // empty: no such file
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three lines written on Windows")
            << "windows.txt" << QByteArray("one\r\ntwo\r\nthree\r\n") << true << QStringList{"one", "two", "three"};
        QTest::newRow("three lines written on Linux")
            << "linux.txt" << QByteArray("one\ntwo\nthree\n") << true << QStringList{"one", "two", "three"};
        QTest::newRow("empty file") << "empty.txt" << QByteArray() << true << QStringList{};
        QTest::newRow("missing file") << "" << QByteArray() << false << QStringList{};
    }
    void loadingReadsTheFileOrFails()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, found);
        QFETCH(QStringList, lines);
        const QString path =
            name.isEmpty() ? m_dir.filePath(QStringLiteral("nothing-here.txt")) : writeFile(name, bytes);
        TipList tips;
        // Lines are set before loading so the test can see that load replaces them, and that a
        // failed load leaves the list empty.
        tips.setLines({"left over"});
        if (!found)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("The data file " + path + " is missing or is not a file"));
        QCOMPARE(tips.load(path), found);
        QCOMPARE(tips.lines(), lines);
    }

    void noUsableFileMeansNotFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        // A folder exists but is not a file, so loading it fails in the same way as an empty path.
        QTest::newRow("a folder") << m_dir.path();
    }
    void noUsableFileMeansNotFound()
    {
        QFETCH(QString, path);
        TipList tips;
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The data file " + path + " is missing or is not a file"));
        QVERIFY(!tips.load(path));
        QVERIFY(tips.lines().isEmpty());
    }

    void aHugeFileIsReadOnlyInPart()
    {
        QByteArray bytes;
        const QByteArray line("A tip that is repeated until the file is far larger than any tips file.\r\n");
        // Three times the cap, so a reader that ignored MaxTipsFileBytes would load far more lines
        // than the bound below allows.
        while (bytes.size() < 3 * MaxTipsFileBytes)
            bytes.append(line);
        TipList tips;
        QVERIFY(tips.load(writeFile(QStringLiteral("huge.txt"), bytes)));
        QVERIFY(!tips.lines().isEmpty());
        // Each line holds line.size() - 2 characters once its CR LF is gone, so reading at most
        // the cap gives no more than the cap divided by that length, plus one, lines.
        QVERIFY(tips.lines().size() <= MaxTipsFileBytes / (line.size() - 2) + 1);
        // The last line must equal a whole line, so the cut falls at a line end and never inside a
        // line.
        QCOMPARE(tips.lines().last(), QString::fromLatin1(line.chopped(2))); // cut at a whole line
    }

    void randomNumbersCoverEveryLine_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("number");
        // Each draw r in [0, 1) maps to a 1-based line number: with 3 lines, 0.333 × 3 = 0.999
        // stays in the first third and gives 1, and just above a third gives 2.
        QTest::newRow("lowest draw") << 0.0 << 3 << 1;
        QTest::newRow("just below a third") << 0.333 << 3 << 1;
        QTest::newRow("a third") << 1.0 / 3 + 1e-9 << 3 << 2;
        QTest::newRow("highest draw") << std::nextafter(1.0, 0.0) << 3 << 3;
        // The largest draw below 1 with two billion lines must give exactly the last line, neither
        // overflowing nor going past count.
        QTest::newRow("highest draw, many lines") << std::nextafter(1.0, 0.0) << 2000000000 << 2000000000;
        // With no lines the number is still 1.
        QTest::newRow("no lines") << 0.7 << 0 << 1;
    }
    void randomNumbersCoverEveryLine()
    {
        QFETCH(double, r);
        QFETCH(int, count);
        QFETCH(int, number);
        QCOMPARE(RandomTipNumber(r, count), number);
    }

    void firstTipIsAnyLineAndNextTipsCycle()
    {
        // A fixed seed makes the 200 draws repeatable; that many draws over three lines makes it
        // all but certain that every line comes up first.
        QRandomGenerator generator(2024);
        QSet<int> firsts;
        for (int draw = 0; draw < 200; ++draw) {
            TipList tips;
            tips.setLines({"one", "two", "three"});
            tips.pickRandom(generator);
            QVERIFY(tips.hasCurrent());
            firsts.insert(tips.number());
            // A full cycle of "Next Tip" shows every line once and comes back.
            QStringList seen{tips.current()};
            for (int step = 0; step < 3; ++step) {
                tips.stepToNext();
                seen.append(tips.current());
            }
            // Three steps over three lines return to the starting tip, so the first and last
            // entries match and the rest are each line once.
            QCOMPARE(seen.last(), seen.first());
            seen.removeLast();
            seen.sort();
            QCOMPARE(seen, (QStringList{"one", "three", "two"}));
        }
        QCOMPARE(firsts, (QSet<int>{1, 2, 3}));
    }

    void nextAfterTheLastLineIsTheFirst()
    {
        TipList tips;
        tips.setLines({"one", "", "three"});
        QRandomGenerator generator(7);
        while (tips.number() != 3)
            tips.pickRandom(generator);
        tips.stepToNext();
        QCOMPARE(tips.number(), 1);
        QCOMPARE(tips.current(), QStringLiteral("one"));
        tips.stepToNext();
        QVERIFY(tips.hasCurrent()); // an empty line is a tip of its own
        QCOMPARE(tips.current(), QString());
    }

    void anEmptyListHasNothingToShow()
    {
        TipList tips;
        QRandomGenerator generator(1);
        tips.pickRandom(generator);
        // An empty list keeps number 1 and has no current tip, both before and after stepping.
        QCOMPARE(tips.number(), 1);
        QVERIFY(!tips.hasCurrent());
        tips.stepToNext();
        QCOMPARE(tips.number(), 1);
        QVERIFY(!tips.hasCurrent());
    }
};

// The tip helpers need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTips)
#include "tst_tips.moc"
