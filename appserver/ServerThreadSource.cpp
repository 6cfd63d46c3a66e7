/*
 * Supplies a factory that builds one source per call, holding `context` by reference and sharing
 * ownership of `httpState`.
 */
#include "ServerThreadSource.h"

namespace kov::appserver {

SessionSourceFactory ServerThreadSource::factory(const ServerContext& context,
                                                 std::shared_ptr<const HttpState> httpState) {
    return [&context, httpState](int number) {
        return std::make_unique<ServerThreadSource>(number, context, httpState);
    };
}

}  // namespace kov::appserver
