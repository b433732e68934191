#pragma once

#include "model/text/textid.h"

#include <QByteArray>
#include <QHash>
#include <QLocale>
#include <QString>
#include <optional>

// The program's texts, keyed by string id. A translation is another table file.
std::optional<QString> LookupString(int id);

// The text of an id the table is known to hold; empty for any other id.
QString ResString(int id);
inline QString ResString(TextId id)
{
    return ResString(static_cast<int>(id));
}

// The texts of the locale's language over the English ones, text by text, from
// the tables in a folder (en_US.json, de_DE.json, ...); English alone when the
// language has no table. False, keeping the current table, without an English one.
bool LoadStringTableFor(const QLocale &locale, const QString &folder = QStringLiteral(":/strings"));

// Replaces the table by the one in a JSON file ({"102": "text", ...}).
// Returns false, keeping the current table, when the file cannot be read.
bool LoadStringTable(const QString &path);

// The table in a JSON file's bytes: entries whose key is no number or whose
// value is no text are left out; none when the bytes hold no JSON object.
std::optional<QHash<int, QString>> ParseStringTable(const QByteArray &json, QString *error = nullptr);

// Number conversions used on the ids written into window designs.
// Whole-number: the complete text must be an integer.
std::optional<int> WholeNumber(const QString &text);
// Leading-number: the decimal number at the start of the text, blanks ignored,
// an exponent (E or D) included; 0 when there is none.
double LeadingNumber(const QString &text);
