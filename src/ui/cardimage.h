#pragma once

#include <QPixmap>
#include <QWidget>

// A windowless picture that stretches its pixmap to its own size and carries a
// tag text. Used for the cards and the two menu pictures.
class CardImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag WRITE setTag)

public:
    explicit CardImage(QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

signals:
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_tag;
    QPixmap m_picture;
};
