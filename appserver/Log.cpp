// Category "kov.appserver", enabled for info and above by default.
#include "Log.h"

Q_LOGGING_CATEGORY(lcAppServer, "kov.appserver", QtInfoMsg)
