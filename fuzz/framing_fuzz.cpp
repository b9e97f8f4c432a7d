// The framing reader on arbitrary bytes: every read consumes at least one
// byte or reports the end, the buffer is never overrun (the sanitizer
// watches) and never grows past the limit, and the end stays the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Json.h"
#include "LSRequest.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen takes no empty buffer
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!in) return 0;
  LSRequest request(in);
  size_t reads = 0;
  while (request.Init()) {
    Check(++reads <= size);
    Check(request.m_capacity >= LSRequest::kInitialCapacity);
    Check(request.m_capacity <= LSRequest::kMaxContentLength + LSRequest::kInitialCapacity);
    Check(request.m_readLen <= request.m_contentLength || request.m_contentLength == 0);
    Check(strnlen(request.m_pBuffer, request.m_capacity) < (size_t)request.m_capacity);
    // As the request loop does with every body.
    JsonRoot root = Json::CreateJson(request.m_pBuffer);
  }
  Check(request.m_pBuffer[0] == '\0');
  Check(!request.Init());
  fclose(in);
  return 0;
}
