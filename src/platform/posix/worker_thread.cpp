#include "platform/worker_thread.h"

#include <sched.h>

namespace platform {

void PrepareWorkerThread() {
#ifndef __SANITIZE_THREAD__
  (void)::unshare(CLONE_FILES);
#endif
  // ThreadSanitizer takes a descriptor number for one object in every
  // thread, so descriptors of separate tables would look like races: its
  // build keeps the shared table.
}

}  // namespace platform
