// The remote data modules a server offers, by registered name.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "rpc/RemoteDataModule.h"

namespace kov::appserver {

class Database;

class ModuleRegistry {
public:
    using Factory = std::function<std::unique_ptr<RemoteDataModule>(Database&)>;

    // The modules of this server: "KOV13000.rdmCalendOper".
    static ModuleRegistry standard();

    void add(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    bool contains(const QString& name) const { return m_factories.contains(name); }
    // A fresh instance working on `database`; null for an unknown name.
    std::unique_ptr<RemoteDataModule> create(const QString& name, Database& database) const;

private:
    QHash<QString, Factory> m_factories;
};

}  // namespace kov::appserver
