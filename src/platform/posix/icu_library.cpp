/*
 * Opens the two ICU libraries and fills one table of function pointers, all or nothing: a single
 * failed open or lookup leaves the table empty and the object not loaded. SystemIcuLibrary() keeps
 * one such object for the whole process, so its first outcome stands, and RequireIcu() turns a
 * failed load into an exception.
 */
#include "platform/posix/icu_library.h"

#include <stdexcept>

#include "platform/posix/shared_library.h"

namespace platform::posix {

IcuLibrary::IcuLibrary(const char* commonFileName, const char* i18nFileName) {
  // libicui18n needs libicuuc, which the loader finds by the same name:
  // opened first, the common library is the one both use.
  void* common = OpenSharedLibrary(commonFileName, error_);
  void* i18n = common != nullptr ? OpenSharedLibrary(i18nFileName, error_) : nullptr;
  bool complete = i18n != nullptr;
  auto resolve = [&](void* handle, const char* name, auto& function) {
    // The && stops at the first failure: later calls look nothing up, so a null handle never gets
    // here and error_ keeps the message of what failed first.
    complete = complete && ResolveFunction(handle, name, function, error_);
  };
  IcuFunctions& f = functions_;
  resolve(common, DSC_ICU_EXPANDED_TEXT(uloc_getDefault), f.LocGetDefault);
  resolve(common, DSC_ICU_EXPANDED_TEXT(uloc_getLocaleForLCID), f.LocGetLocaleForLcid);
  resolve(common, DSC_ICU_EXPANDED_TEXT(uloc_getDisplayName), f.LocGetDisplayName);
  resolve(common, DSC_ICU_EXPANDED_TEXT(u_strFromUTF8WithSub), f.StrFromUtf8WithSub);
  resolve(common, DSC_ICU_EXPANDED_TEXT(u_strToUTF8WithSub), f.StrToUtf8WithSub);
  resolve(common, DSC_ICU_EXPANDED_TEXT(u_strFoldCase), f.StrFoldCase);
  resolve(common, DSC_ICU_EXPANDED_TEXT(ucnv_open), f.CnvOpen);
  resolve(common, DSC_ICU_EXPANDED_TEXT(ucnv_close), f.CnvClose);
  resolve(common, DSC_ICU_EXPANDED_TEXT(ucnv_convertEx), f.CnvConvertEx);
  resolve(i18n, DSC_ICU_EXPANDED_TEXT(ucol_open), f.ColOpen);
  resolve(i18n, DSC_ICU_EXPANDED_TEXT(ucol_close), f.ColClose);
  resolve(i18n, DSC_ICU_EXPANDED_TEXT(ucol_setStrength), f.ColSetStrength);
  resolve(i18n, DSC_ICU_EXPANDED_TEXT(ucol_strcoll), f.ColStrcoll);
  resolve(i18n, DSC_ICU_EXPANDED_TEXT(ucol_getSortKey), f.ColGetSortKey);
  if (!complete) {
    // Pointers resolved before the failure lead into libraries about to be closed, so they are
    // cleared: if ucol_open were missing, the nine common functions would already be set.
    functions_ = IcuFunctions{};
    CloseSharedLibrary(i18n);  // nothing of them was used
    CloseSharedLibrary(common);
    return;
  }
  loaded_ = true;
}

const IcuLibrary& SystemIcuLibrary() {
  // Initialised exactly once, other threads waiting for it.
  static const IcuLibrary library(kIcuCommonFileName, kIcuI18nFileName);
  return library;
}

const IcuFunctions& RequireIcu() {
  const IcuLibrary& library = SystemIcuLibrary();
  if (!library.Loaded()) throw std::runtime_error("Cannot load ICU (" + library.Error() + ")");
  return library.Functions();
}

}  // namespace platform::posix
