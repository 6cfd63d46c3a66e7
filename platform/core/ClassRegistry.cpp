/*
 * Maps class names to factories, filled by KOV_REGISTER_COMPONENT as libraries load; a repeated
 * name replaces the earlier factory.
 */
#include "ClassRegistry.h"

#include <map>

#include "Exceptions.h"

namespace {

std::map<QString, TComponentFactory>& Registry() {
    // Built on first use, so registrations during static initialisation find it ready.
    static std::map<QString, TComponentFactory> registry;
    return registry;
}

}  // namespace

void RegisterComponentClass(const QString& className, TComponentFactory factory) {
    Registry()[className] = std::move(factory);
}

TComponent* CreateComponentOfClass(const QString& className, TComponent* owner) {
    auto it = Registry().find(className);
    if (it == Registry().end())
        throw EResourceError(
            QStringLiteral("Classe de componente desconhecida: %1").arg(className));
    return it->second(owner);
}
