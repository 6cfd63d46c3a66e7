/*
 * Finds the factory registered under a name with a single hash lookup and runs it on the caller's
 * database and identity.
 */
#include "rpc/ModuleRegistry.h"

namespace kov::appserver {

std::unique_ptr<RemoteDataModule> ModuleRegistry::create(const QString& name, Database& database,
                                                         const SessionIdentity& identity) const {
    const auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : (*it)(database, identity);
}

}  // namespace kov::appserver
