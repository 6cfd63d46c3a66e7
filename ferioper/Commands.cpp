#include "Commands.h"

namespace Commands {

const std::vector<TCommand>& All() {
    static const std::vector<TCommand> commands{
        {"feriados", "feriados ANO [--facultativos]", &Holidays},
        {"aplicar",
         "aplicar (--feriados ANO [--facultativos] | --de DATA --ate DATA --descricao TEXTO)\n"
         "          (--para CODIGOS | --todos) [--simular]",
         &Apply},
        {"exportar", "exportar CODIGO [--ano ANO] [--formato ical|csv] [--arquivo ARQUIVO]",
         &Export},
        {"importar", "importar ARQUIVO [--formato ical|csv] (--para CODIGOS | --todos) [--simular]",
         &Import},
        {"copiar", "copiar CODIGO ANO (--para CODIGOS | --todos) [--simular]", &Copy},
        {"historico",
         "historico CODIGO [--de DATA] [--ate DATA]\n"
         "          historico [CODIGO] --expurgar-antes DATA",
         &History},
        {"assinatura",
         "assinatura criar CODIGO | assinatura listar CODIGO\n"
         "          assinatura revogar CODIGO [ID]",
         &Subscription},
    };
    return commands;
}

const TCommand* Find(const QString& name) {
    for (const TCommand& command : All())
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

}  // namespace Commands
