// Reading enumerated and list-valued properties from a form resource.
#pragma once

#include <QJsonValue>
#include <QLatin1String>
#include <QStringList>
#include <array>
#include <utility>

#include "core/Exceptions.h"

template <class E>
using TEnumName = std::pair<const char*, E>;

// The enumerator whose resource name is the value's text; an unknown name is a resource error,
// so that a typo in a resource is loud.
template <class E, std::size_t N>
E EnumFromResource(const QJsonValue& value, const std::array<TEnumName<E>, N>& names) {
    const QString text = value.toString();
    for (const auto& [name, e] : names)
        if (text == QLatin1String(name)) return e;
    throw EResourceError(QStringLiteral("Valor desconhecido: %1").arg(text));
}

// A list of strings written as a JSON array of strings, or as one text with a line per item.
QStringList StringListFromResource(const QJsonValue& value);
