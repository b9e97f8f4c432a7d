// The framing reader on arbitrary bytes: every read consumes at least one
// byte or reports the end, the buffer is never overrun (the sanitizer
// watches) and never grows past the limit, a message read is read whole,
// what is skipped is never more than what was given, and the end stays the
// end.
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
  long long skipped = 0, bodies = 0;
  while (request.Init()) {
    Check(++reads <= size);
    Check(request.m_capacity >= LSRequest::kInitialCapacity);
    Check(request.m_capacity <= LSRequest::kMaxContentLength + LSRequest::kInitialCapacity);
    Check(request.m_readLen == request.m_contentLength);
    Check(strnlen(request.m_pBuffer, request.m_capacity) < (size_t)request.m_capacity);
    Check(request.m_skippedLength >= 0);
    skipped += request.m_skippedLength;
    bodies += request.m_readLen;
    Check(skipped + bodies <= (long long)size);
    // As the request loops do with every body.
    JsonEnding ending;
    JsonRoot root = Json::CreateJson(request.m_pBuffer, ending);
    Check(ending.whole || !ending.cut || root.m_pRoot);
  }
  Check(request.m_skippedLength >= 0 && skipped + request.m_skippedLength <= (long long)size);
  Check(request.m_pBuffer[0] == '\0');
  Check(!request.Init());
  fclose(in);
  return 0;
}
