#pragma once
// ICU, opened from the system's shared libraries when a run first needs it
// (a locale sort of non-ASCII names, a language name, a code page) rather
// than linked into the program: its data is most of the program's size, and
// most runs use none of it (see bench/README.md). The headers give the
// functions' types only; every call goes through IcuFunctions.
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <string>

#include "platform/posix/shared_library.h"

// ICU's headers rename each function after its version (ucol_open is the
// symbol ucol_open_72 with ICU 72), so the text of the expanded name is the
// symbol to resolve, whichever ICU the program is built against.
#define DSC_ICU_TEXT(x) #x
#define DSC_ICU_EXPANDED_TEXT(x) DSC_ICU_TEXT(x)

namespace platform::posix {

// The shared libraries of the ICU the program was built against: the
// common one (locales, strings, converters) and the one with collation.
inline constexpr char kIcuCommonFileName[] = "libicuuc.so." DSC_ICU_EXPANDED_TEXT(U_ICU_VERSION_MAJOR_NUM);
inline constexpr char kIcuI18nFileName[] = "libicui18n.so." DSC_ICU_EXPANDED_TEXT(U_ICU_VERSION_MAJOR_NUM);

// The ICU functions the program uses, resolved from the opened libraries.
struct IcuFunctions {
  // libicuuc
  decltype(&uloc_getDefault) LocGetDefault = nullptr;
  decltype(&uloc_getLocaleForLCID) LocGetLocaleForLcid = nullptr;
  decltype(&uloc_getDisplayName) LocGetDisplayName = nullptr;
  decltype(&u_strFromUTF8WithSub) StrFromUtf8WithSub = nullptr;
  decltype(&u_strToUTF8WithSub) StrToUtf8WithSub = nullptr;
  decltype(&u_strFoldCase) StrFoldCase = nullptr;
  decltype(&ucnv_open) CnvOpen = nullptr;
  decltype(&ucnv_close) CnvClose = nullptr;
  decltype(&ucnv_convertEx) CnvConvertEx = nullptr;
  // libicui18n
  decltype(&ucol_open) ColOpen = nullptr;
  decltype(&ucol_close) ColClose = nullptr;
  decltype(&ucol_setStrength) ColSetStrength = nullptr;
  decltype(&ucol_strcoll) ColStrcoll = nullptr;
  decltype(&ucol_getSortKey) ColGetSortKey = nullptr;
};

// The two shared libraries opened by their file names (dlopen) with every
// function of IcuFunctions resolved. Libraries that cannot be opened or lack
// one of them are not an exception: Loaded() is false, Error() holds the
// loader's message, and no function is set (what was opened is closed
// again). Loaded libraries stay loaded until the process ends (ICU keeps
// caches of its own). Once constructed, every member may be read from any
// thread.
class IcuLibrary : public LoadedFunctions<IcuFunctions> {
 public:
  IcuLibrary(const char* commonFileName, const char* i18nFileName);
};

// The system's ICU (kIcuCommonFileName, kIcuI18nFileName), opened by the
// first call. May be called from any thread: concurrent first calls open it
// once and all see the same answer, a failed one included (it is not
// retried).
const IcuLibrary& SystemIcuLibrary();

// SystemIcuLibrary()'s functions, for a caller that cannot do its work
// without them: when ICU could not be loaded, throws std::runtime_error
// "Cannot load ICU (<the loader's message>)", which ends the run with that
// one line.
const IcuFunctions& RequireIcu();

}  // namespace platform::posix
