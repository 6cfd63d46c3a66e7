// The server's logging category. Log lines never carry a token or the contents of a row.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAppServer)
