#pragma once

#include <QPixmap>
#include <QWidget>

// A windowless picture that stretches its pixmap to its own size. Used for the
// cards and the two menu pictures.
class CardImage : public QWidget {
    Q_OBJECT

public:
    explicit CardImage(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    // A seat's letter in the face's corner (View > Holders); empty for none.
    const QString &corner() const { return m_corner; }
    void setCorner(const QString &letter);
    // Where a face is in play twice: the copies of it left (1 or 2) in the
    // face's upper corner; 0 shows none.
    int copies() const { return m_copies; }
    void setCopies(int copies);

signals:
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_scaled;
    qint64 m_scaledFrom = 0;
    QString m_corner;
    int m_copies = 0;
};
