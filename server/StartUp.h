// The start-up of ovls before its request loop: the platform, the log, the
// interpreter's home folder (stored, recorded in "orvane.cnf", its library
// folder listed) and the locale.
#pragma once

void StartUp(int argc, char* argv[]);
