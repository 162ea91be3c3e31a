#include "platform/worker_thread.h"

#include <sched.h>

namespace platform {

void PrepareWorkerThread() { (void)::unshare(CLONE_FILES); }

}  // namespace platform
