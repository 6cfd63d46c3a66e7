// Component references written in resources: the name of another component of the same owner,
// resolved at once (a form creates every component before it applies any property).
#pragma once

#include <QString>

#include "core/Component.h"
#include "core/Exceptions.h"

// Null for an empty name; EResourceError when the owner has no component of that name and class.
template <class T>
T* ResolveReference(const TComponent& self, const QString& name) {
    if (name.isEmpty()) return nullptr;
    TComponent* owner = self.Owner();
    auto* found = owner ? dynamic_cast<T*>(owner->FindComponent(name)) : nullptr;
    if (!found)
        throw EResourceError(
            QStringLiteral("%1: componente \"%2\" não encontrado ou de classe errada.")
                .arg(self.Name(), name));
    return found;
}
