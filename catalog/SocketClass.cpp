// The classes TcpModule and UdpModule.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddSocketClass() {}
