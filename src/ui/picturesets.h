#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <initializer_list>

// The two picture sets of the deck, keyed by card code: set 0 holds the grey
// faces (marked cards), set 1 the white faces (normal cards).
QPixmap CardPicture(int set, const QString &code);

// A built-in picture by resource path without extension (":/menu/151"), taking
// the double-resolution file on high-density screens.
QImage BuiltInImage(const QString &basePath);
QPixmap BuiltInPicture(const QString &basePath);

// The program's icon at the given pixel sizes: the pictures the icon theme gets at
// install, as PNGs, which spare loading the SVG plugins.
QIcon ProgramIcon(std::initializer_list<int> sizes);
