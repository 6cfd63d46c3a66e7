// Category "kov.appserver", enabled for info and above by default.
#include "base/Log.h"

Q_LOGGING_CATEGORY(lcAppServer, "kov.appserver", QtInfoMsg)
