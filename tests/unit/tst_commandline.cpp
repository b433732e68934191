/*
 * Table-driven test of ParseCommandLine and CommandLineHelp. lines_data lists argument vectors
 * with the expected outcome (Run, Help, Version or Error), the commands in their order and a
 * fragment of the error text. lines puts a program path in front of each vector, parses it and
 * checks all three, plus the error's fixed prefix and suffix. initTestCase loads the English
 * string table first because every expected text is English. germanTexts switches to German and
 * then back.
 */
#include "model/cards/commandline.h"
#include "model/text/stringtable.h"

#include <QtTest>

using Kind = StripCommand::Kind;
using Outcome = ParsedCommandLine::Outcome;

// QTest::addColumn and QFETCH can only store types known to the meta-type system, so Outcome and
// StripCommand must be declared here.
Q_DECLARE_METATYPE(ParsedCommandLine::Outcome)
Q_DECLARE_METATYPE(StripCommand)

namespace {
// Builds a command that carries a card. The rows below show how ranks count from zero at the two:
// 2D is rank 0, 10H and TD are 8, QS is 10 and AC is 12.
StripCommand Card(Kind kind, CardGroup group, int rank)
{
    return {kind, CardId{group, rank}};
}
// For commands that take no card. The CardId is default-built, so a parsed command of this kind
// must leave its card default to compare equal.
StripCommand Bare(Kind kind)
{
    return {kind, {}};
}
} // namespace

// The command line as a user types it: good lines give their commands in order,
// bad ones an error naming what is wrong, and never a command.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Every expected message and help line below is English. If the table fails to load, the whole
    // test case fails at this point.
    void initTestCase()
    {
        QVERIFY(LoadStringTableFor(QLocale(QLocale::English, QLocale::UnitedStates)));
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QList<StripCommand>>("commands");
        QTest::addColumn<QString>("error"); // a part of the message

        // Help, Version and Error rows all expect this empty list. An Error row never returns the
        // good commands that came before the bad one.
        const QList<StripCommand> none;
        QTest::newRow("nothing") << QStringList{} << Outcome::Run << none << QString();
        QTest::newRow("help") << QStringList{"--help"} << Outcome::Help << none << QString();
        QTest::newRow("short help") << QStringList{"-h"} << Outcome::Help << none << QString();
        // --help is found even after an invalid code: the outcome is Help and the error stays
        // empty.
        QTest::newRow("help wins over a bad code")
            << QStringList{"--play", "XX", "--help"} << Outcome::Help << none << QString();
        // Qt's own --help-all also counts as help.
        QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << Outcome::Help << none << QString();
        QTest::newRow("version") << QStringList{"--version"} << Outcome::Version << none << QString();
        QTest::newRow("new hand") << QStringList{"--new-hand"} << Outcome::Run
                                  << QList<StripCommand>{Bare(Kind::NewHand)} << QString();
        QTest::newRow("undo") << QStringList{"--undo"} << Outcome::Run << QList<StripCommand>{Bare(Kind::Undo)}
                              << QString();
        QTest::newRow("redo") << QStringList{"--redo"} << Outcome::Run << QList<StripCommand>{Bare(Kind::Redo)}
                              << QString();
        QTest::newRow("toggle") << QStringList{"--toggle"} << Outcome::Run
                                << QList<StripCommand>{Bare(Kind::Toggle)} << QString();
        QTest::newRow("play queen of spades")
            << QStringList{"--play", "QS"} << Outcome::Run
            << QList<StripCommand>{Card(Kind::Play, CardGroup::Spades, 10)} << QString();
        // The =value form and lower case give the same command as the row above.
        QTest::newRow("play, lower case, with =")
            << QStringList{"--play=qs"} << Outcome::Run
            << QList<StripCommand>{Card(Kind::Play, CardGroup::Spades, 10)} << QString();
        QTest::newRow("mark ten of hearts")
            << QStringList{"--mark", "10h"} << Outcome::Run
            << QList<StripCommand>{Card(Kind::Mark, CardGroup::Hearts, 8)} << QString();
        // T is accepted for ten and gives the same rank, 8, as "10".
        QTest::newRow("mark T as ten") << QStringList{"--mark", "TD"} << Outcome::Run
                                       << QList<StripCommand>{Card(Kind::Mark, CardGroup::Diamonds, 8)} << QString();
        QTest::newRow("play the small joker")
            << QStringList{"--play", "sj"} << Outcome::Run
            << QList<StripCommand>{Card(Kind::Play, CardGroup::Jokers, 1)} << QString();
        // Commands come back in argument order, with cards and bare commands mixed.
        QTest::newRow("in the order given")
            << QStringList{"--play", "QS", "--undo", "--mark", "AC", "--play", "2D", "--toggle"} << Outcome::Run
            << QList<StripCommand>{Card(Kind::Play, CardGroup::Spades, 10), Bare(Kind::Undo),
                                   Card(Kind::Mark, CardGroup::Clubs, 12), Card(Kind::Play, CardGroup::Diamonds, 0),
                                   Bare(Kind::Toggle)}
            << QString();
        // Qt's options are skipped: -platform together with its value, -style=fusion and -reverse.
        // Only --undo becomes a command.
        QTest::newRow("Qt's own options pass")
            << QStringList{"-platform", "xcb", "-style=fusion", "-reverse", "--undo"} << Outcome::Run
            << QList<StripCommand>{Bare(Kind::Undo)} << QString();

        QTest::newRow("no such card") << QStringList{"--play", "XX"} << Outcome::Error << none
                                      << QStringLiteral("'XX' is no card code");
        QTest::newRow("eleven of spades") << QStringList{"--mark", "11S"} << Outcome::Error << none
                                          << QStringLiteral("'11S' is no card code");
        QTest::newRow("a rank without a suit") << QStringList{"--play", "Q"} << Outcome::Error << none
                                               << QStringLiteral("'Q' is no card code");
        // An empty value after = is still reported as a code, shown in empty quotes.
        QTest::newRow("an empty code") << QStringList{"--play="} << Outcome::Error << none
                                       << QStringLiteral("'' is no card code");
        // A single bad code makes the whole line an error, and the earlier good commands are
        // dropped.
        QTest::newRow("a bad code after good commands")
            << QStringList{"--play", "QS", "--undo", "--play", "ZZ"} << Outcome::Error << none
            << QStringLiteral("'ZZ' is no card code");
        QTest::newRow("no code at all") << QStringList{"--play"} << Outcome::Error << none
                                        << QStringLiteral("Missing value after '--play'");
        QTest::newRow("unknown option") << QStringList{"--shuffle"} << Outcome::Error << none
                                        << QStringLiteral("Unknown option 'shuffle'");
        // The single-dash "-undo" is not the word reported. The message names only 'frobnicate',
        // without its dash.
        QTest::newRow("unknown single-dash word") << QStringList{"-undo", "-frobnicate"} << Outcome::Error << none
                                                  << QStringLiteral("Unknown option 'frobnicate'");
        // A bare word that is not an option's value is rejected.
        QTest::newRow("an argument of its own") << QStringList{"QS"} << Outcome::Error << none
                                                << QStringLiteral("unexpected argument 'QS'");
    }

    void lines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(QList<StripCommand>, commands);
        QFETCH(QString, error);
        // The first element is taken as the program. It is given as a full path, yet the prefix
        // checked below is only its file name.
        const ParsedCommandLine line = ParseCommandLine(QStringList{"/usr/bin/orvane-tallyboard"} + arguments);
        QCOMPARE(line.outcome, outcome);
        QCOMPARE(line.commands, commands);
        if (outcome == Outcome::Error) {
            // The column holds only part of the message, so the check is contains and not
            // equality. The full text is printed if it fails.
            QVERIFY2(line.error.contains(error), qPrintable(line.error));
            // Said as the program's, with where to look next.
            QVERIFY2(line.error.startsWith(QStringLiteral("orvane-tallyboard: ")), qPrintable(line.error));
            QVERIFY2(line.error.endsWith(QStringLiteral("Try 'orvane-tallyboard --help' for the options.")),
                     qPrintable(line.error));
        } else {
            // Outcomes other than Error carry no error text at all.
            QVERIFY(line.error.isEmpty());
        }
    }

    void helpNamesEveryCommandButNotQtsOptions()
    {
        const QString help = CommandLineHelp(QStringLiteral("orvane-tallyboard"));
        QVERIFY2(help.startsWith(QStringLiteral("Usage: ")), qPrintable(help));
        // The options that take a card are listed with their <CODE> placeholder.
        for (const char *option : {"--new-hand", "--undo", "--redo", "--play <CODE>", "--mark <CODE>", "--toggle",
                                   "--help", "--version"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(help.contains(QStringLiteral("Clears the card or brings it back")));
        // Qt's own options, such as -platform and -style, stay out of the help.
        QVERIFY(!help.contains(QStringLiteral("platform")));
        QVERIFY(!help.contains(QStringLiteral("style")));
    }

    // The table's own language: the German help and messages.
    void germanTexts()
    {
        QVERIFY(LoadStringTableFor(QLocale(QLocale::German, QLocale::Germany)));
        const ParsedCommandLine line = ParseCommandLine({"orvane-tallyboard", "--play", "XX"});
        // The German text uses German quotation marks instead of the English single quotes.
        QVERIFY2(line.error.contains(QStringLiteral("„XX“ ist kein Kartencode")), qPrintable(line.error));
        QVERIFY(CommandLineHelp(QStringLiteral("x")).contains(QStringLiteral("Blendet den Streifen aus")));
        // Puts the English table back after the German checks.
        QVERIFY(LoadStringTableFor(QLocale(QLocale::English, QLocale::UnitedStates)));
    }
};

// Runs without a GUI application object; parsing and help text need no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
