#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <array>
#include <optional>

class QWidget;

// Colours are packed as red + 256 * green + 65536 * blue.
QRgb PackedToRgb(int packed);
int RgbToPacked(QRgb rgb);

// The 256 stroke colours of a gradient from start (left) to end (right).
std::array<QRgb, 256> GradientStrokeColors(int startColour, int endColour);

// Paints a left-to-right gradient over the window's client area, on a window
// that keeps a retained canvas. A minimised window is left as it is.
void PaintHGradient(QWidget *window, int startColour, int endColour);

// The main window's background styles.
enum class BackgroundStyle { Solid, Gradient, Texture };
// The style a stored number names (the FrmMainBackStyle setting, 0..2); none for another number.
std::optional<BackgroundStyle> BackgroundStyleFromNumber(int number);

// Paints the main window's background in the chosen style; a number that names
// no style leaves the background as it is.
void PaintBackground(QWidget *window);

// Columns and rows of tiles drawn for a window's outer size and a tile size in
// pixels: always one more than fits, so the tiles reach past the edges.
QSize TileGrid(QSize outerPixels, QSize tilePixels);

// A built-in texture, 101..150, at the resolution that suits the screen.
QImage TextureImage(int number);
