/*
 * Shows the state of the hand being played as a grid of labels, one per Line, each with a compact
 * text and a fuller accessible name for screen readers. Each handChanged or marksChanged signal
 * from the CardTracker runs refresh. refresh reads the hand record, its analysis and the holdings,
 * works out every line into a pending array, then applies them through setLine. arrange places the
 * visible labels either stacked in one or two columns, or in columns as tall as the strip. The
 * watcher's text lives in m_watching so refresh can keep it, while the note line is cleared by the
 * next refresh.
 */
#include "ui/play/playpanel.h"

#include "model/hand/cardtracker.h"
#include "model/games/playtexts.h"
#include "model/text/stringtable.h"
#include "ui/pictures/picturesets.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

PlayPanel::PlayPanel(QWidget *parent, const CardTracker &cards)
    : QWidget(parent)
    , m_cards(cards)
{
    setObjectName(QStringLiteral("playPanel"));
    // Light text on a dark veil reads on every background the strip can have.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 0, 120));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    // The order must match the Line enum, since each label's object name comes from here and
    // lineText finds labels by these names.
    static const char *const names[LineCount] = {
        "title",   "turn",    "trick",   "lastTrick", "side0",  "side1",     "side2",     "side3",
        "void0",   "void1",   "void2",   "void3",     "holder0", "holder1", "holder2",   "holder3",
        "noDeal",  "revoke",  "trumpsOut", "pointsOut", "highCardPointsOut", "result", "watching", "note"};
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setSpacing(1);
    for (int line = 0; line < LineCount; ++line) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(names[line]));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Labels start as plain text; setLine switches a label to rich text only when it shows
        // German suit pictures.
        label->setTextFormat(Qt::PlainText);
        m_lines[line] = label;
    }
    // refresh runs next and hides the empty lines through setLine, then rearranges when any line's
    // visibility changed.
    arrange();
    connect(&m_cards, &CardTracker::handChanged, this, &PlayPanel::refresh);
    // The user's own cards count in who holds what.
    connect(&m_cards, &CardTracker::marksChanged, this, &PlayPanel::refresh);
    refresh();
}

void PlayPanel::setStacked(bool stacked)
{
    // An unchanged mode skips the rebuild of the grid.
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    arrange();
}

void PlayPanel::fitToCell(int cellHeight)
{
    QFont text = font();
    // A third of the cell, kept between 8 and 14 pixels: a 30-pixel cell gives 10, a 60-pixel cell
    // gives 14, and an 18-pixel cell gives 8.
    text.setPixelSize(std::clamp(cellHeight / 3, 8, 14));
    setFont(text);
    // arrange divides the panel's height by this to find how many lines fit in a column.
    m_lineHeight = QFontMetrics(text).lineSpacing() + m_grid->verticalSpacing();
    // The German signs' pictures are sized to the font.
    if (ShownFaces() == FaceSet::German)
        refresh();
    arrange();
}

// Stacked: a line each, the sides' and the voids' two to a line. In columns
// across a wide strip: as many lines to a column as its height holds.
void PlayPanel::arrange()
{
    // Every label is taken out first, and the old rows lose their stretch, so nothing from the
    // previous arrangement lingers.
    for (QLabel *label : m_lines)
        m_grid->removeWidget(label);
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowStretch(row, 0);
    // For example, a height of 60 with a line height of 14 gives 56 / 14 = 4 lines per column.
    // Both max calls keep the result at least 1 and avoid a division by zero.
    const int perColumn = std::max(1, (height() - 4) / std::max(1, m_lineHeight));
    int row = 0, column = 0, paired = 0;
    for (int line = 0; line < LineCount; ++line) {
        QLabel *label = m_lines[line];
        // Hidden labels take no cell, so the grid closes up around lines that are empty.
        if (label->isHidden())
            continue;
        const bool pairs = (line >= Side0 && line <= Side3) || (line >= Void0 && line <= Void3);
        if (!m_stacked) {
            // In columns, the lines fill one column from the top and then move on to the next;
            // pairing plays no part here.
            m_grid->addWidget(label, row, column);
            if (++row == perColumn)
                row = 0, ++column;
            continue;
        }
        if (pairs) {
            // Visible paired lines alternate between column 0 and column 1. For example, Side0 and
            // Side1 share a row, and Side2 and Side3 share the next.
            m_grid->addWidget(label, row, paired % 2);
            if (++paired % 2 == 0)
                ++row;
            continue;
        }
        // A pair left with only one member has half its row empty, so the next full-width line
        // starts on a new row.
        if (paired % 2 == 1)
            ++row;
        paired = 0;
        // Every other line spans both columns.
        m_grid->addWidget(label, row++, 0, 1, 2);
    }
    // The extra row after the last line takes all the spare height, which keeps the lines at the
    // top.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

void PlayPanel::showNote(const QString &text)
{
    // The note lasts until the next refresh, because refresh starts NoteLine from empty.
    setLine(NoteLine, text);
    arrange();
}

void PlayPanel::showWatching(const QString &shown, const QString &spoken)
{
    // Stored so that refresh, which rebuilds every line, can carry the watcher's line over.
    m_watching = {shown, spoken};
    // Compared before setLine changes the label's visibility. A rearrangement is needed only when
    // the line appears or disappears.
    const bool moved = m_lines[WatchLine]->isHidden() != shown.isEmpty();
    setLine(WatchLine, shown, spoken);
    if (moved)
        arrange();
}

QString PlayPanel::lineText(const QString &name) const
{
    const QLabel *label = findChild<QLabel *>(name);
    // Returns the spoken form, or an empty string for a hidden or unknown line.
    return label && !label->isHidden() ? label->accessibleName() : QString();
}

void PlayPanel::setLine(Line line, const QString &shown, const QString &spoken)
{
    // Only what changed: a play changes a few lines of the panel.
    QLabel *label = m_lines[line];
    // German signs are pictures as high as a line of text.
    const bool pictures = ShowsSuitPictures(shown);
    // The pictures are scaled to the current font's height, which is why fitToCell refreshes after
    // changing the font.
    const QString text = pictures ? WithSuitPictures(shown, QFontMetrics(font()).height()) : shown;
    const Qt::TextFormat format = pictures ? Qt::RichText : Qt::PlainText;
    if (label->textFormat() != format)
        label->setTextFormat(format);
    if (label->text() != text)
        label->setText(text);
    // With no spoken form given, the screen reader reads the shown text.
    const QString name = spoken.isEmpty() ? shown : spoken;
    if (label->accessibleName() != name)
        label->setAccessibleName(name);
    // An empty shown text hides the label. The caller must then run arrange for the grid to close
    // up.
    if (label->isHidden() != shown.isEmpty())
        label->setVisible(!shown.isEmpty());
}

void PlayPanel::refresh()
{
    const HandRecord &hand = m_cards.hand();
    const HandAnalysis &a = m_cards.analysis();
    const Game game = hand.game;
    // The lines worked out first, then each label changed once, and only
    // rearranged when a line comes or goes.
    std::array<std::pair<QString, QString>, LineCount> next;
    // Every other line starts empty and stays hidden unless the code below puts something in it;
    // the note is cleared this way.
    next[WatchLine] = m_watching;
    const auto put = [&next](int line, const QString &shown, const QString &spoken = {}) {
        next[line] = {shown, spoken};
    };
    const auto apply = [&] {
        bool moved = false;
        for (int line = 0; line < LineCount; ++line) {
            // Visibility is checked before setLine changes it.
            moved = moved || m_lines[line]->isHidden() != next[line].first.isEmpty();
            setLine(Line(line), next[line].first, next[line].second);
        }
        if (moved)
            arrange();
    };
    // A free game shows nothing but the watcher's line.
    if (game == Game::Free)
        return apply();
    const auto seat = [game](int s) { return SeatName(game, s); };
    const auto letter = [game](int s) { return SeatLetter(game, s); };
    // Returns the compact form with seat letters and short cards, and writes the spoken form with
    // full seat and card names into *spoken.
    const auto trickLine = [&](const Trick &trick, QString *spoken) {
        QStringList shown, words;
        for (int i = 0; i < trick.cards.size(); ++i) {
            // seatOf gives the seat that played the card at position i, using the table's seat
            // count.
            const int s = trick.seatOf(i, hand.seatCount());
            // A seat and its card never part at a line's end.
            shown << letter(s) + QChar(0x00A0) + CardShort(trick.cards[i]);
            words << seat(s) + QLatin1Char(' ') + CardDisplayName(trick.cards[i]);
        }
        *spoken = words.join(QStringLiteral(", "));
        return shown.join(QStringLiteral("  "));
    };

    // What is played: the contract or game type, and the declarer.
    const int declarer = hand.declarer();
    if (game == Game::Bridge && hand.contract) {
        // The tricks the declarer still needs, never below zero. For example, a contract needing 9
        // tricks with 6 taken gives 3.
        const int still = std::max(0, TricksNeeded(*hand.contract) - DeclarerTricks(hand, a));
        const QString call = ContractCall(*hand.contract);
        // The ResString texts take the contract in words and the declarer's seat, plus the count
        // when more than one trick is still needed.
        put(TitleLine, QStringLiteral("%1 %2 · %3").arg(call, letter(declarer)).arg(still),
            still == 1 ? ResString(TextId::ContractOneMoreText).arg(ContractWords(*hand.contract), seat(declarer))
                       : ResString(TextId::ContractText).arg(ContractWords(*hand.contract), seat(declarer)).arg(still));
    } else if (const QString type = TypeName(hand); !type.isEmpty()) {
        // Without a declarer, the game type stands alone in both forms.
        put(TitleLine, declarer == NoSeat ? type : QStringLiteral("%1 · %2").arg(type, letter(declarer)),
                declarer == NoSeat ? type : ResString(TextId::SkatGameText).arg(type, seat(declarer)));
    } else {
        // With neither a contract nor a type, the title is the row's caption.
        put(TitleLine, PlainCaption(ResString(hand.row().caption)));
    }

    if (a.over)
        put(TurnLine, ResString(TextId::HandOverText));
    else
        put(TurnLine, QStringLiteral("▶ ") + seat(a.toPlay), ResString(TextId::ToPlayText).arg(seat(a.toPlay)));
    // Shared by both trick lines; each trickLine call overwrites it.
    QString words;
    if (const Trick *trick = a.current()) {
        const QString shown = trickLine(*trick, &words);
        put(TrickLine, shown, ResString(TextId::TrickText).arg(words));
    }
    if (const Trick *last = a.lastComplete()) {
        const QString shown = trickLine(*last, &words);
        // The last trick's compact form ends with the winner's letter.
        put(LastLine, shown + QStringLiteral(" ▸ ") + letter(last->winner),
                ResString(TextId::LastTrickText).arg(words, seat(last->winner)));
    }

    // Tricks by side, with the points taken where cards count.
    const bool sides = HasPartnerships(game);
    // Points are shown only in games whose cards carry a total above zero.
    const bool points = hand.row().pointsTotal > 0;
    // Once the partners are known (Schafkopf, Doppelkopf): a line per side,
    // shown by its seats' letters.
    if (!sides && a.teamsKnown) {
        // When there are no fixed partnerships but the teams are known, two side lines group the
        // seats by team, for example "AC 3 · 45" with points.
        for (int team = 0; team < 2; ++team) {
            QString letters;
            for (int s = 0; s < hand.seatCount(); ++s)
                if (a.team[s] == team)
                    letters += letter(s);
            const int tricks = a.teamTricks[team];
            const int taken = a.teamPoints[team];
            const QString name = TeamName(hand, team);
            QString spoken = tricks == 1 ? ResString(TextId::OneTrickText).arg(name)
                                         : ResString(TextId::TricksText).arg(name).arg(tricks);
            QString shown = QStringLiteral("%1 %2").arg(letters).arg(tricks);
            if (points) {
                spoken += QStringLiteral(", ")
                          + (taken == 1 ? ResString(TextId::OnePointText) : ResString(TextId::PointsCountText).arg(taken));
                shown += QStringLiteral(" · %1").arg(taken);
            }
            put(Side0 + team, shown, spoken);
        }
    }
    // Two lines for fixed partnerships, none when the team lines above already took the side
    // slots, and otherwise one per seat.
    const int lines = sides ? 2 : a.teamsKnown ? 0 : hand.seatCount();
    for (int s = 0; s < lines; ++s) {
        const int tricks = a.sideTricks(game, s);
        const QString name = SideName(game, s);
        // A partnership is shown by the letters of seat s and seat s + 2; seat 0 pairs with seat
        // 2.
        const QString shortName = sides ? letter(s) + letter(s + 2) : letter(s);
        QString spoken = tricks == 1 ? ResString(TextId::OneTrickText).arg(name)
                                     : ResString(TextId::TricksText).arg(name).arg(tricks);
        if (points) {
            const int taken = a.pointsTaken[s];
            spoken += QStringLiteral(", ")
                      + (taken == 1 ? ResString(TextId::OnePointText) : ResString(TextId::PointsCountText).arg(taken));
        }
        QString shown = QStringLiteral("%1 %2").arg(shortName).arg(tricks);
        if (points)
            shown += QStringLiteral(" · %1").arg(a.pointsTaken[s]);
        put(Side0 + s, shown, spoken);
    }

    for (int s = 0; s < hand.seatCount(); ++s) {
        if (a.voids[s].isEmpty())
            continue;
        QStringList signs, names;
        for (Follow suit : a.voids[s]) {
            // A suit's sign is picked from the four symbols by its Follow value; trumps have no
            // symbol and use their name.
            signs << (suit == Follow::Trumps ? FollowName(suit) : QString(QStringLiteral("♠♥♦♣")[int(suit)]));
            names << FollowName(suit);
        }
        put(Void0 + s, letter(s) + QStringLiteral(": ") + signs.join(QLatin1Char(' ')),
                ResString(TextId::VoidText).arg(seat(s), names.join(QStringLiteral(", "))));
    }
    // The cards each other seat surely holds; the user knows their own.
    const Holdings &holdings = m_cards.holdings();
    for (int s = 0; s < hand.seatCount(); ++s) {
        const QList<CardId> certain = holdings.certain(s);
        // The user's own seat is skipped, as are seats with no card surely known.
        if (s == hand.mySeat || certain.isEmpty())
            continue;
        // A seat whose whole hand is known says so, unless the holdings contradict each other.
        if (holdings.allKnown(s) && !holdings.contradiction) {
            // Said so, and what they are.
            const QString all = ResString(TextId::AllKnownText).arg(seat(s));
            put(Holder0 + s, all + QStringLiteral(" · ") + CardsShort(certain),
                all + QStringLiteral(", ") + HolderWords(game, s, certain));
        } else {
            put(Holder0 + s, HolderShort(game, s, certain), HolderWords(game, s, certain));
        }
    }
    if (holdings.contradiction)
        put(NoDealLine, QStringLiteral("⚠ ") + ResString(TextId::HoldersContradictionText),
            ResString(TextId::HoldersContradictionText));
    if (!a.revokes.isEmpty()) {
        // Only the most recent revoke is shown.
        const Revoke &r = a.revokes.last();
        const QString spoken = ResString(TextId::RevokeText).arg(seat(r.seat), FollowName(r.suit));
        put(RevokeLine, QStringLiteral("⚠ ") + spoken, spoken);
    }

    const TrickRules rules = hand.rules();
    // The trumps line appears wherever the rules have a trump suit or any top trumps.
    if (rules.trumps || !rules.topTrumps.isEmpty())
        put(TrumpsLine, ResString(TextId::TrumpsOutText).arg(a.trumpsOut));
    // Games where no trick should be taken get no points-out line.
    if (points && !hand.type().takesNoTrick)
        put(PointsLine, ResString(TextId::PointsOutText).arg(a.pointsOut));
    if (game == Game::Bridge)
        put(HighCardsLine, ResString(TextId::HighCardPointsOutText).arg(a.highCardPointsOut));

    // The bridge result appears only once the hand is over. The partner is (declarer + 2) % 4, so
    // declarer 3 pairs with seat 1.
    if (game == Game::Bridge && hand.contract && a.over) {
        const int taken = DeclarerTricks(hand, a);
        const bool made = taken >= TricksNeeded(*hand.contract);
        const QString verdict = ResString(made ? TextId::MadeText : TextId::DownText);
        // Shown short, so that it fits the narrowest strip; said whole.
        put(ResultLine, QStringLiteral("%1%2 %3 · %4").arg(letter(declarer), letter((declarer + 2) % 4)).arg(taken).arg(verdict),
            ResString(TextId::BridgeResultText).arg(taken).arg(SideName(game, declarer), verdict));
    } else if (game == Game::Hearts && a.moonShooter != NoSeat) {
        put(ResultLine, ResString(TextId::MoonText).arg(seat(a.moonShooter)));
    } else if (game == Game::Skat && declarer != NoSeat && a.over) {
        // A Null game is won only when the declarer takes no trick; any other game is won by
        // reaching SkatPointsToWin.
        const bool won = hand.skatGame == SkatGame::Null ? a.tricksWon[declarer] == 0
                                                         : DeclarerPoints(hand, a) >= SkatPointsToWin;
        const QString verdict = ResString(won ? TextId::WonText : TextId::LostText);
        put(ResultLine, QStringLiteral("%1 %2 · %3").arg(letter(declarer)).arg(DeclarerPoints(hand, a)).arg(verdict),
            ResString(TextId::SkatResultText).arg(DeclarerPoints(hand, a)).arg(verdict));
    } else if (const std::optional<bool> won = DeclarerSideWon(hand, a)) {
        // The declarer's side (Re where no one declared) by its points, or its tricks.
        const int team = declarer == NoSeat ? 0 : a.team[declarer];
        // A row with a points target scores by the team's points; otherwise it scores by tricks.
        const int score = hand.row().pointsToWin > 0 ? a.teamPoints[team] : a.teamTricks[team];
        const QString verdict = ResString(*won ? TextId::WonText : TextId::LostText);
        // PointsCountText takes only the count, so it follows the team's name. TricksText takes
        // the name and then the count.
        const QString spoken = ResString(hand.row().pointsToWin > 0 ? TextId::PointsCountText : TextId::TricksText);
        put(ResultLine, QStringLiteral("%1 %2 · %3").arg(TeamName(hand, team)).arg(score).arg(verdict),
            QStringLiteral("%1, %2").arg(hand.row().pointsToWin > 0 ? TeamName(hand, team) + QStringLiteral(": ") + spoken.arg(score)
                                                               : spoken.arg(TeamName(hand, team)).arg(score),
                                         verdict));
    }
    // Every label is updated once, and the grid is rearranged only if a line came or went.
    apply();
}
