// The string table's JSON, and a replacement table loaded from it.
#include "model/text/stringtable.h"
#include "fuzzcheck.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<QHash<int, QString>> table = ParseStringTable(json, &error);
    if (!table) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // Written back as a table file, it reads the same.
    QJsonObject object;
    for (auto it = table->begin(); it != table->end(); ++it)
        object.insert(QString::number(it.key()), it.value());
    const std::optional<QHash<int, QString>> again = ParseStringTable(QJsonDocument(object).toJson());
    FUZZ_CHECK(again && *again == *table);
    return 0;
}
