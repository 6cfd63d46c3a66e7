/*
 * Keeps a catalogue of keyed rows and finds texts by scanning it from the top, for direct callers
 * and for questions put to the application's services. The "Messages" property and direct calls
 * both fill it through SetMessages, whose check lets Msg rely on a bar in every row.
 */
#include "Messages.h"

#include <QDebug>

#include "controls/ResourceEnum.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/Exceptions.h"

KOV_REGISTER_COMPONENT(TMessages)

namespace {

constexpr QChar kSeparator = QLatin1Char('|');

}  // namespace

TMessages::TMessages(TComponent* owner) : TComponent(owner) {
    DeclareProperty("Messages",
                    [this](const QJsonValue& v) { SetMessages(StringListFromResource(v)); });
}

void TMessages::SetMessages(const QStringList& rows) {
    // Every row is checked before rows_ is replaced, so a bad one leaves the previous catalogue in
    // place.
    for (const QString& row : rows)
        if (!row.contains(kSeparator))
            throw EResourceError(
                QStringLiteral("Mensagem sem chave em %1: \"%2\".").arg(Name(), row));
    rows_ = rows;
}

QString TMessages::Msg(const QString& key) const {
    for (const QString& row : rows_) {
        const qsizetype bar = row.indexOf(kSeparator);
        // Only the first bar splits the row: "A|b|c" has the key "A" and the text "b|c".
        if (QStringView(row).left(bar) == key) return row.mid(bar + 1);
    }
    return QLatin1Char('[') + key + QLatin1Char(']');
}

int TMessages::ShowMsgAlert(const QString& key, TMsgDlgType type, const QStringList& buttonKeys,
                            int) const {
    QStringList buttons;
    for (const QString& buttonKey : buttonKeys) buttons << Msg(buttonKey);
    TUserServices* services = Application().Services();
    if (!services) {
        qWarning().noquote() << "Pergunta sem quem responda:" << Msg(key);
        return 0;
    }
    const int answer = services->Ask(Msg(key), type, buttons);
    // Answers count from 1: with two buttons, 1 returns 10, 2 returns 11, and 0 or 3 returns 0.
    if (answer < 1 || answer > buttons.size()) return 0;
    return kFirstButtonResult + answer - 1;
}
