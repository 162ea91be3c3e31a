#pragma once
// Opening a shared library at run time and resolving its functions: what the
// libraries opened on first use (libcrypto, ICU) have in common. Used only by
// the implementations in this folder.
#include <string>

namespace platform::posix {

// dlopen with every symbol bound at once (RTLD_NOW: nothing is left to bind
// on a worker thread's first call) and kept out of the global namespace.
// Null when it cannot be opened; error then holds the loader's message.
void* OpenSharedLibrary(const char* fileName, std::string& error);

void CloseSharedLibrary(void* handle);

// Sets function to the library's symbol name. None of the functions resolved
// is ever null in a real library, so a null answer means the symbol is
// missing: false, with the loader's message in error.
bool ResolveAddress(void* handle, const char* name, void*& address, std::string& error);

// What a library opened on first use offers its callers: whether it loaded,
// its functions (meaningful only when loaded) and otherwise the loader's
// message ("libicuuc.so.72: cannot open shared object file: ...", "...:
// undefined symbol: ..."). The loader's constructor fills the members.
template <typename FunctionTable>
class LoadedFunctions {
 public:
  LoadedFunctions() = default;
  LoadedFunctions(const LoadedFunctions&) = delete;
  LoadedFunctions& operator=(const LoadedFunctions&) = delete;

  bool Loaded() const { return loaded_; }
  const FunctionTable& Functions() const { return functions_; }
  const std::string& Error() const { return error_; }

 protected:
  bool loaded_ = false;
  std::string error_;
  FunctionTable functions_;
};

template <typename Function>
bool ResolveFunction(void* handle, const char* name, Function& function, std::string& error) {
  void* address = nullptr;
  if (!ResolveAddress(handle, name, address, error)) return false;
  function = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace platform::posix
