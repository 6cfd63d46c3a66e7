// Qt 6.4 keeps an object's keys in code-point order when its parser reads them as raw UTF-8 and
// in UTF-16 order when it reads them escaped or they are inserted; the two disagree between a
// character above U+FFFF and one from U+E000 to U+FFFF. An object with keys of both kinds can then
// compare unequal to one with the same members, hold a repeated key twice, or miss a key when it
// is looked up. The protocol's keys are ASCII, so the server never meets such an object; the
// fuzzers leave values that hold one out of the comparisons that Qt's order decides.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>

namespace kov::fuzz {

inline bool mayHoldKeysOutOfOrder(const QJsonValue& value) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(),
                           [](const QJsonValue& item) { return mayHoldKeysOutOfOrder(item); });
    }
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    bool aboveFfff = false;
    bool fromE000 = false;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        for (const QChar c : it.key()) {
            aboveFfff = aboveFfff || c.isSurrogate();
            fromE000 = fromE000 || (!c.isSurrogate() && c.unicode() >= 0xE000);
        }
        if (mayHoldKeysOutOfOrder(it.value())) return true;
    }
    return aboveFfff && fromE000;
}

}  // namespace kov::fuzz
