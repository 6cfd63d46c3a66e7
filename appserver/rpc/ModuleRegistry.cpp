// Registration of the server's modules.
#include "rpc/ModuleRegistry.h"

#include "calendar/RdmCalendOper.h"
#include "wire/Protocol.h"

namespace kov::appserver {

ModuleRegistry ModuleRegistry::standard() {
    ModuleRegistry registry;
    registry.add(QLatin1String(wire::protocol::kCalendOperModule),
                 [](Database& database) { return std::make_unique<RdmCalendOper>(database); });
    return registry;
}

std::unique_ptr<RemoteDataModule> ModuleRegistry::create(const QString& name,
                                                         Database& database) const {
    const auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : (*it)(database);
}

}  // namespace kov::appserver
