/*
 * Saves and restores the tracker's current hand as a small JSON file, so a hand can be carried
 * across a restart. CurrentHandState takes a snapshot of a CardTracker as a HandState,
 * HandStateToJson writes it, and SaveHandState commits it whole. On start, LoadHandState reads the
 * file and checks it through HandStateFromJson, and RestoreHandState puts the result back into a
 * tracker. HandKeeper schedules a save a fixed delay after the tracker signals a change. The
 * reader checks each field against the game's rules and returns nothing at the first
 * inconsistency, giving the reason.
 */
#include "model/hand/handstate.h"

#include "model/cards/cardentry.h"
#include "model/hand/cardtracker.h"
#include "model/base/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

// Written as the file's "format" field and required on reading, so other JSON is refused.
const QString FormatName = QStringLiteral("orvane-hand");
// A state file is small; anything larger is not one.
constexpr qint64 MaxStateBytes = 64 * 1024;

// Card codes in list order with duplicates kept, so a card held in two copies appears twice.
QJsonArray Codes(const QList<CardId> &cards)
{
    QJsonArray codes;
    for (CardId card : cards)
        codes.append(CardCode(card));
    return codes;
}

QJsonValue SeatValue(Game game, int seat)
{
    // NoSeat is stored as JSON null, and any other seat as the game's seat word.
    return seat == NoSeat ? QJsonValue() : QJsonValue(SeatWords()[SeatWord(game, seat)]);
}

// Keeps the first failure reason while its helpers return false, so a chain of checks can stop at
// the first failure.
struct Reader {
    QString why;

    // Only the first reason is kept. It returns false so that callers can write return fail(...).
    bool fail(const QString &reason)
    {
        if (why.isEmpty())
            why = reason;
        return false;
    }
    // A card may be listed as often as a face is in play: once, or twice in Doppelkopf.
    bool cards(const QJsonValue &value, const char *what, int deck, QList<CardId> *out, int copies = 1)
    {
        if (!value.isArray())
            return fail(QStringLiteral("%1 is not a list").arg(QLatin1String(what)));
        for (const QJsonValue &code : value.toArray()) {
            const std::optional<CardId> card = CardFromCode(code.toString());
            // A code must be a string, parse to a card, spell that card exactly as CardCode writes
            // it, belong to the deck and stay within the allowed copies. With copies set to 2, a
            // third entry of the same card is refused.
            if (!code.isString() || !card || CardCode(*card) != code.toString() || !InDeck(*card, deck)
                || out->count(*card) >= copies)
                return fail(QStringLiteral("%1 holds %2, no card of the deck or twice")
                                .arg(QLatin1String(what), code.toVariant().toString()));
            out->append(*card);
        }
        return true;
    }
    // A seat word of the game, or null for none where none is allowed.
    bool seat(const QJsonValue &value, Game game, bool noneAllowed, int *out)
    {
        // Null is accepted only when the caller allows no seat.
        if (value.isNull() && noneAllowed) {
            *out = NoSeat;
            return true;
        }
        const qsizetype word = SeatWords().indexOf(value.toString());
        // The seat words are shared by all games. The game's offset turns a word's index into a
        // seat number, which must fall within the game's seat count.
        const int seat = static_cast<int>(word) - RulesOf(game).seatWordOffset;
        if (!value.isString() || word < 0 || seat < 0 || seat >= SeatCount(game))
            return fail(QStringLiteral("no seat of the game: %1").arg(value.toVariant().toString()));
        *out = seat;
        return true;
    }
};

} // namespace

QByteArray HandStateToJson(const HandState &state)
{
    const HandRecord &hand = state.hand;
    // The contract is written as its call, a space and the declarer's letter from "NESW", or as
    // null when there is none. The suit and NoSeat seats are also null.
    QJsonObject record{
        {QStringLiteral("game"), GameWords()[static_cast<int>(hand.game)]},
        {QStringLiteral("mySeat"), SeatValue(hand.game, hand.mySeat)},
        {QStringLiteral("firstLeader"), SeatValue(hand.game, hand.firstLeader)},
        {QStringLiteral("contract"),
         hand.contract ? QJsonValue(ContractCall(*hand.contract) + QLatin1Char(' ')
                                    + QStringLiteral("NESW")[hand.contract->declarer])
                       : QJsonValue()},
        {QStringLiteral("skatGame"), static_cast<int>(hand.skatGame)},
        {QStringLiteral("type"), QString::fromLatin1(hand.type().word)},
        {QStringLiteral("suit"), hand.suit ? QJsonValue(GroupName(*hand.suit)) : QJsonValue()},
        {QStringLiteral("alone"), hand.alone},
        {QStringLiteral("declarer"), SeatValue(hand.game, hand.skatDeclarer)},
        {QStringLiteral("skat"), Codes(hand.skat)},
        {QStringLiteral("dummy"), Codes(hand.dummyCards)},
        {QStringLiteral("plays"), Codes(hand.plays)},
    };
    // The card states sit at file level, with the record nested under "hand".
    const QJsonObject file{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), HandStateVersion},
        {QStringLiteral("closedNormally"), state.closedNormally},
        {QStringLiteral("deck"), state.deck},
        {QStringLiteral("cleared"), Codes(state.cleared)},
        {QStringLiteral("marked"), Codes(state.marked)},
        {QStringLiteral("hand"), record},
    };
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

std::optional<HandState> HandStateFromJson(const QByteArray &json, QString *why)
{
    Reader r;
    HandState state;
    // Every exit goes through result, which passes back the reason (empty on success) and returns
    // the state only when ok is true.
    const auto result = [&](bool ok) -> std::optional<HandState> {
        if (why)
            *why = r.why;
        return ok ? std::optional<HandState>(state) : std::nullopt;
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result(r.fail(QStringLiteral("not a JSON object: %1").arg(error.errorString())));
    const QJsonObject file = document.object();
    if (file.value(QStringLiteral("format")).toString() != FormatName)
        return result(r.fail(QStringLiteral("not a hand state file")));
    const QJsonValue version = file.value(QStringLiteral("version"));
    // The current version and version 1 are read; any other version is refused.
    if (version != QJsonValue(HandStateVersion) && version != QJsonValue(1))
        return result(r.fail(QStringLiteral("format version %1, not %2")
                                 .arg(file.value(QStringLiteral("version")).toVariant().toString())
                                 .arg(HandStateVersion)));
    const QJsonValue closed = file.value(QStringLiteral("closedNormally"));
    const QJsonValue deck = file.value(QStringLiteral("deck"));
    if (!closed.isBool() || !deck.isDouble() || std::find(DeckSizes.begin(), DeckSizes.end(), deck.toInt()) == DeckSizes.end() || deck.toDouble() != deck.toInt())
        return result(r.fail(QStringLiteral("no deck or close mark")));
    state.closedNormally = closed.toBool();
    state.deck = deck.toInt();
    const QJsonObject record = file.value(QStringLiteral("hand")).toObject();
    HandRecord &hand = state.hand;
    // The game is the index of its word in GameWords, the same index HandStateToJson writes from
    // the Game value.
    const qsizetype game = GameWords().indexOf(record.value(QStringLiteral("game")).toString());
    if (game < 0)
        return result(r.fail(QStringLiteral("no game")));
    hand.game = static_cast<Game>(game);
    // The number of copies of each card face in this game, which limits the cleared, marked and
    // played lists.
    const int copies = Copies(hand.game);
    if (!r.cards(file.value(QStringLiteral("cleared")), "cleared", state.deck, &state.cleared, copies)
        || !r.cards(file.value(QStringLiteral("marked")), "marked", state.deck, &state.marked, copies))
        return result(false);
    // A card's cleared and marked entries together may not exceed its copies.
    for (CardId card : state.marked)
        if (state.cleared.count(card) + state.marked.count(card) > copies)
            return result(r.fail(QStringLiteral("a card both cleared and marked")));
    // For Free, the record is reset to a fresh Free one and the rest of "hand" is not read.
    if (hand.game == Game::Free) {
        hand = NewHandRecord(Game::Free, NoSeat);
        return result(true);
    }
    // Every other game must use the deck it is played with.
    if (state.deck != GameDeck(hand.game))
        return result(r.fail(QStringLiteral("a deck the game is not played with")));
    const QJsonValue skatGame = record.value(QStringLiteral("skatGame"));
    // skatGame is written for every game, so it is required for every game, and it must index
    // AllSkatGames.
    if (!skatGame.isDouble() || skatGame.toInt() < 0 || skatGame.toInt() >= static_cast<int>(AllSkatGames.size()))
        return result(r.fail(QStringLiteral("no Skat game type")));
    hand.skatGame = static_cast<SkatGame>(skatGame.toInt());
    // The later games' type, suit and going alone: absent from the files of the first four games.
    if (record.contains(QStringLiteral("type"))) {
        const QJsonValue type = record.value(QStringLiteral("type"));
        const QJsonValue suit = record.value(QStringLiteral("suit"));
        const QJsonValue alone = record.value(QStringLiteral("alone"));
        // Types are looked up by word in the game's own row.
        const QList<GameType> &types = hand.row().types;
        const auto named = std::find_if(types.begin(), types.end(), [&type](const GameType &each) {
            return type.toString() == QLatin1String(each.word);
        });
        if (named == types.end())
            return result(r.fail(QStringLiteral("no type of the game: %1").arg(type.toVariant().toString())));
        // Skat's type comes from skatGame, so gameType is set only for the other games.
        if (hand.game != Game::Skat)
            hand.gameType = static_cast<int>(named - types.begin());
        if (!suit.isNull()) {
            // The suit is looked up among all groups of AllCardGroups except the last one.
            const auto group = std::find_if(AllCardGroups.begin(), AllCardGroups.end() - 1, [&suit](CardGroup each) {
                return suit.toString() == GroupName(each);
            });
            if (group == AllCardGroups.end() - 1)
                return result(r.fail(QStringLiteral("no suit: %1").arg(suit.toVariant().toString())));
            hand.suit = *group;
        }
        // alone must be a bool, and it may be true only where the game's row allows going alone.
        if (!alone.isBool() || (alone.toBool() && !hand.row().canGoAlone))
            return result(r.fail(QStringLiteral("no word on going alone")));
        hand.alone = alone.toBool();
    }
    const QJsonValue contract = record.value(QStringLiteral("contract"));
    if (!contract.isNull()) {
        hand.contract = ParseContract(contract.toString());
        // A contract is accepted only in Bridge, and only when it parses.
        if (!hand.contract || hand.game != Game::Bridge)
            return result(r.fail(QStringLiteral("no contract: %1").arg(contract.toVariant().toString())));
    }
    // mySeat and firstLeader must be real seats; the declarer may be null.
    if (!r.seat(record.value(QStringLiteral("mySeat")), hand.game, false, &hand.mySeat)
        || !r.seat(record.value(QStringLiteral("firstLeader")), hand.game, false, &hand.firstLeader)
        || !r.seat(record.value(QStringLiteral("declarer")), hand.game, true, &hand.skatDeclarer)
        || !r.cards(record.value(QStringLiteral("skat")), "skat", state.deck, &hand.skat)
        || !r.cards(record.value(QStringLiteral("plays")), "plays", state.deck, &hand.plays, copies))
        return result(false);
    // Version 1 knew no dummy.
    if (version != QJsonValue(1) && !r.cards(record.value(QStringLiteral("dummy")), "dummy", state.deck, &hand.dummyCards))
        return result(false);
    // Dummy cards, when present, number thirteen and need a Bridge contract, so that dummy() names
    // a seat.
    if (!hand.dummyCards.isEmpty() && (hand.dummyCards.size() != 13 || hand.dummy() == NoSeat))
        return result(r.fail(QStringLiteral("no dummy of thirteen cards")));
    // The skat holds at most two cards, and only in Skat.
    if (hand.skat.size() > 2 || (hand.game != Game::Skat && !hand.skat.isEmpty()))
        return result(r.fail(QStringLiteral("more than a skat")));
    // The plays may not exceed the number of tricks times the cards per trick.
    if (hand.plays.size() > hand.trickCount() * hand.trickSize())
        return result(r.fail(QStringLiteral("more plays than the hand has")));
    // Every card played or laid aside is off the strip; none is both.
    for (CardId card : hand.plays + hand.skat)
        if (hand.plays.count(card) + hand.skat.count(card) > state.cleared.count(card))
            return result(r.fail(QStringLiteral("a card played but not cleared")));
    // A card laid aside may not also be played.
    for (CardId card : hand.skat)
        if (hand.plays.contains(card))
            return result(r.fail(QStringLiteral("a skat card played")));
    return result(true);
}

QString HandStatePath()
{
    // XDG_STATE_HOME is used when it is set and absolute; otherwise the path falls back to
    // ~/.local/state.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // As XDG has it: a relative path there is invalid and ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Orvane/hand.json");
}

std::optional<HandState> LoadHandState(const QString &path)
{
    QFile file(path);
    // A missing file is a normal first start, so nothing is logged or moved.
    if (!file.exists())
        return std::nullopt;
    QString why;
    std::optional<HandState> state;
    // The size check comes before the read, so a file larger than MaxStateBytes (64 KiB) is never
    // loaded into memory.
    if (file.size() > MaxStateBytes)
        why = QStringLiteral("larger than a state file can be");
    else if (!file.open(QIODevice::ReadOnly))
        why = file.errorString();
    else
        state = HandStateFromJson(file.readAll(), &why);
    file.close();
    if (state)
        return state;
    // Set aside, not deleted: it may be worth a look, and it is never read again.
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier .damaged file is removed first. If the
    // rename still fails, the file is deleted so that the next start does not read it again.
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside) || QFile::remove(path);
    qCWarning(lcData).noquote() << "The hand state" << path << "cannot be read (" + why + ");"
                                << (moved ? "set aside as " + aside : QStringLiteral("and cannot be set aside"))
                                << "and a fresh hand started";
    return std::nullopt;
}

bool SaveHandState(const QString &path, const HandState &state)
{
    // Creates the missing directories. QSaveFile writes to a temporary file, and commit replaces
    // the target only after every step has succeeded, leaving the old file in place otherwise.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(HandStateToJson(state)) < 0 || !file.commit()) {
        qCWarning(lcData).noquote() << "The hand state cannot be written to" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

HandState CurrentHandState(const CardTracker &cards, bool closedNormally)
{
    HandState state;
    state.deck = cards.deck();
    // Only cards in the tracker's deck are listed.
    for (CardId card : AllCards()) {
        if (!InDeck(card, state.deck))
            continue;
        // A copy each.
        for (int copy = cards.copiesLeft(card); copy < cards.copies(); ++copy)
            state.cleared.append(card);
        for (int copy = 0; copy < cards.copiesMarked(card); ++copy)
            state.marked.append(card);
    }
    state.hand = cards.hand();
    state.closedNormally = closedNormally;
    return state;
}

void RestoreHandState(CardTracker &cards, const HandState &state)
{
    // startGame sets the hand and the deck first, then each listed copy is set cleared and then
    // marked.
    cards.startGame(state.hand, state.deck);
    for (CardId card : state.cleared)
        cards.setState(card, CardState::Cleared);
    for (CardId card : state.marked)
        cards.setState(card, CardState::Marked);
    // The restored hand is where the history starts.
    cards.history().clear();
}

HandKeeper::HandKeeper(CardTracker &cards, const QString &path, QObject *parent)
    : QObject(parent)
    , m_cards(cards)
    , m_path(path)
{
    // Single-shot with DelayMs (1000 ms), so a burst of changes leads to one write.
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    // A timed save is never recorded as a normal close.
    connect(&m_timer, &QTimer::timeout, this, [this] { saveNow(false); });
    // Changes to a single card and changes to the whole hand both schedule a save.
    connect(&cards, &CardTracker::cardChanged, this, &HandKeeper::changed);
    connect(&cards, &CardTracker::handChanged, this, &HandKeeper::changed);
}

// The first change since the last write sets the clock; later ones ride along.
void HandKeeper::changed()
{
    // The timer starts only when it is idle, so a stream of changes cannot put the write off: it
    // comes one delay after the first change.
    if (!m_timer.isActive())
        m_timer.start();
}

bool HandKeeper::saveNow(bool closedNormally)
{
    // Stopping the timer cancels any pending timed write, because this write already captures the
    // latest state.
    m_timer.stop();
    return SaveHandState(m_path, CurrentHandState(m_cards, closedNormally));
}
