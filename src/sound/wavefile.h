#pragma once

#include <QString>
#include <optional>

// The length in seconds of a RIFF/WAVE file with PCM or float data; none for
// anything that is not such a file (missing, a folder, garbage, empty).
std::optional<double> WaveDuration(const QString &path);
