// Root of every class that can be an event's Sender.
#pragma once

#include <QString>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class name as the form resources name it ("TPanel", "TfrmCalendOper").
    virtual QString ClassName() const = 0;
};

// Declares ClassName() for a class whose C++ name is its resource name.
#define KOV_CLASS(Name)                  \
public:                                  \
    QString ClassName() const override { \
        return QStringLiteral(#Name);    \
    }
