// A value bound to a statement's parameter: NULL, UTF-8 text or an integer. Text is referenced,
// never copied: it must outlive the statement's run and end with a NUL byte (libpq reads text
// parameters up to it), which QByteArray and DayText guarantee.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string_view>

namespace kov::appserver {

class SqlValue {
public:
    enum class Kind { Null, Text, Integer };

    static SqlValue null() { return SqlValue(Kind::Null); }
    static SqlValue text(const QByteArray& utf8) {
        SqlValue value(Kind::Text);
        value.m_text = std::string_view(utf8.constData(), size_t(utf8.size()));
        return value;
    }
    // `nulTerminated` must end with a NUL byte just past its view.
    static SqlValue text(std::string_view nulTerminated) {
        SqlValue value(Kind::Text);
        value.m_text = nulTerminated;
        return value;
    }
    static SqlValue integer(qint64 number) {
        SqlValue value(Kind::Integer);
        value.m_integer = number;
        return value;
    }

    Kind kind() const { return m_kind; }
    std::string_view textValue() const { return m_text; }
    qint64 integerValue() const { return m_integer; }

private:
    explicit SqlValue(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::string_view m_text;
    qint64 m_integer = 0;
};

}  // namespace kov::appserver
