// The modules net and os: functions only, none with a declared result (the
// class registry's return table types a few of them). `bind` and `accept`
// have two forms each, in their own places.

#include "NormalModule.h"

namespace {

// Success is reported in several ways, so the texts must keep them apart. socket returns an ID or
// net::INVALID_SOCKET; bind, listen and connect return 0 on success, so a plain truth test on them
// reads backwards; recv returns a length, where 0 or less means closed or failed. Parameter texts
// also list optional arguments: recv(s,bytes) is valid although len and flags are named.
// setblocking(s,1) turns blocking off, not on.
constexpr CatalogFunc kNetFuncs[] = {
    {"socket", "af, type, protocol", "", "",
     "Create a socket, returns the socket ID. On failure returns net::INVALID_SOCKET.",
     "var s = net::socket(net::PF_INET,net::SOCK_STREAM);"},
    {"bind", "sid, port", "", "",
     "Bind the socket to a port. ip defaults to 0.0.0.0, returns 0 on success.",
     "net::bind(s,8000);"},
    {"bind", "sid, port, ip", "", "", "Bind the socket to a port and ip. returns 0 on success.",
     "net::bind(s,8000,\"192.168.1.10\");"},
    {"listen", "sid, backlog", "", "",
     "Listen for incoming connections. backlog defaults to 5, returns 0 on success.",
     "net::listen(s);\r\nnet::listen(s,5);"},
    {"accept", "sid", "", "", "Accept a client connection, returns the client socket ID.",
     "var ns = net::accept(s);"},
    {"accept", "sid, socket_addr", "", "",
     "Accept a client connection, fills the peer address into the socket_addr object.",
     "var sa = new net::socket_addr();\r\nvar ns = net::accept(s,sa);\r\nprint \"ip:\" + "
     "sa.ip;\r\nprint \"port:\" + sa.port;"},
    {"connect", "sid, hostname, port", "", "", "Connect to a server. returns 0 on success.",
     "net::connect(s,\"192.168.1.10\",8000);"},
    {"recv", "sid, byteArray, len, flags", "", "",
     "Receive data into the ByteArray, returns the received length. <=0 means the connection was "
     "closed or an error occurred.",
     "var bytes = new ByteArray();\r\nvar rlen = net::recv(s,bytes);\r\n\r\nvar rlen = "
     "net::recv(s,bytes,100);"},
    {"send", "sid, bytes, len, flags", "", "",
     "Send data (string or ByteArray), returns the sent length.",
     "net::send(s,\"hello\");\r\n\r\nvar bytes = new "
     "ByteArray();\r\nbytes.writeString(\"hello\")\r\nnet::send(s,bytes);"},
    {"recvfrom", "sid, byteArray, socket_addr, flags", "", "",
     "UDP: receive data and fill the peer address into the socket_addr object, returns the "
     "received length.",
     "var bytes = new ByteArray();\r\nvar sa = new net::socket_addr();\r\nvar rlen = "
     "net::recvfrom(s,bytes,sa);"},
    {"sendto", "sid, hostname, port, bytes, len, flags", "", "",
     "UDP: send data to a remote address (string or ByteArray), returns the sent length.",
     "net::sendto(s,\"192.168.1.20\",9001,\"hello\");\r\n\r\nvar bytes = new "
     "ByteArray();\r\nbytes.writeString(\"hello\")\r\nnet::sendto(s,\"192.168.1.20\",9001,bytes);"},
    {"closesocket", "sid", "", "", "Close a socket.", "net::closesocket(s);"},
    {"getsockname", "sid", "", "", "Get socket information, returns a net::socket_addr object.",
     "var sa = net::getsockname(s);"},
    {"setsockopt", "sid, level, optname, value", "", "",
     "Set a socket option (level, optname, value).",
     "net::setsockopt(s,net::IPPROTO_IPV6,net::IPV6_V6ONLY,0);"},
    {"getsockopt", "sid, level, optname", "", "", "Get a socket option value (level, optname).",
     "var v = net::getsockopt(s,net::IPPROTO_IPV6,net::IPV6_V6ONLY);"},
    {"setblocking", "sid, noBlock", "", "", "Set blocking mode. noBlock=1 for non-blocking.",
     "net::setblocking(s,1);"},
    {"getlasterr", "", "", "", "Get the last socket error information.", "net::getlasterr();"},
};
// The import line is what a script writes before it can use the net:: prefix seen in the examples.
constexpr CatalogModule kNetModule = {"net", "net module: socket network operations", "import net",
                                      kNetFuncs};

// Results differ between near neighbours. killProcessByID returns a truth value, but
// killProcessByName returns a count, so 0 means nothing was killed. getDirList returns null on
// failure, which is not the same as an empty Array for an empty folder, and stat returns null
// where access would report that the path does not exist. In createProcess, a bool in last place
// is read as the hide-window flag, so createProcess("C:/test.exe",111,"parm2") passes two
// arguments and sets no flag. rmdir needs true as a second argument before it removes child items.
constexpr CatalogFunc kOsFuncs[] = {
    {"systemName", "", "", "",
     "Get the operating system type, returns \"windows\", \"linux\" or \"macos\".",
     "var sys = os::systemName();"},
    {"getProcessID", "", "", "", "Get the current process ID.", "var selfID = os::getProcessID();"},
    {"createProcess", "path, parm", "", "",
     "Launch a process by full path, extra args can be any type, the last bool arg hides the "
     "window (Windows only). Returns the process ID.",
     "var pid = os::createProcess(\"C:/test.exe\",111,\"parm2\")"},
    {"killProcessByID", "processID", "", "",
     "Kill the process with the given ID, returns true on success.", "os::killProcessByID(111)"},
    {"killProcessByName", "processName", "", "",
     "Kill all processes matching the name, returns the number of processes killed.",
     "os::killProcessByName(\"test.exe\")"},
    {"getProcessByName", "processName", "", "",
     "Get all process IDs matching the name, returns an Array.",
     "var array = os::getProcessByName(\"test.exe\")"},
    {"getDirList", "path", "", "",
     "Get the file list under the path, returns an Array of os::DirFile. Returns null on failure.",
     "var array = os::getDirList(\"c:/\")"},
    {"mkdir", "path", "", "", "Create a directory, returns true on success.",
     "os::mkdir(\"c:/111\")"},
    {"rmdir", "path", "", "",
     "Delete a directory. ischild=true also removes child items, returns true on success.",
     "os::rmdir(\"c:/111\")\r\n\r\n//remove child files\r\nos::rmdir(\"c:/111\",true)"},
    {"access", "path", "", "",
     "Check whether the file or directory exists, returns true if it exists.",
     "os::access(\"c:/111\")"},
    {"stat", "path", "", "",
     "Get detailed info of the path, returns an os::DirFile object. Returns null if not found.",
     "os::stat(\"c:/111/1.txt\")"},
    {"remove", "path", "", "", "Remove a file, returns true on success.",
     "os::remove(\"c:/111/1.txt\")"},
    {"rename", "oldPath, newPath", "", "", "Rename a file, returns true on success.",
     "os::rename(\"c:/111/1.txt\",\"c:/111/2.txt\")"},
    {"system", "cmd", "", "", "Run a system command line.", "os::system(\"ECHO hello\")"},
};
// kOsFuncs is named here, so it must stay above this record; a new function needs just a row in
// that table and no change to AddOsModule.
constexpr CatalogModule kOsModule = {"os", "os module: operating system functions", "import os",
                                     kOsFuncs};

}  // namespace

// Functions come in with the module record, so nothing has to happen between NewModule and
// StoreModule.
void NormalModule::AddNetModule() { StoreModule(NewModule(kNetModule)); }
// Independent of AddNetModule: the two share no data beyond the object they are called on, and
// each stores its own module.
void NormalModule::AddOsModule() { StoreModule(NewModule(kOsModule)); }
