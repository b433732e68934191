/*
 * Tests the table that maps ids to every visible text: the built-in English entries, and which ids
 * resolve at all. It also covers the two number parsers used on control tags, and how LocaliseForm
 * swaps the texts of widgets, menus and actions for table entries. Tables are loaded from JSON
 * files, from resources or by locale, with English behind each missing text; the built-in German
 * table is checked too. Further tests cover card names under French or German faces and which
 * games show German faces. The loaded table and the face set are process-wide, so tests that
 * change them load the English table and the French faces again before they finish.
 */
#include "model/cards/cardmodel.h"
#include "model/games/playtexts.h"
#include "model/text/stringtable.h"
#include "ui/common/localise.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QtTest>

namespace {

// The whole table as the program's windows show it. 107 (the copyright line)
// and 184 (the web address) are ours to word and are checked apart; the help
// file is a web page here.
const QList<QPair<int, const char *>> Table{
    {102, "About Orvane Tallyboard"},
    {103, "System Information Is Unavailable At This Time"},
    {104, "Disclaimer: Please read the End User License Agreement for details."},
    {106, "Win NT 9x 2k Me XP"},
    {108, "Orvane Software"},
    {109, "Show Splash Screen at Startup"},
    {110, "&Close"},
    {112, "EnglTip.txt"},
    {113, "That the "},
    {114, " file was not found."},
    {115, "Tip of The Day"},
    {116, "&OK"},
    {117, "&Next Tip"},
    {118, "Show Tips at Startup"},
    {119, "Show Splash Screen at Startup"},
    {120, "Show Tips at Startup"},
    {121, "Hide When Minimized"},
    {122, "SysTray Icon"},
    {123, "Show in Task List"},
    {124, "Keep Main Window Centered"},
    {125, "Reset All Options"},
    {126, "Solid Background"},
    {127, "Gradient Background"},
    {128, "Picture Background"},
    {129, "Set Color"},
    {130, "Solid Background Color"},
    {131, "Start Color (Left)"},
    {132, "End Color (Right)"},
    {133, "Select Image"},
    {134, "Scale"},
    {135, "Enable Sounds"},
    {136, "Splash Screen"},
    {137, "Buttons"},
    {138, "Check Boxes"},
    {139, "Exit Program"},
    {140, "Select Card"},
    {141, "Set/Clear Suit"},
    {161, "Behavior"},
    {162, "Appearance"},
    {163, "Sound"},
    {164, "End User License Agreement"},
    {165, "EnglEULA.txt"},
    {166, "The EnglEULA.txt file has been deleted or moved."},
    {167, "File Missing"},
    {168, "Menu"},
    {169, "&File"},
    {170, "&Exit"},
    {171, "&View"},
    {172, "&Always On Top"},
    {173, "&Options"},
    {174, "Orvane on The &Web"},
    {175, "&Splash Screen"},
    {176, "&Help"},
    {177, "&Contents"},
    {178, "&About"},
    {179, "&EULA"},
    {180, "&Tips"},
    {183, "EnglHELP.html"},
    {185, "Always On Top"},
    {186, "Shrinking Window Close"},
    {199, "Layout"},
    {200, "Vertical"},
    {201, "Narrow Vertical"},
    {202, "Horizontal"},
    {203, "Narrow Horizontal"},
    {204, "Options"},
    {205, "&Reset"},
    {206, "&Clear"},
    {207, "&Mark"},
    {208, "&All"},
    {209, "&Spades"},
    {210, "&Hearts"},
    {211, "&Diamonds"},
    {212, "&Clubs"},
    {213, "Menu and Options"},
    {214, "Card Menu"},
    {215, "&Jokers"},
    {216, "151"},
    {217, "152"},
    {218, " Help"},
    {219, "The help file "},
    {220, " was not found."},
    {221, "Your settings could not be saved to %1. The changes of this session are lost."},
    {222, "Undo"},
    {223, "Redo"},
    {224, "&Cards Left"},
    {225, "%1: %2 left"},
    {226, ", cleared"},
    {227, ", marked"},
    {228, "Another deck puts every card back in play. Change the deck?"},
    {229, "Extras"},
    {230, "Deck"},
    {231, "&54 cards: the whole deck with both jokers"},
    {232, "5&2 cards: no jokers (Hearts, Spades, Bridge)"},
    {233, "&32 cards: seven to ace (Skat, Piquet, Belote)"},
    {234, "2&4 cards: nine to ace (Euchre, Pinochle)"},
    {235, "&Four-colour suits (clubs green, diamonds blue)"},
    {236, "&Reserve screen edge when docked"},
    {237, "Opacity"},
    {238, "Needs a desktop that draws windows translucent (a compositor)"},
    {239, "%1 of %2"},
    {240, "Two"},
    {241, "Three"},
    {242, "Four"},
    {243, "Five"},
    {244, "Six"},
    {245, "Seven"},
    {246, "Eight"},
    {247, "Nine"},
    {248, "Ten"},
    {249, "Jack"},
    {250, "Queen"},
    {251, "King"},
    {252, "Ace"},
    {253, "Spades"},
    {254, "Hearts"},
    {255, "Diamonds"},
    {256, "Clubs"},
    {257, "Big Joker"},
    {258, "Small Joker"},
    {259, "Undo %1"},
    {260, "Redo %1"},
    {261, "Reset %1"},
    {262, "Clear %1"},
    {263, "Mark %1"},
    {280, "Main Menu"},
    {281, "Works only with the SysTray Icon: without it, a minimized strip keeps a button in the task bar."},
    {300, "&Game"},
    {301, "&Free"},
    {302, "&Hearts"},
    {303, "&Spades"},
    {304, "&Bridge"},
    {305, "S&kat"},
    {306, "North"},
    {307, "East"},
    {308, "South"},
    {309, "West"},
    {310, "Forehand"},
    {311, "Middlehand"},
    {312, "Rearhand"},
    {313, "&My Seat"},
    {314, "&New Hand"},
    {315, "&First Lead"},
    {316, "&Trumps"},
    {317, "C&ontract…"},
    {318, "&Declarer"},
    {319, "S&kat Cards…"},
    {320, "&Save Hand…"},
    {321, "Cop&y Hand"},
    {322, "&Play Panel"},
    {323, "Grand"},
    {324, "Null"},
    {325, "No Trumps"},
    {326, "North-South"},
    {327, "East-West"},
    {328, "To play: %1"},
    {329, "%1: %2 tricks"},
    {330, "%1: 1 trick"},
    {332, "%1: void in %2"},
    {333, "Trumps out: %1"},
    {334, "Points out: %1"},
    {335, "High-card points out: %1"},
    {336, "Trick: %1"},
    {337, "Last trick: %1, won by %2"},
    {338, "Contract: %1 by %2, %3 more tricks needed"},
    {339, "%1, declarer %2"},
    {360, "Possible revoke: %1 in %2"},
    {361, "Hand over"},
    {362, "Result: %1 tricks for %2, contract %3"},
    {363, "%1 shot the moon"},
    {364, "Declarer: %1 points, %2"},
    {365, "%1 has already been played."},
    {366, "You hold %1: it is not %2's card."},
    {367, "%1 lies in the skat."},
    {368, "The hand is over: start a new hand."},
    {369, "Level, strain and declarer, for example 4S N, 3NT S, 2HX E or 7NTXX W:"},
    {370, "\"%1\" is no contract. Type the level (1 to 7), the strain (C, D, H, S or NT), X or XX when doubled, then the declarer (N, E, S or W), for example 4S N."},
    {371, "The two cards of the skat, for example 7C JD:"},
    {372, "\"%1\" are not two skat cards. Type two different cards of the 32-card deck that have not been played, for example 7C JD."},
    {373, "A new game puts every card back in play. Change the game?"},
    {374, "2 3 4 5 6 7 8 9 10 J Q K A"},
    {375, "Spades (always)"},
    {376, "made"},
    {377, "down"},
    {378, "won"},
    {379, "lost"},
    {380, "The hand of the last session is back."},
    {381, "Keep the &hand after a normal close (it always survives a crash)"},
    {382, "%1 points"},
    {383, "1 point"},
    {384, "Contract: %1 by %2, 1 more trick needed"},
    {342, "Save Hand"},
    {343, "The hand could not be saved to %1.\n%2"},
    {351, "Trick %1: %2 – won by %3"},
    {352, "Trick %1: %2"},
    {353, "Tricks: %1"},
    {354, "Points: %1"},
    {356, "Game: %1"},
    {357, "Declarer: %1, skat: %2"},
    {401, "&Global keys (Ctrl+Alt+N new hand, Z undo, T hide or show, K type a card)"},
    {402, "&Keep the focus in the game (clicks do not activate the strip)"},
    {403, "Needs an X11 session; elsewhere bind the command line to the desktop's own shortcuts"},
    {404, "Tracks the cards of a trick-taking game. A command goes to the strip already running; without one, the strip is shown."},
    {405, "Starts a new hand: every card back in play."},
    {406, "Takes back the last change of cards."},
    {407, "Does the change taken back again."},
    {408, "Clears the card or brings it back, as its typed code does (QS, 10H, BJ)."},
    {409, "Marks the card or brings it back, as its code typed with Shift does."},
    {410, "Hides the strip or shows it again."},
    {411, "CODE"},
    {412, "%1: '%2' is no card code: a rank (A, 2 to 10, J, Q, K) then a suit (S, H, D, C), or BJ, SJ for the jokers."},
    {413, "%1: unexpected argument '%2'."},
    {414, "Try '%1 --help' for the options."},
    {415, "%1: the running strip does not answer; nothing was changed."},
    {420, "&Watch Table…"},
    {421, "Sto&p Watching"},
    {422, "Forget &Learned Cards"},
    {423, "Watching: %1 of %2 known"},
    {424, "Watching the table of %1: %2 of %3 cards known"},
    {439, "Enter %1's card of trick %2."},
    {445, "Watching: %1 of %2 known, %3 to enter"},
    {440, "%1 seen for %2, who showed out of %3: not entered."},
    {441, "%1 seen for %2, but %3 surely holds it: not entered."},
    {442, "%1 seen for %2, who cannot hold it: not entered."},
    {443, "%1 seen at %2's place while %3 is to play: the record is out of step, nothing entered."},
    {444, "This face looks like the %1 learned before: not learned as the %2."},
    {446, "Watching the table of %1: %2 of %3 cards known, %4 seen to enter"},
    {447, "A card's corner reads %1, its learned face %2: not entered."},
    {448, "The card's corner reads %1: not learned as the %2."},
    {426, "Click the game's window, or choose it with Tab and press Return. Escape cancels."},
    {427, "Drag a rectangle over the middle of the table, where the cards of a trick land; Return takes the middle of the window. Escape cancels."},
    {428, "The watched window closed: watching stopped. Nothing entered is lost."},
    {429, "The table changed size: its cards are read anew once it is still."},
    {430, "The watched window is hidden: watching paused."},
    {431, "Watch the table of %1 again?"},
    {432, "Watching the table needs an X11 session (XWayland windows can be watched); on Wayland the desktop's screen-sharing portal is the later path."},
    {433, "Watching the table needs the X server's Composite, Damage and XFixes extensions."},
    {434, "The vision module cannot be loaded: the table cannot be watched."},
    {435, "Forget the cards learned for %1?"},
    {436, "The window of %1 cannot be read."},
    {438, "Watch Table"},
    {470, "%1 surely holds %2"},
    {471, "the %1 of %2"},
    {472, "%1 and %2"},
    {473, "%1: all known"},
    {474, "No deal fits the cards entered (a mis-entry or a revoke): holders from the voids alone"},
    {475, ", with %1"},
    {476, "&Holders"},
    {477, "&Dummy's Cards…"},
    {478, "Dummy's thirteen cards, or those it still holds, for example AS KS 7S AH 4H AD 9D 5D AC QC 9C 4C 2C:"},
    {479, "\"%1\" are not dummy's cards. Type its thirteen cards, or those it still holds, all different, none played by another seat or marked as yours, for example AS KS 7S AH 4H AD 9D 5D AC QC 9C 4C 2C."},    {600, "&Euchre"},
    {601, "Sch&afkopf"},
    {602, "&Doppelkopf"},
    {603, "Trumps"},
    {604, "Sauspiel"},
    {605, "Wenz"},
    {606, "Solo"},
    {607, "Normal game"},
    {608, "Queen solo"},
    {609, "Jack solo"},
    {610, "Suit solo"},
    {611, "Fleshless"},
    {612, "%1: %2"},
    {613, "Re"},
    {614, "Kontra"},
    {615, "Declarer's side"},
    {616, "Defenders"},
    {617, "Declarer: %1"},
    {618, ", alone"},
    {619, "Going &Alone"},
    {620, ", one left"},
    {621, ", two left"},
    {622, ", one marked"},
    {623, "Acorns"},
    {624, "Leaves"},
    {625, "Hearts"},
    {626, "Bells"},
    {627, "A&corns"},
    {628, "&Leaves"},
    {629, "&Hearts"},
    {630, "&Bells"},
    {631, "Unter"},
    {632, "Ober"},
    {633, "Ace"},
    {634, "%1 of %2"},
    {635, "2 3 4 5 6 7 8 9 10 U O K A"},
    {636, "German-suited cards for &Skat (Schafkopf always shows them)"},
};

} // namespace

// Qt Test runs these slots in the order written, in one process, so a slot that left another table
// or face set loaded would change what the next one reads.
class TestStrings : public QObject {
    Q_OBJECT

private slots:
    void tableTextsStandAsWritten()
    {
        // Each row must come back exactly; fromUtf8 is needed because some texts hold characters
        // beyond ASCII, such as the ellipsis and the en dash.
        for (const auto &[id, text] : Table)
            QCOMPARE(ResString(id), QString::fromUtf8(text));
        // Every other id fails, but for the two that are ours to word.
        for (int id = 0; id < 2000; ++id) {
            // A linear scan is used because the table is not in id order: 342 comes after 384, and
            // 426 after 448.
            const bool listed =
                std::any_of(Table.begin(), Table.end(), [id](const auto &row) { return row.first == id; });
            // The check works both ways: a listed id must resolve, and an id below 2000 that is
            // neither listed nor one of the two worded apart must not, so a stray or a dropped
            // entry fails here.
            QCOMPARE(LookupString(id).has_value(), listed || id == 107 || id == 184);
        }
        // Only the first word of id 107 is fixed; the rest may be worded freely.
        QVERIFY(ResString(107).startsWith(QStringLiteral("Copyright")));
        // Id 184 must parse as a URL whose scheme is https; host and path are left open.
        QCOMPARE(QUrl(ResString(184)).scheme(), QStringLiteral("https"));
        // The three files named by ids 112, 165 and 183 must exist under the data directory of the
        // source tree, whose path comes from the environment; an unset variable gives an empty
        // prefix.
        const QString data = qEnvironmentVariable("ORVANE_SOURCE_DIR") + QStringLiteral("/data/");
        // On failure QVERIFY2 prints the relative path of the file that is missing.
        for (const QString &file : {QStringLiteral("tips/") + ResString(112), QStringLiteral("EULA/") + ResString(165),
                                    QStringLiteral("help/") + ResString(183)})
            QVERIFY2(QFileInfo(data + file).isFile(), qPrintable(file));

        QCOMPARE(ResString(109), QStringLiteral("Show Splash Screen at Startup"));
        // Ids 113 and 114 carry the blanks that join them around a file name, so they are compared
        // with those blanks.
        QCOMPARE(ResString(113), QStringLiteral("That the "));
        QCOMPARE(ResString(114), QStringLiteral(" file was not found."));
        QCOMPARE(ResString(166), QStringLiteral("The EnglEULA.txt file has been deleted or moved."));
        // Ids 216 and 217 hold digits as text; the German table gives 153 and 154 for them instead
        // (see germanTableIsBuiltIn).
        QCOMPARE(ResString(216), QStringLiteral("151"));
        QCOMPARE(ResString(217), QStringLiteral("152"));
        // These are spot checks of ids with no entry: 105 lies in a gap of the table, and 1043 is
        // far past its highest id.
        QVERIFY(!LookupString(105).has_value());
        QVERIFY(!LookupString(1043).has_value());
        // Each of these ids, including 107 and 184, must give non-empty text; a failure prints the
        // id.
        for (int id : {102, 103, 104, 106, 107, 108, 110, 112, 161, 164, 168, 180, 183, 184, 186, 199, 204, 215})
            QVERIFY2(!ResString(id).isEmpty(), qPrintable(QString::number(id)));
    }

    // WholeNumber takes the whole string as a decimal integer or gives no value, and value_or(-1)
    // turns no value into -1. For example, "205x" fails on its trailing letter, "-" has no digits,
    // and "AD 1" starts with letters.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: fails
        QTest::newRow("id") << "102" << 102;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("name") << "Form1" << -1;
        QTest::newRow("dash") << "-" << -1;
        QTest::newRow("card tag") << "AD 1" << -1;
        QTest::newRow("digits then letter") << "205x" << -1;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(WholeNumber(text).value_or(-1), value);
    }

    // LeadingNumber reads the number at the start, skips blanks anywhere in it, and gives 0 when
    // there is none. Traced: "2D 1" drops the blank to "2D1", reads D as an exponent letter like
    // E, and gives 2 × 10^1 = 20. In "205E" no digits follow the letter, so the number stops at
    // 205, and "AD 1" starts with a letter and gives 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("card tag") << "AD 1" << 0.0;
        QTest::newRow("card tag with exponent") << "2D 1" << 20.0;
        QTest::newRow("E exponent") << "1E2" << 100.0;
        QTest::newRow("letter not exponent") << "205x" << 205.0;
        QTest::newRow("exponent letter without digits") << "205E" << 205.0;
        QTest::newRow("blanks ignored") << " 2 0 5 " << 205.0;
        QTest::newRow("fraction") << "12.5abc" << 12.5;
        QTest::newRow("negative") << "-3" << -3.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE on doubles compares fuzzily, so values such as 12.5 need not match bit for bit.
        QCOMPARE(LeadingNumber(text), value);
    }

    // Builds a form whose controls carry ids in a "tag" property, in a tool tip, or, for menus and
    // actions, in their text. It runs LocaliseForm once and checks which texts were swapped for
    // table entries and which stayed.
    void localiseFormFollowsEachKindOfControl()
    {
        QWidget form;
        // The form's own tag, 164, replaces its window title.
        form.setProperty("tag", "164");
        form.setWindowTitle(QStringLiteral("design"));
        auto *button = new QPushButton(QStringLiteral("Command1"), &form);
        button->setProperty("tag", "110");
        auto *letterButton = new QPushButton(QStringLiteral("b"), &form);
        // The same tag "205x" gives different results on a button and on a label. The button's
        // text becomes entry 205, so buttons read the leading number, while the label keeps
        // "Label1", so labels need a whole number.
        letterButton->setProperty("tag", "205x");
        // A tool tip holding an id is swapped on its own, apart from the tag.
        letterButton->setToolTip(QStringLiteral("214"));
        auto *label = new QLabel(QStringLiteral("Label1"), &form);
        label->setProperty("tag", "205x");
        auto *okLabel = new QLabel(QStringLiteral("Label2"), &form);
        okLabel->setProperty("tag", "118");
        auto *unknown = new QCheckBox(QStringLiteral("Check1"), &form);
        // Id 1088 has no entry, so the check box keeps its design text rather than turning empty.
        unknown->setProperty("tag", "1088");
        auto *text = new QTextEdit(&form);
        // A text edit's tag fills its plain text.
        text->setProperty("tag", "167");
        // Menus and actions carry no tag: their text itself is the id, here 169 and 170.
        auto *menu = new QMenu(QStringLiteral("169"), &form);
        QAction *exit = menu->addAction(QStringLiteral("170"));
        QAction *separator = menu->addSeparator();
        // Text that is not a number is left as it is, and the separator stays a separator.
        QAction *unknownItem = menu->addAction(QStringLiteral("Card Options"));

        LocaliseForm(&form);

        QCOMPARE(form.windowTitle(), QStringLiteral("End User License Agreement"));
        QCOMPARE(button->text(), QStringLiteral("&Close"));
        QCOMPARE(letterButton->text(), QStringLiteral("&Reset"));
        QCOMPARE(letterButton->toolTip(), QStringLiteral("Card Menu"));
        QCOMPARE(label->text(), QStringLiteral("Label1"));
        QCOMPARE(okLabel->text(), QStringLiteral("Show Tips at Startup"));
        QCOMPARE(unknown->text(), QStringLiteral("Check1"));
        QCOMPARE(text->toPlainText(), QStringLiteral("File Missing"));
        QCOMPARE(menu->title(), QStringLiteral("&File"));
        QCOMPARE(exit->text(), QStringLiteral("&Exit"));
        QVERIFY(separator->isSeparator());
        QCOMPARE(unknownItem->text(), QStringLiteral("Card Options"));
    }

    // Loading a table from a file takes the place of the current one, while a failed load keeps
    // the current one. So 170 still reads &Exit after the missing file, then reads the German word
    // after the temporary file.
    void aTranslationReplacesTheTable()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(R"({"170": "&Beenden", "216": "151", "217": "152"})");
        file.close();
        // The test fails unless this warning appears; matching only its start leaves the text
        // after it free.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The string table /nonexistent.json cannot be read"));
        QVERIFY(!LoadStringTable(QStringLiteral("/nonexistent.json")));
        QCOMPARE(ResString(170), QStringLiteral("&Exit"));
        QVERIFY(LoadStringTable(file.fileName()));
        QCOMPARE(ResString(170), QStringLiteral("&Beenden"));
        // The built-in English table is a Qt resource; loading it restores the state the later
        // slots expect.
        QVERIFY(LoadStringTable(QStringLiteral(":/strings/en_US.json")));
        QCOMPARE(ResString(170), QStringLiteral("&Exit"));
    }

    // The system's language over English, text by text; a country of the same
    // language shares its table; a language without one reads English.
    void languagesFallBackToEnglishTextByText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        // de_DE has a file of its own holding only id 1, so 1 reads Eins and 2 falls back to the
        // English Two.
        QTest::newRow("German") << "de_DE"
                                << "Eins"
                                << "Two";
        // de_AT has no file and reads the de_DE one.
        QTest::newRow("Austrian German") << "de_AT"
                                         << "Eins"
                                         << "Two";
        // fr_FR has no file, so both texts are English.
        QTest::newRow("French") << "fr_FR"
                                << "One"
                                << "Two";
        QTest::newRow("English") << "en_GB"
                                 << "One"
                                 << "Two";
    }
    void languagesFallBackToEnglishTextByText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, one);
        QFETCH(QString, two);
        QTemporaryDir dir;
        // Tables are named after their locale, as en_US.json and de_DE.json, inside the temporary
        // directory.
        const auto write = [&dir](const char *name, const QByteArray &json) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(json);
        };
        write("en_US.json", R"({"1": "One", "2": "Two"})");
        write("de_DE.json", R"({"1": "Eins"})");
        // The second argument points the lookup at the temporary directory instead of the built-in
        // tables.
        QVERIFY(LoadStringTableFor(QLocale(locale), dir.path()));
        QCOMPARE(ResString(1), one);
        QCOMPARE(ResString(2), two);
        // Without a directory, the built-in English table is loaded again for the slots that
        // follow.
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
    }

    void germanTableIsBuiltIn()
    {
        // No directory is given, so the German texts come from the built-in tables.
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(ResString(169), QStringLiteral("&Datei"));
        // Picture numbers, not texts: the German menu pictures carry German words.
        QCOMPARE(ResString(216), QStringLiteral("153"));
        QCOMPARE(ResString(217), QStringLiteral("154"));
        // The cards' names, which screen readers and the undo entries say, follow the language.
        QCOMPARE(CardDisplayName({CardGroup::Spades, 10}), QStringLiteral("Pik Dame"));
        QCOMPARE(CardDisplayName({CardGroup::Jokers, 0}), QStringLiteral("Großer Joker"));
        // Switching back to English also turns the card names back.
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
        QCOMPARE(ResString(169), QStringLiteral("&File"));
        QCOMPARE(CardDisplayName({CardGroup::Spades, 10}), QStringLiteral("Queen of Spades"));
    }

    // With German-suited faces shown every name of a card is theirs, in both
    // languages: the suits, the Ober, Unter and Daus, the ranks' letters, a
    // seat's cards said and shown, and Skat's suit games.
    void germanFacesNameTheCards_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("names"); // QC, JS, AD, TH, 7D, BJ
        QTest::addColumn<QString>("shown");     // QC JC KC TH as the panel shows them
        QTest::addColumn<QString>("said");      // the same, said of West
        QTest::addColumn<QString>("skatGame");  // Skat's clubs game
        QTest::newRow("English, French") << "en_US" << false
                                         << QStringList{"Queen of Clubs", "Jack of Spades", "Ace of Diamonds",
                                                        "Ten of Hearts", "Seven of Diamonds", "Big Joker"}
                                         << "♥10 ♣K Q J" << "West surely holds the Ten of Hearts, the King, Queen and Jack of Clubs"
                                         << "Clubs";
        // Under German faces in English, Clubs read Acorns, Spades Leaves, Diamonds Bells, the
        // Queen Ober and the Jack Unter. Hearts and the rank words stay English.
        QTest::newRow("English, German") << "en_US" << true
                                         << QStringList{"Ober of Acorns", "Unter of Leaves", "Ace of Bells",
                                                        "Ten of Hearts", "Seven of Bells", "Big Joker"}
                                         << "♥10 ♣K O U" << "West surely holds the Ten of Hearts, the King, Ober and Unter of Acorns"
                                         << "Acorns";
        // German words with French faces put the suit before the rank and show the Queen and Jack
        // as D and B.
        QTest::newRow("German, French") << "de_DE" << false
                                        << QStringList{"Kreuz Dame", "Pik Bube", "Karo Ass", "Herz Zehn", "Karo Sieben",
                                                       "Großer Joker"}
                                        << "♥10 ♣K D B" << "West hat sicher Herz Zehn, Kreuz König, Dame und Bube"
                                        << "Kreuz";
        // German faces in German join suit and rank with a hyphen, name Hearts Rot and Diamonds
        // Schellen, and call the Ace Daus.
        QTest::newRow("German, German") << "de_DE" << true
                                        << QStringList{"Eichel-Ober", "Grün-Unter", "Schellen-Daus", "Rot-Zehn",
                                                       "Schellen-Sieben", "Großer Joker"}
                                        << "♥10 ♣K O U" << "West hat sicher Rot Zehn, Eichel König, Ober und Unter"
                                        << "Eichel";
    }
    void germanFacesNameTheCards()
    {
        QFETCH(QString, locale);
        QFETCH(bool, german);
        QFETCH(QStringList, names);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        QFETCH(QString, skatGame);
        QVERIFY(LoadStringTableFor(QLocale(locale)));
        ShowFaces(german ? FaceSet::German : FaceSet::French);
        const QList<CardId> cards{{CardGroup::Clubs, 10}, {CardGroup::Spades, 9}, {CardGroup::Diamonds, 12},
                                  {CardGroup::Hearts, 8}, {CardGroup::Diamonds, 5}, {CardGroup::Jokers, 0}};
        QStringList named;
        for (CardId card : cards)
            named << CardDisplayName(card);
        // The cards are given as Queen, Jack and King of Clubs, then the Ten of Hearts. They are
        // expected with Hearts first and the Clubs from King down, so CardsShort orders the cards
        // itself and writes each suit's sign once.
        const QList<CardId> held{{CardGroup::Clubs, 10}, {CardGroup::Clubs, 9}, {CardGroup::Clubs, 11},
                                 {CardGroup::Hearts, 8}};
        const QString shownNow = CardsShort(held);
        // Schafkopf is passed even in the French-face rows, which still say Queen and Jack, so the
        // words follow the face set chosen by ShowFaces, not the game.
        const QString saidNow = HolderWords(Game::Schafkopf, West, held);
        const QString skatNow = SkatGameName(SkatGame::Clubs);
        // The results are taken first and the state restored before any comparison. A failing
        // QCOMPARE returns at once and would otherwise leave German faces or the German table for
        // the slots that follow.
        ShowFaces(FaceSet::French);
        QVERIFY(LoadStringTableFor(QLocale(QStringLiteral("en_US"))));
        QCOMPARE(named, names);
        QCOMPARE(shownNow, shown);
        QCOMPARE(saidNow, said);
        QCOMPARE(skatNow, skatGame);
    }

    // Schafkopf always shows the German faces, Skat when the user chooses them, no other game.
    void gamesChooseTheirFaces_data()
    {
        // There is one row per game in AllGames and per choice. German faces are expected for
        // Schafkopf whatever the choice, and for Skat only when chosen.
        QTest::addColumn<int>("game");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("german");
        // The game goes in as an int and is cast back in the test; its row name comes from
        // GameWords indexed by the same number.
        for (Game game : AllGames)
            for (bool chosen : {false, true})
                QTest::addRow("%s, chosen %d", qPrintable(GameWords()[static_cast<int>(game)]), chosen)
                    << static_cast<int>(game) << chosen
                    << (game == Game::Schafkopf || (game == Game::Skat && chosen));
    }
    void gamesChooseTheirFaces()
    {
        QFETCH(int, game);
        QFETCH(bool, chosen);
        QFETCH(bool, german);
        QCOMPARE(FacesFor(static_cast<Game>(game), chosen) == FaceSet::German, german);
    }
};

// QTEST_MAIN sets up a widget application when Qt Widgets is linked, which the form test needs.
QTEST_MAIN(TestStrings)
#include "tst_strings.moc"
