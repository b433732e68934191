#pragma once

#include "ui/deck/cardimage.h"

// One of the strip's two menu pictures: a push button to the keyboard and to
// screen readers. A left click, Space or Return, or a screen reader's press
// action asks for its menu.
class MenuPicture : public CardImage {
    Q_OBJECT

public:
    explicit MenuPicture(QWidget *parent = nullptr);

    // What the button's press does: asks for the menu, at the picture.
    void press();

signals:
    // A left click asks for the menu at the mouse; a key or a screen reader at the picture.
    void menuRequested(bool atPicture);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
