// Component classes by the names the form resources use.
#pragma once

#include <QString>
#include <functional>

class TComponent;

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

void RegisterComponentClass(const QString& className, TComponentFactory factory);
// Raises EResourceError for a class that no library registered.
TComponent* CreateComponentOfClass(const QString& className, TComponent* owner);

// Registers a class at load time of the library that defines it.
#define KOV_REGISTER_COMPONENT(Class)                                                              \
    namespace {                                                                                    \
    const bool kRegistered##Class = [] {                                                           \
        RegisterComponentClass(QStringLiteral(#Class),                                             \
                               [](TComponent* owner) -> TComponent* { return new Class(owner); }); \
        return true;                                                                               \
    }();                                                                                           \
    }
