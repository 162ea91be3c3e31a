/*
 * Supplies an empty body: the calling thread is left as it was.
 */
#include "platform/worker_thread.h"

namespace platform {

void PrepareWorkerThread() {}

}  // namespace platform
