/*
 * Turns the command-line options into a TablePlan: the game and its starting HandRecord, then the
 * cards from --plays or from a PBN or ISS record, with leader, contract or trumps set on the hand.
 * Each card goes through Append, which has CheckPlay judge it against the cards already accepted,
 * and ToPlay asks Analyse which seat plays next. Every helper returns a message, empty meaning it
 * went well, and MakePlan stops at the first message and returns it with whatever plan was built
 * so far.
 */
#include "tableplan.h"

#include "issreader.h"
#include "pbnreader.h"

#include <QFile>

namespace {

QString SeatLetters(Game game)
{
    // A seat's number is its place in this string: in Skat F is 0, M is 1 and R is 2; otherwise N
    // is 0 through W is 3.
    return game == Game::Skat ? QStringLiteral("FMR") : QStringLiteral("NESW");
}

std::optional<Game> GameNamed(const QString &word)
{
    // Names match without regard to case; Game::Free is passed over, so it can never be chosen by
    // name.
    for (Game game : AllGames)
        if (game != Game::Free && GameWords()[int(game)].compare(word, Qt::CaseInsensitive) == 0)
            return game;
    return std::nullopt;
}

QString RefusalText(PlayRefusal refusal)
{
    switch (refusal) {
    case PlayRefusal::NotInGame:
        return QStringLiteral("not in this game's deck");
    case PlayRefusal::AlreadyPlayed:
        return QStringLiteral("played already");
    case PlayRefusal::LaidAside:
        return QStringLiteral("laid aside in the skat");
    case PlayRefusal::HeldByMe:
        return QStringLiteral("held by another seat");
    case PlayRefusal::HandOver:
        return QStringLiteral("after the hand's last trick");
    case PlayRefusal::None:
        break;
    }
    // PlayRefusal::None gives an empty text; Append only asks for a text after a refusal.
    return {};
}

// Appends a card to the plan, or says why the rules refuse it.
QString Append(TablePlan &plan, CardId card)
{
    // A copy of the setting with the plays accepted so far, so CheckPlay judges the card in the
    // position it would be played in.
    HandRecord played = plan.hand;
    played.plays = plan.plays;
    const PlayRefusal refusal = CheckPlay(played, card, false);
    if (refusal != PlayRefusal::None)
        return QStringLiteral("card %1 (%2) is %3").arg(plan.plays.size() + 1).arg(CardCode(card), RefusalText(refusal));
    plan.plays.append(card);
    return {};
}

int ToPlay(const TablePlan &plan)
{
    HandRecord played = plan.hand;
    played.plays = plan.plays;
    // NoSeat once the hand has no trick left to play, which FromPbn takes as the record's end.
    return Analyse(played).toPlay;
}

// Trumps for Bridge (a contract of the leader's right-hand opponent) or Skat (the game type).
QString ApplyTrumps(TablePlan &plan, const QString &word)
{
    const QString w = word.toUpper();
    if (plan.hand.game == Game::Bridge) {
        // Bridge gets a one-level contract whose declarer is the seat before the leader: leader N
        // (0) gives declarer W (3), matching MakePlan, which leads from the seat after the
        // declarer.
        const std::optional<Contract> contract =
            ParseContract(QStringLiteral("1%1 %2").arg(w, SeatLetter(Game::Bridge, (plan.hand.firstLeader + 3) % 4)));
        if (!contract)
            return QStringLiteral("--trumps: %1 is none of S H D C NT").arg(word);
        plan.hand.contract = contract;
        return {};
    }
    if (plan.hand.game == Game::Skat) {
        static const QStringList words{QStringLiteral("G"), QStringLiteral("C"), QStringLiteral("S"),
                                       QStringLiteral("H"), QStringLiteral("D"), QStringLiteral("NULL")};
        // The word's place in the list picks the AllSkatGames entry at the same index; GRAND is
        // taken as G and NT as NULL.
        qsizetype index = words.indexOf(w);
        if (w == QLatin1String("GRAND"))
            index = 0;
        else if (w == QLatin1String("NT"))
            index = 5;
        if (index < 0)
            return QStringLiteral("--trumps: %1 is none of G C S H D NULL").arg(word);
        plan.hand.skatGame = AllSkatGames[index];
        return {};
    }
    // Hearts and Spades reach this and are always refused.
    return QStringLiteral("--trumps: %1 has no trumps to choose").arg(GameWords()[int(plan.hand.game)]);
}

QString ReadFile(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("--record: cannot read %1: %2").arg(path, file.errorString());
    *text = QString::fromUtf8(file.read(1 << 20));
    return {};
}

// A PBN record's cards in the order the rules give: the card of the seat to
// play, from its trick's line, whose columns start at the Play tag's seat. It
// ends at the first card the record leaves out (a claim).
QString FromPbn(TablePlan &plan, const PlanOptions &options, const PbnGame &record)
{
    const int leader = PbnSeatIndex(record.tag(QStringLiteral("Play")));
    // A negative index means the Play tag gave no seat it could read.
    if (leader < 0)
        return QStringLiteral("--record: %1 has no Play section with its leader").arg(options.record);
    if (plan.hand.game == Game::Skat)
        return QStringLiteral("--record: Skat is played from an ISS game summary (.sgf), not PBN");
    plan.hand.firstLeader = leader;
    if (plan.hand.game == Game::Bridge) {
        const QString declarer = record.tag(QStringLiteral("Declarer"));
        // A contract is looked for in this order: --contract, then the record's Contract tag with
        // its Declarer, then --trumps, else no-trumps.
        if (!options.contract.isEmpty())
            plan.hand.contract = ParseContract(options.contract);
        else if (const auto contract = ParseContract(record.tag(QStringLiteral("Contract")) + QLatin1Char(' ') + declarer))
            plan.hand.contract = contract;
        else if (const QString error = ApplyTrumps(plan, options.trumps.isEmpty() ? QStringLiteral("NT") : options.trumps);
                 !error.isEmpty())
            return error;
        // Reached with no contract only when --contract was given but could not be read.
        if (!plan.hand.contract)
            return QStringLiteral("--contract: %1 is no contract such as 4S N").arg(options.contract);
    } else if (!options.trumps.isEmpty()) {
        // This returns before any card is read; for Hearts and Spades the result is always
        // ApplyTrumps' refusal.
        return ApplyTrumps(plan, options.trumps);
    }
    const int seats = plan.hand.seatCount();
    for (const QStringList &line : record.play) {
        for (int i = 0; i < seats; ++i) {
            const int seat = ToPlay(plan);
            if (seat == NoSeat)
                return {};
            // The line's columns start at the leader, so a seat's column is (seat - leader +
            // seats) % seats: with East (1) leading and North (0) to play among four seats, column
            // 3.
            const std::optional<CardId> card = PbnCardId(line.value((seat - leader + seats) % seats));
            // A card the line leaves out ends the plan without an error; MakePlan objects only
            // when no card was read at all.
            if (!card)
                return {};
            if (const QString error = Append(plan, *card); !error.isEmpty())
                return QStringLiteral("--record: %1").arg(error);
        }
    }
    return {};
}

QString FromIss(TablePlan &plan, const PlanOptions &options, const IssGame &record)
{
    if (plan.hand.game != Game::Skat)
        return QStringLiteral("--record: an ISS game summary is a Skat game");
    // The record's game type, declarer and skat are set before any card, so the rules can place
    // each play; --trumps may then replace the game type.
    plan.hand.skatGame = record.game;
    plan.hand.skatDeclarer = record.declarer;
    plan.hand.skat = record.skat;
    if (!options.trumps.isEmpty())
        if (const QString error = ApplyTrumps(plan, options.trumps); !error.isEmpty())
            return error;
    for (const auto &[seat, card] : record.plays) {
        // A play by any other seat than the one the rules put next is refused, naming both seats.
        if (seat != ToPlay(plan))
            return QStringLiteral("--record: card %1 (%2) is %3's, but %4 is to play")
                .arg(plan.plays.size() + 1)
                .arg(CardCode(card), SeatLetter(Game::Skat, seat), SeatLetter(Game::Skat, ToPlay(plan)));
        if (const QString error = Append(plan, card); !error.isEmpty())
            return QStringLiteral("--record: %1").arg(error);
    }
    return {};
}

} // namespace

QChar SeatLetter(Game game, int seat)
{
    const QString letters = SeatLetters(game);
    // A seat outside the game's letters prints as '?'.
    return seat >= 0 && seat < letters.size() ? letters[seat] : QLatin1Char('?');
}

PlanResult MakePlan(const PlanOptions &options)
{
    PlanResult result;
    TablePlan &plan = result.plan;
    // The .sgf ending, in any case, chooses the ISS reader and makes Skat the default game.
    const bool iss = options.record.endsWith(QLatin1String(".sgf"), Qt::CaseInsensitive);
    QString gameWord = options.game;
    if (gameWord.isEmpty())
        gameWord = iss ? QStringLiteral("skat") : QStringLiteral("bridge");
    const std::optional<Game> game = GameNamed(gameWord);
    if (!game) {
        result.error = QStringLiteral("--game: %1 is none of hearts spades bridge skat").arg(gameWord);
        return result;
    }
    // The hand starts with the game's default seat, which a leader, contract or record may change
    // later.
    plan.hand = NewHandRecord(*game, DefaultSeat(*game));

    // Exactly one of --plays and --record must be given: both or neither is refused.
    if (options.record.isEmpty() == options.plays.isEmpty()) {
        result.error = QStringLiteral("give either --plays or --record");
        return result;
    }
    if (!options.record.isEmpty()) {
        if (!options.leader.isEmpty()) {
            result.error = QStringLiteral("--leader: a record says who leads");
            return result;
        }
        QString text;
        result.error = ReadFile(options.record, &text);
        if (result.error.isEmpty())
            result.error = iss ? FromIss(plan, options, ReadIss(text)) : FromPbn(plan, options, ReadPbn(text));
        if (result.error.isEmpty() && plan.plays.isEmpty())
            result.error = QStringLiteral("--record: %1 gives no card to play").arg(options.record);
        return result;
    }

    if (!options.leader.isEmpty()) {
        // A one-letter test follows the lookup: "NE" is found in "NESW" at 0 but refused as two
        // letters.
        const qsizetype seat = SeatLetters(*game).indexOf(options.leader.toUpper());
        if (options.leader.size() != 1 || seat < 0) {
            result.error = QStringLiteral("--leader: %1 is none of %2").arg(options.leader, SeatLetters(*game));
            return result;
        }
        plan.hand.firstLeader = int(seat);
    }
    if (!options.contract.isEmpty()) {
        // Any game but Bridge gets no contract here, which turns into the message below.
        plan.hand.contract = *game == Game::Bridge ? ParseContract(options.contract) : std::nullopt;
        if (!plan.hand.contract) {
            result.error = *game == Game::Bridge
                               ? QStringLiteral("--contract: %1 is no contract such as 4S N").arg(options.contract)
                               : QStringLiteral("--contract is for Bridge");
            return result;
        }
        if (options.leader.isEmpty())
            plan.hand.firstLeader = (plan.hand.contract->declarer + 1) % 4;
    } else if (!options.trumps.isEmpty() || *game == Game::Bridge) {
        // Bridge without --contract or --trumps plays in no-trumps; the other games call
        // ApplyTrumps only when --trumps is given.
        result.error = ApplyTrumps(plan, options.trumps.isEmpty() ? QStringLiteral("NT") : options.trumps);
        if (!result.error.isEmpty())
            return result;
    }
    // Empty parts are skipped, so runs of spaces between codes do no harm; jokers are refused like
    // unreadable codes.
    for (const QString &code : options.plays.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::optional<CardId> card = CardFromCode(code);
        if (!card || card->group == CardGroup::Jokers) {
            result.error = QStringLiteral("--plays: %1 is no card code such as QS, 10D or TD").arg(code);
            return result;
        }
        result.error = Append(plan, *card);
        if (!result.error.isEmpty()) {
            result.error.prepend(QStringLiteral("--plays: "));
            return result;
        }
    }
    // Reached when --plays held nothing but spaces.
    if (plan.plays.isEmpty())
        result.error = QStringLiteral("--plays: no card given");
    return result;
}
