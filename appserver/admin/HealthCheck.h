// kov_appserver --check: for monitoring, whether the configured database can be opened and holds
// the schema the server needs, without creating anything.
#pragma once

namespace kov::appserver {

class DatabaseUri;

class HealthCheck {
public:
    // 0 with a line on stdout when the database is reachable and its schema current; 1 with the
    // reason on stderr otherwise. A SQLite file that does not exist is not created.
    static int run(const DatabaseUri& uri);
};

}  // namespace kov::appserver
