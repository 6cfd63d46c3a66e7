// simdjson's DOM parser validates the whole text (grammar, escapes, UTF-8, surrogate pairs)
// before anything is read from it; the tree is then turned into the QJsonValue the decoder gives.
#include "SimdjsonOracle.h"

#include <simdjson.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <cmath>

namespace kov::fuzz {

namespace {

constexpr int kDepthMargin = 8;

// QString::fromUtf8 would drop a U+FEFF that starts the text, as a byte order mark.
QString text(std::string_view view) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(view.data(), qsizetype(view.size())));
}

// Qt keeps a number of integral value within 64 bits as an integer, however it was written
// (1.0, 1e2), and QJsonValue's comparison tells integers from doubles.
QJsonValue number(double value) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::trunc(value) == value && value >= -kTwoTo63 && value < kTwoTo63) return qint64(value);
    return value;
}

struct Walk {
    int maxDepth = 0;
    bool zeroDouble = false;
};

QJsonValue toJson(simdjson::dom::element element, int depth, Walk& walk) {
    using simdjson::dom::element_type;
    walk.maxDepth = std::max(walk.maxDepth, depth);
    switch (element.type()) {
        case element_type::ARRAY: {
            QJsonArray array;
            const simdjson::dom::array children = element.get_array().value_unsafe();
            for (simdjson::dom::element child : children)
                array.append(toJson(child, depth + 1, walk));
            return array;
        }
        case element_type::OBJECT: {
            QJsonObject object;
            const simdjson::dom::object members = element.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair member : members)
                object.insert(text(member.key), toJson(member.value, depth + 1, walk));
            return object;
        }
        case element_type::STRING:
            return text(element.get_string().value_unsafe());
        case element_type::INT64:  // kept exact, as Qt keeps integers that fit in 64 bits
            return qint64(element.get_int64().value_unsafe());
        case element_type::UINT64:
            return number(double(element.get_uint64().value_unsafe()));
        case element_type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            if (value == 0) walk.zeroDouble = true;
            return number(value);
        }
        case element_type::BOOL:
            return element.get_bool().value_unsafe();
        case element_type::NULL_VALUE:
            break;
    }
    return QJsonValue(QJsonValue::Null);
}

}  // namespace

OracleVerdict askSimdjson(QByteArrayView bytes) {
    using Kind = OracleVerdict::Kind;
    static simdjson::dom::parser parser;
    const simdjson::padded_string padded(bytes.data(), size_t(bytes.size()));
    simdjson::dom::element root;
    const simdjson::error_code error = parser.parse(padded).get(root);
    if (error == simdjson::DEPTH_ERROR) return {Kind::TooDeep, {}};
    if (error == simdjson::NUMBER_ERROR) return {Kind::NumberRefused, {}};
    if (error) return {Kind::Refused, {}};
    Walk walk;
    QJsonValue value = toJson(root, 1, walk);
    if (walk.maxDepth > 1024 - kDepthMargin) return {Kind::TooDeep, {}};
    return {Kind::Accepted, std::move(value), walk.zeroDouble};
}

}  // namespace kov::fuzz
