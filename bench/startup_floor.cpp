// Start-up floor: loads ICU, libcrypto and libdeflate as dirscry does, then
// prints what "dirscry -vs" prints. Nothing is initialised in any library.
#include <libdeflate.h>
#include <openssl/crypto.h>
#include <unicode/ucol.h>
#include <unicode/uversion.h>

#include <cstdio>

// Addresses the optimiser cannot drop keep every library a load-time
// dependency, whatever the linker's --as-needed setting.
void* volatile kept[] = {
    reinterpret_cast<void*>(&OpenSSL_version_num),
    reinterpret_cast<void*>(&libdeflate_crc32),
    reinterpret_cast<void*>(&u_getVersion),
    reinterpret_cast<void*>(&ucol_open),
};

int main() {
  std::fputs("1.1", stdout);
  return 0;
}
