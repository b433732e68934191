/*
 * Holds the program's texts in one shared table of integer ids to strings, built from the bundled
 * English JSON the first time anything calls Table(). ReadTable opens a file, hands its bytes to
 * ParseStringTable and logs why a file yields no table. The two loaders swap the whole shared
 * table only after a read succeeds, so a failed load leaves the old texts in place, and
 * LookupString and ResString read that same table. Two text-to-number helpers for ids written into
 * window designs close the file.
 */
#include "model/text/stringtable.h"
#include "model/base/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

std::optional<QHash<int, QString>> ReadTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcData).noquote() << "The string table" << path << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    QString error;
    std::optional<QHash<int, QString>> table = ParseStringTable(file.readAll(), &error);
    if (!table)
        qCWarning(lcData).noquote() << "The string table" << path << "holds no table:" << error;
    return table;
}

QHash<int, QString> &Table()
{
    // Built once on first use; a missing or broken English resource leaves an empty table, so
    // every lookup then finds nothing instead of failing.
    static QHash<int, QString> table =
        ReadTable(QStringLiteral(":/strings/en_US.json")).value_or(QHash<int, QString>());
    return table;
}

} // namespace

std::optional<QHash<int, QString>> ParseStringTable(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        // A parse failure reports Qt's message with its byte offset; valid JSON that is an array
        // or a bare value gets the fixed text instead.
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)
                         : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    QHash<int, QString> table;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isNumber = false;
        // A key such as "102" becomes id 102; a key such as "abc" fails toInt and is skipped, as
        // is any entry whose value is not a string.
        const int id = it.key().toInt(&isNumber);
        if (isNumber && it.value().isString())
            table.insert(id, it.value().toString());
    }
    return table;
}

std::optional<QString> LookupString(int id)
{
    const auto it = Table().constFind(id);
    if (it == Table().constEnd())
        return std::nullopt;
    return *it;
}

QString ResString(int id)
{
    return LookupString(id).value_or(QString());
}

bool LoadStringTableFor(const QLocale &locale, const QString &folder)
{
    std::optional<QHash<int, QString>> table = ReadTable(folder + QStringLiteral("/en_US.json"));
    if (!table)
        return false;
    // The language's own table, else one of another country with the same
    // language; its texts replace the English ones it has.
    const QString name = locale.name();
    QString path = folder + QLatin1Char('/') + name + QStringLiteral(".json");
    if (!QFileInfo::exists(path)) {
        // For "de_AT" with no de_AT.json this matches de_*.json, and the first file listed is
        // used.
        const QString language = name.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
        const QStringList others = QDir(folder).entryList({language + QStringLiteral("*.json")}, QDir::Files);
        path = others.isEmpty() ? QString() : folder + QLatin1Char('/') + others.first();
    }
    // English is already the base, so an en_US match is not read twice; insert lets the
    // translation's ids override the English ones, while ids it lacks keep their English text.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral("/en_US.json"))) {
        if (const std::optional<QHash<int, QString>> translated = ReadTable(path))
            table->insert(*translated);
    }
    // The shared table changes only here, after the English file was read successfully.
    Table() = std::move(*table);
    return true;
}

bool LoadStringTable(const QString &path)
{
    std::optional<QHash<int, QString>> table = ReadTable(path);
    if (!table)
        return false;
    Table() = std::move(*table);
    return true;
}

std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the text are trimmed first, and toInt rejects any trailing text, so "12a"
    // gives none.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

double LeadingNumber(const QString &text)
{
    QString compact;
    for (QChar c : text) {
        // Blanks anywhere are dropped, not just at the ends, so "1 2.5" reads as 12.5.
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact.append(c);
    }
    int i = 0;
    const int n = compact.size();
    // Only ASCII digits count; any other Unicode digit stops the number.
    const auto digitAt = [&](int k) { return k < n && compact[k].isDigit() && compact[k].unicode() < 128; };
    QString number;
    if (i < n && (compact[i] == QLatin1Char('+') || compact[i] == QLatin1Char('-')))
        number.append(compact[i++]);
    bool anyDigit = false;
    while (digitAt(i)) {
        number.append(compact[i++]);
        anyDigit = true;
    }
    if (i < n && compact[i] == QLatin1Char('.')) {
        number.append(compact[i++]);
        while (digitAt(i)) {
            number.append(compact[i++]);
            anyDigit = true;
        }
    }
    // A sign or a dot alone, as in "-." or "abc", gives 0.
    if (!anyDigit)
        return 0.0;
    // D counts as an exponent marker and is rewritten as e, so "1.5D2" gives 150; an exponent with
    // no digits, as in "3e+", is dropped, leaving 3.
    if (i < n && QStringLiteral("EeDd").contains(compact[i])) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (compact[j] == QLatin1Char('+') || compact[j] == QLatin1Char('-')))
            exponent.append(compact[j++]);
        bool expDigit = false;
        while (digitAt(j)) {
            exponent.append(compact[j++]);
            expDigit = true;
        }
        if (expDigit)
            number.append(exponent);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A value that overflows, as in "1e999", gives 0 instead of infinity.
    return ok && std::isfinite(value) ? value : 0.0;
}
