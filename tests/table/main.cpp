// The test table: a card table of our own that plays published hands with
// third-party card faces, for the table watcher's tests. It says on standard
// output what happened, one line per event, and takes "next" and "quit" on
// standard input.
#include "cardfaces.h"
#include "tableplan.h"
#include "tablewidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString &line)
{
    // The flush after every line lets a test reading the pipe see each event at once rather than
    // when the buffer fills.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

[[noreturn]] void Fail(const QString &message, int code = 2)
{
    // Exit code 2 is the default for bad options; a failed screenshot write uses 1.
    std::fputs(qPrintable(QStringLiteral("orvane-test-table: %1\n").arg(message)), stderr);
    std::exit(code);
}

int Number(const QCommandLineParser &parser, const QString &name, int low, int high)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // Both bounds are inclusive: with 0 to 60000, "60000" passes and "60001" or "fast" ends the
    // program.
    if (!ok || value < low || value > high)
        Fail(QStringLiteral("--%1: %2 is no whole number from %3 to %4").arg(name, parser.value(name)).arg(low).arg(high));
    return value;
}

QString Rect(const QRect &r)
{
    // The four numbers of the 'ready' and 'area' lines, in widget coordinates.
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window's class (WM_CLASS) is the application's name.
    QApplication::setApplicationName(QStringLiteral("orvane-test-table"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays a hand on a card table of its own.\n"
        "Standard output: 'ready X Y W H' (the trick area in the window), 'area X Y W H' (moved by a resize),\n"
        "'rest CODE SEAT', 'gathered N', 'done'. Standard input: 'next', 'again' (the hand once more, when done), 'quit'."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("deck"), QStringLiteral("An SVG deck of GNOME's or KDE's card packages."), QStringLiteral("PATH")},
        {QStringLiteral("card-width"), QStringLiteral("Card width in pixels (default 80)."), QStringLiteral("PX"), QStringLiteral("80")},
        {QStringLiteral("game"), QStringLiteral("hearts, spades, bridge or skat."), QStringLiteral("GAME")},
        {QStringLiteral("plays"), QStringLiteral("Card codes in playing order: \"QS 2H 10D\"."), QStringLiteral("CODES")},
        {QStringLiteral("leader"), QStringLiteral("The first trick's leader: N E S W, in Skat F M R."), QStringLiteral("SEAT")},
        {QStringLiteral("trumps"), QStringLiteral("Bridge: S H D C NT; Skat: G C S H D NULL."), QStringLiteral("SUIT")},
        {QStringLiteral("contract"), QStringLiteral("Bridge: a contract such as \"4S N\"."), QStringLiteral("CONTRACT")},
        {QStringLiteral("record"), QStringLiteral("A PBN record, or an ISS game summary (.sgf) for Skat."), QStringLiteral("FILE")},
        {QStringLiteral("slide-ms"), QStringLiteral("How long a card slides (default 250)."), QStringLiteral("MS"), QStringLiteral("250")},
        {QStringLiteral("gather-ms"), QStringLiteral("The pause before a trick is gathered (default 800)."), QStringLiteral("MS"), QStringLiteral("800")},
        {QStringLiteral("auto-ms"), QStringLiteral("Play each card this long after the last came to rest, without 'next'."), QStringLiteral("MS")},
        {QStringLiteral("size"), QStringLiteral("The window's size (default 900x640)."), QStringLiteral("WxH"), QStringLiteral("900x640")},
        {QStringLiteral("shots"), QStringLiteral("Write the trick area as DIR/NNN.png after each rest and gathering."), QStringLiteral("DIR")},
        {QStringLiteral("exit-at-end"), QStringLiteral("End with 0 once the hand is done.")},
        {QStringLiteral("still-clock"), QStringLiteral("The clock shows the time it was started and never ticks (a still window).")},
    });
    // process deals with --help and with unknown options itself and ends the program on them.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        Fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(QStringLiteral("deck")))
        Fail(QStringLiteral("--deck PATH is needed"));

    // The six values go in PlanOptions' field order: game, plays, leader, trumps, contract,
    // record; an option not given yields an empty string.
    const PlanResult plan = MakePlan({parser.value(QStringLiteral("game")), parser.value(QStringLiteral("plays")),
                                      parser.value(QStringLiteral("leader")), parser.value(QStringLiteral("trumps")),
                                      parser.value(QStringLiteral("contract")), parser.value(QStringLiteral("record"))});
    if (!plan.error.isEmpty())
        Fail(plan.error);

    TablePace pace;
    pace.slideMs = Number(parser, QStringLiteral("slide-ms"), 0, 60000);
    pace.gatherMs = Number(parser, QStringLiteral("gather-ms"), 0, 60000);
    // auto-ms has no default, so without it autoMs keeps TablePace's own value; a negative value
    // means cards are played only on 'next'.
    if (parser.isSet(QStringLiteral("auto-ms")))
        pace.autoMs = Number(parser, QStringLiteral("auto-ms"), 0, 600000);
    pace.clockTicks = !parser.isSet(QStringLiteral("still-clock"));
    const int cardWidth = Number(parser, QStringLiteral("card-width"), 16, 600);
    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    bool wOk = false, hOk = false;
    const int width = size.value(0).toInt(&wOk), height = size.value(1).toInt(&hOk);
    // "900x640" splits into two numbers; "900x640x2", "900" or "50x640" fail, since each side must
    // be from 100 to 8000.
    if (size.size() != 2 || !wOk || !hOk || width < 100 || height < 100 || width > 8000 || height > 8000)
        Fail(QStringLiteral("--size: %1 is no size such as 900x640").arg(parser.value(QStringLiteral("size"))));

    const QString shots = parser.value(QStringLiteral("shots"));
    // mkpath makes every missing folder on the path and also succeeds when the folder already
    // exists.
    if (!shots.isEmpty() && !QDir().mkpath(shots))
        Fail(QStringLiteral("--shots: cannot make the folder %1").arg(shots));

    // The deck is loaded before the widget exists, because its constructor asks faces for the card
    // size and draws every face at once.
    CardFaces faces;
    QString error;
    if (!faces.load(parser.value(QStringLiteral("deck")), &error))
        Fail(error);

    // The widget keeps a reference to faces, which lives as long as main does.
    TableWidget table(faces, cardWidth, plan.plan, pace);
    table.resize(width, height);

    int shot = 0;
    const auto writeShot = [&] {
        if (shots.isEmpty())
            return;
        // The counter is raised before use, so the first picture is 001.png; past 999 the name
        // simply grows wider than three digits.
        const QString file = QDir(shots).filePath(QStringLiteral("%1.png").arg(++shot, 3, 10, QLatin1Char('0')));
        if (!table.trickShot().save(file))
            Fail(QStringLiteral("--shots: cannot write %1").arg(file), 1);
    };
    // Kept for the rested handler, which prints seat letters in this game's lettering.
    const Game game = plan.plan.hand.game;
    QObject::connect(&table, &TableWidget::areaMoved, [&] { Say(QStringLiteral("area ") + Rect(table.trickArea())); });
    QObject::connect(&table, &TableWidget::ticked, [] { Say(QStringLiteral("tick")); });
    // Without --auto-ms, the end of the input ends the table once the cards
    // asked for are played: no "next" can come any more.
    bool inputClosed = false;
    const auto endIfIdle = [&] {
        // All three must hold: input has ended, cards are not played automatically, and the table
        // reports itself idle. Every event handler and the end of input call this, so whichever
        // comes last ends the program.
        if (inputClosed && pace.autoMs < 0 && table.idle())
            QCoreApplication::exit(0);
    };
    QObject::connect(&table, &TableWidget::shown, [&] {
        // Printed once, after the first paint, so the trick area given is the one on screen.
        Say(QStringLiteral("ready ") + Rect(table.trickArea()));
        endIfIdle();
    });
    QObject::connect(&table, &TableWidget::rested, [&](CardId card, int seat) {
        writeShot();
        Say(QStringLiteral("rest %1 %2").arg(CardCode(card), SeatLetter(game, seat)));
        endIfIdle();
    });
    QObject::connect(&table, &TableWidget::gathered, [&](int trick) {
        writeShot();
        Say(QStringLiteral("gathered %1").arg(trick));
        endIfIdle();
    });
    const bool exitAtEnd = parser.isSet(QStringLiteral("exit-at-end"));
    QObject::connect(&table, &TableWidget::done, [&] {
        Say(QStringLiteral("done"));
        // --exit-at-end ends the program here even while input is still open.
        if (exitAtEnd)
            QCoreApplication::exit(0);
        endIfIdle();
    });

    // Commands, a line each.
    QByteArray pending;
    // The notifier fires whenever standard input has something to read, without blocking the event
    // loop.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        // One read takes up to 4096 bytes; a line may arrive split over several reads, so the
        // bytes gather in pending.
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error: the notifier is switched off, since it would otherwise
        // keep firing on the closed input.
        if (got <= 0) {
            input.setEnabled(false);
            inputClosed = true;
            endIfIdle();
            return;
        }
        pending.append(buffer, got);
        // Each complete line is handled and removed with its newline; bytes after the last newline
        // wait for the next read. With "next\nne" pending, 'next' runs and "ne" stays.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            // Trimming lets "next\r\n" or padded lines still match; blank lines are passed over
            // silently.
            const QByteArray command = pending.left(end).trimmed();
            if (command == "next")
                table.requestCard();
            else if (command == "again")
                table.playAgain();
            else if (command == "quit")
                QCoreApplication::exit(0);
            else if (!command.isEmpty())
                std::fprintf(stderr, "orvane-test-table: unknown command '%s' (next, again, quit)\n", command.constData());
        }
    });

    // Showing the window leads to its first paint, which is what emits shown and lets the first
    // card move.
    table.show();
    return app.exec();
}
