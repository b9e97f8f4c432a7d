// ovdebug: the Orvane debug adapter, speaking DAP on standard input and
// output.
#include "LSRequest.h"

int main() {
  // Reads messages until the input ends; nothing is answered yet.
  LSRequest request(stdin);
  while (request.Init()) {
  }
  return 0;
}
