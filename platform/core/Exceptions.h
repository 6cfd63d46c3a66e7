// Exceptions that handlers throw; the input boundary hands them to Application.HandleException.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A silent abort: the action ends, nothing is shown (the message, if any, was shown already).
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operação abortada")) {}
};

// Misuse of a component: a focus move to a disabled control, an unknown property, and the like.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Malformed or inconsistent form resource.
class EResourceError : public Exception {
public:
    using Exception::Exception;
};

// Raised by datasets and the database layer.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Raised by the server connection and by a failed server result.
class ERemoteError : public Exception {
public:
    using Exception::Exception;
};
