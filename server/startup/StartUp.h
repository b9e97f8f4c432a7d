// The start-up of ovls before its request loop, once the platform and the
// log exist: the interpreter's home folder (stored, recorded in
// "orvane.cnf", its library folder listed) and the locale.
#pragma once

void StartUp(int argc, char* argv[]);

// Keeps the memory that requests free for the next requests instead of
// handing it back to the system after each one.
void KeepFreedMemory();
