#pragma once

#include "model/cards/cardmodel.h"
#include "platform/capture/tablecapture.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CardTracker;
class LearnedFaces;
class PlayPanel;
class QAction;
class QMenu;
class QWidget;
class TablePicker;
class TableVision;
class TableWatch;

// Game > Watch Table…, Stop Watching and Forget Learned Cards: picks a game's
// window and its trick area, reads the cards played there and hands them to the
// strip as typed codes; says on the panel that it watches and how much it knows.
// The vision module is loaded only when watching starts.
class WatchController : public QObject {
    Q_OBJECT

public:
    WatchController(QWidget *strip, QMenu *gameMenu, CardTracker &cards, PlayPanel *panel);
    ~WatchController() override;

    QAction *watchAction = nullptr;
    QAction *stopAction = nullptr;
    QAction *forgetAction = nullptr;

    bool watching() const { return m_capture != nullptr; }
    // The stored table again, when its program's window is on the screen (asks first).
    void offerAgain();
    // Starts watching a window's area; false, with a message, when it cannot.
    bool watch(const GameWindow &window, const QRect &area);
    void stop();
    // Where the learned faces go (tests).
    static void SetFacesRootForTesting(const QString &root);

signals:
    // A card seen played: entered as its typed code is.
    void enter(CardId card);
    // Watching started or stopped.
    void watchingChanged();

private:
    void pick();
    void forget();
    void follow();
    void showStatus();
    void note(const QString &text);

    QWidget *m_strip;
    CardTracker &m_cards;
    PlayPanel *m_panel;
    QPointer<TablePicker> m_picker;
    std::unique_ptr<TableVision> m_vision;
    std::unique_ptr<LearnedFaces> m_faces;
    std::unique_ptr<TableWatch> m_watch;
    std::unique_ptr<TableCapture> m_capture;
    QString m_program;
    std::optional<CaptureSupport> m_support;
};
