// The remote data modules a server offers, by registered name.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "rpc/RemoteDataModule.h"

namespace kov::appserver {

class Database;
struct SessionIdentity;

class ModuleRegistry {
public:
    // `identity` is the session's, owned by the connection, and outlives the module.
    using Factory =
        std::function<std::unique_ptr<RemoteDataModule>(Database&, const SessionIdentity&)>;

    void add(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    bool contains(const QString& name) const { return m_factories.contains(name); }
    // A fresh instance working on `database` for the session; null for an unknown name.
    std::unique_ptr<RemoteDataModule> create(const QString& name, Database& database,
                                             const SessionIdentity& identity) const;

private:
    QHash<QString, Factory> m_factories;
};

}  // namespace kov::appserver
