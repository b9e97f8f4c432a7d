// ovls: the Orvane language server, speaking LSP on standard input and
// output.
#include <csignal>
#include <cstdio>

#include "LSRequest.h"
#include "OVLanguageServer.h"
#include "StartUp.h"

int main(int argc, char* argv[])
{
    // A client that goes away must not kill the server in the middle of a
    // write; the loop then ends at the end of its input.
    signal(SIGPIPE, SIG_IGN);

    StartUp(argc, argv);

    InitHandleMap();
    LSRequest request(stdin);
    int status = RunRequestLoop(request);
    fflush(stdout);
    return status;
}
