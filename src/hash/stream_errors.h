#pragma once
// Errors of the file stream classes.
#include "support/exception.h"

DSC_DECLARE_EXCEPTION(EStreamError, Exception);
DSC_DECLARE_EXCEPTION(EFCreateError, EStreamError);
DSC_DECLARE_EXCEPTION(EFOpenError, EStreamError);
// A 64-bit size or offset that does not fit the 32-bit form it is passed to.
DSC_DECLARE_EXCEPTION(ERangeError, Exception);
