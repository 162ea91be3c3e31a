// Start-up floor: a C++ program that loads the C++ runtime (and only that)
// and prints what "dirscry -vs" prints.
#include <iostream>

int main() {
  std::cout << "1.1";
  return 0;
}
