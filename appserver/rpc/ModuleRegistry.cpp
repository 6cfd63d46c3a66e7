// Registration of the server's modules.
#include "rpc/ModuleRegistry.h"

#include "calendar/RdmCalendOper.h"
#include "wire/Protocol.h"

namespace kov::appserver {

ModuleRegistry ModuleRegistry::standard(std::function<QString()> feedBaseUrl) {
    ModuleRegistry registry;
    registry.add(QLatin1String(wire::protocol::kCalendOperModule),
                 [feedBaseUrl](Database& database, const SessionIdentity& identity) {
                     return std::make_unique<RdmCalendOper>(
                         database, identity, feedBaseUrl ? feedBaseUrl() : QString());
                 });
    return registry;
}

std::unique_ptr<RemoteDataModule> ModuleRegistry::create(const QString& name, Database& database,
                                                         const SessionIdentity& identity) const {
    const auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : (*it)(database, identity);
}

}  // namespace kov::appserver
