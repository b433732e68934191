#pragma once

// The program keeps positions and sizes in twips (1/1440 inch); pixels appear
// only where a widget is touched.
double TwipsPerPixelX();
double TwipsPerPixelY();

int PixelsFromTwipsX(double twips);
int PixelsFromTwipsY(double twips);

// Rounds halves to the even neighbour.
int RoundHalfEven(double value);
