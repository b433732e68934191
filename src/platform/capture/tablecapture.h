#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

// A game's window as the user can pick it.
struct GameWindow {
    quint32 id = 0;
    QString windowClass; // WM_CLASS's class part, as the window manager shows it
    QString title;
    QRect place; // on the screen, the window's own area without its frame
};

// Whether the table of a game can be watched here: X11, with the Composite,
// Damage and XFixes extensions (MIT-SHM spares a copy where the server has it).
enum class CaptureSupport { Ready, NoX11, NoExtensions };
CaptureSupport TableCaptureSupport();

// The other programs' windows on the screen, topmost first (none off X11).
QList<GameWindow> GameWindows();

// Reads a rectangle of one window's own pixels, whatever covers it on the screen
// (Composite), when Damage says it changed and two reads a moment apart agree.
// A still window costs nothing, nor does one that keeps redrawing beside the
// rectangle; one that redraws it all the time (an OpenGL game) is asked about
// its damage at most ten times a second.
class TableCapture : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // A card sliding in damages its area on every frame: read once it has rested
    // this long, and taken once a second read as long after shows the same.
    static constexpr int StillMs = 60;
    // While damage keeps coming in the area, how often it is taken.
    static constexpr int TakeMs = 100;

    TableCapture(quint32 window, const QRect &area, QObject *parent = nullptr);
    ~TableCapture() override;

    // False when the window is gone or cannot be read.
    bool start();
    quint32 window() const { return m_window; }
    // The rectangle read, in the window's own coordinates.
    QRect area() const { return m_area; }
    QSize windowSize() const { return m_size; }
    // The area now; a null image when the window cannot be read (gone, unmapped).
    QImage grab();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void still(const QImage &area);
    // The window took another size: the area was scaled with it.
    void resized();
    void hidden();
    void gone();

private:
    void stop();
    void release();
    void readWhenStill();
    void take();
    QImage grabPlain();
    quint32 m_window;
    QRect m_area;
    QImage m_unconfirmed; // read once still, waiting for a second read to agree
    QImage m_confirmed;   // the last look handed on
    QSize m_size;
    QTimer m_stillTimer;
    QTimer m_takeTimer;
    QElapsedTimer m_lastTake;
    quint32 m_region = 0; // the damage taken, as a region of the server's
    bool m_started = false;
    bool m_mapped = true;
    quint32 m_damage = 0;
    quint32 m_segment = 0;
    int m_shmId = -1;
    void *m_shm = nullptr;
    qsizetype m_shmSize = 0;
    bool m_shmFailed = false; // MIT-SHM advertised but not working: plain reads
};
