/*
 * Raises the soft open-file limit and reads it back.
 */
#include "net/DescriptorLimit.h"

#include <sys/resource.h>

#include <algorithm>

namespace kov::appserver {

qint64 DescriptorLimit::raiseTo(qint64 wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    const rlim_t target =
        limit.rlim_max == RLIM_INFINITY ? rlim_t(wanted) : std::min(rlim_t(wanted), limit.rlim_max);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < target) {
        // With soft 1024, hard 4096 and 10000 wanted, target is 4096; a refused setrlimit shows in
        // the value read back.
        limit.rlim_cur = target;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? wanted : qint64(limit.rlim_cur);
}

}  // namespace kov::appserver
