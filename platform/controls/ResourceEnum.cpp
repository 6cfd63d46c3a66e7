/*
 * Turns a resource value into a list of strings, refusing an array that holds anything else.
 */
#include "ResourceEnum.h"

#include <QJsonArray>

QStringList StringListFromResource(const QJsonValue& value) {
    // Split keeps empty parts, so an empty text gives one empty item, not an empty list.
    if (!value.isArray()) return value.toString().split(QLatin1Char('\n'));
    QStringList items;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            throw EResourceError(QStringLiteral("Lista de textos com um item que não é texto."));
        items.append(item.toString());
    }
    return items;
}
