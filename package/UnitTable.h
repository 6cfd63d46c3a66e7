// The package's unit table: the platform units the package uses, then its own three units, each
// with a counted initialization and finalization (see PackageInfo.h).
#pragma once

#include "PackageInfo.h"

const TPackageInfoTable& PackageUnitTable();
