#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <initializer_list>

// The two picture sets of the deck, keyed by card code: set 0 holds the grey
// faces (marked cards), set 1 the white faces (normal cards); German-suited
// while those faces are shown (ShownFaces()).
QPixmap CardPicture(int set, const QString &code);

// Text shown with suit signs ("W: ♠Q ♥10 9") as rich text: escaped, and with
// German-suited faces shown, each French sign replaced by the German one's
// picture, height pixels high (no font has them).
QString WithSuitPictures(const QString &text, int height);
// Whether a text needs those pictures: German faces shown, and a sign in it.
bool ShowsSuitPictures(const QString &text);

// A built-in picture by resource path without extension (":/menu/151"), taking
// the double-resolution file on high-density screens.
QImage BuiltInImage(const QString &basePath);
QPixmap BuiltInPicture(const QString &basePath);

// The program's icon at the given pixel sizes: the pictures the icon theme gets at
// install, as PNGs, which spare loading the SVG plugins.
QIcon ProgramIcon(std::initializer_list<int> sizes);
