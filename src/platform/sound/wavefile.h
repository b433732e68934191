#pragma once

#include <QString>
#include <optional>

class QIODevice;

// The length in seconds of a RIFF/WAVE file with PCM or float data; none for
// anything that is not such a file (missing, a folder, garbage, empty).
std::optional<double> WaveDuration(const QString &path);

// The same for the bytes of a random-access device open for reading, from its start.
std::optional<double> WaveDuration(QIODevice &device);
