#pragma once
// The operating-system services the program uses, in its own vocabulary
// (UTF-8 strings, day-number date-times, attribute bits, 16-colour pairs).
// Each service area has its own header here and one implementation per
// target in posix/ and windows/; nothing outside this folder includes a
// system header.
#include "platform/date_time.h"
#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/clock.h"
#include "platform/collation.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/file_identity.h"
#include "platform/dir_check.h"
#include "platform/version_resource.h"
#include "platform/file_io.h"
#include "platform/digest.h"
#include "platform/crc32.h"
#include "platform/processors.h"
#include "platform/interrupt.h"
