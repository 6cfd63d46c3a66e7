// Unit Orv_msg: a keyed message catalogue, filled from a form resource. Each row of its Messages
// list is a key, a vertical bar and the text up to the end of the row, as in
// "Oper_ni|Operador deve ser informado.". The text is kept exactly, trailing blanks included. A
// resource writes the list as an array of texts, or as one text with a line per row.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Component.h"
#include "core/UserServices.h"

class TMessages : public TComponent {
    KOV_CLASS(TMessages)
public:
    // What ShowMsgAlert returns for the first answer button; the second gives one more, and so on.
    static constexpr int kFirstButtonResult = 10;

    explicit TMessages(TComponent* owner);

    const QStringList& Messages() const { return rows_; }
    // Raises EResourceError for a row without a vertical bar, which holds no key.
    void SetMessages(const QStringList& rows);

    // The text of the first row with exactly that key (keys are case-sensitive). A missing key
    // gives the key in brackets, "[Chave]", so the gap shows on screen instead of an empty text.
    QString Msg(const QString& key) const;

    // Asks the key's text as a question whose buttons carry the texts of buttonKeys. Returns
    // kFirstButtonResult + the index of the chosen button, or 0 when the question was closed
    // without an answer (also when nobody faces the user). The number is part of the call's
    // shape and has no effect; callers pass 0.
    int ShowMsgAlert(const QString& key, TMsgDlgType type, const QStringList& buttonKeys,
                     int reserved = 0) const;

private:
    QStringList rows_;
};
