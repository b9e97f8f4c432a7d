// The socket classes TcpModule and UdpModule, from the native library
// "OVSocket.code".

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kTcpModuleCtors[] = {
    {"", "High-performance TCP server/client. Windows uses IOCP, Linux uses epoll, macOS uses poll. Constructor may take a log child name (default log orvane.tcpmodule).", "var tcpModule = new TcpModule()"},
};
// Order matters here: the action, thread count, connection limit, default buffer sizes and
// listening ports must be set before start(). setSockNormalBuflLen sets the default for
// connections, and the example gives 10240 bytes to receive and 15360 to send; setSockBuflLen
// changes one socket and works only inside OnAccept and OnConnect. The thread limit follows the
// processor: with 8 cores it is 24. connect returns -1 on failure, so its result must not be used
// as a truth value.
constexpr CatalogFunc kTcpModuleMethods[] = {
    {"setTcpAction", "action", "", "", "Set the response action object, whose OnAccept/OnClose/OnRecv/OnSend/OnConnect callbacks handle connections. Must be set before start().", "tcpModule.setTcpAction(actobj)"},
    {"start", "", "bool", "", "Start the service, returns true on success.", "tcpModule.start()"},
    {"stop", "", "", "", "Stop the service.", "tcpModule.stop()"},
    {"setThreadCount", "cnt", "", "", "Set the number of worker threads, default is 5, up to CPU cores x3 (resource-heavy). Must be set before start().", "tcpModule.setThreadCount(8)"},
    {"setMaxConnectCount", "cnt", "", "", "Set the max connection count, default is 2048 (large values consume much resource). Must be set before start().", "tcpModule.setMaxConnectCount(5000)"},
    {"setSockNormalBuflLen", "recvLen, sendLen", "", "", "Set the default receive/send buffer size per connection, default is 4096. Must be set before start().", "tcpModule.setSockNormalBuflLen(1024*10,1024*15)"},
    {"addListenPort", "port, bindip", "", "", "Add a listening port and IP, can listen on multiple ports. bindip defaults to 0.0.0.0 (IPv4 all), \"::\"=IPv6 all, \"*\"=IPv4+IPv6. Must be set before start().", "tcpModule.addListenPort(6060)\ntcpModule.addListenPort(6061,\"*\")\n\"0.0.0.0\":ipv4 all\n\"::\":ipv6 all\n\"*\":ipv4 and ipv6 all"},
    {"connect", "ip, port", "int", "", "Actively connect to a TCP server, returns the socketid on success or -1 on failure.", "var s = tcpModule.connect(\"127.0.0.1\",6060)"},
    {"sendData", "socketid, byteArray", "bool", "", "Send a ByteArray to the socket, returns true on success. len defaults to the full content.", "tcpModule.sendData(socketid,byteArray)"},
    {"sendData", "socketid, str", "bool", "", "Send a string to the socket, returns true on success.", "tcpModule.sendData(socketid,\"hello\")"},
    {"closeSocket", "socketid", "bool", "", "Close the socket, returns true on success.", "tcpModule.closeSocket(socketid)"},
    {"getRemoteIP", "socketid", "string", "", "Get the remote IP of the socket peer.", "var ip = tcpModule.getRemoteIP(socketid)"},
    {"getRemotePort", "socketid", "int", "", "Get the remote port of the socket peer.", "var port = tcpModule.getRemotePort(socketid)"},
    {"setSockBuflLen", "socketid, recvLen, sendLen", "", "", "Set the receive/send buffer size for a socket, only valid inside OnAccept and OnConnect.", "tcpModule.setSockBuflLen(socketid,10*1024,10*1024)"},
    {"getSocketCount", "", "int", "", "Get the number of sockets currently managed.", "tcpModule.getSocketCount()"},
    {"openLog", "logname", "", "", "Open the TCP module log output.", "tcpModule.openLog(\"serv\")"},
};
// The parameter field is empty although the text allows a log child name, so the optional argument
// is documented in the description alone.
constexpr CatalogCtor kUdpModuleCtors[] = {
    {"", "High-performance UDP server/client. Constructor may take a log child name (default log orvane.udpmodule).", "var udpModule = new UdpModule()"},
};
// bind returns a socketid here, not 0 for success as net::bind does, so a caller has to compare
// with -1 and keep the ID for sendData and closeSocket. connectSendTo also returns an ID, for the
// socket it creates on a random local port. UDP keeps no connection, which is why sendData takes
// the target ip and port on each call, and why the action object has no OnAccept or OnConnect. The
// action and the receive size must be set before start(); 1024*10 raises the size from 4096 to
// 10240 bytes.
constexpr CatalogFunc kUdpModuleMethods[] = {
    {"setUdpAction", "action", "", "", "Set the response action object, whose OnClose/OnRecv callbacks handle sockets. Must be set before start().", "udpModule.setUdpAction(actobj)"},
    {"start", "", "bool", "", "Start the service, returns true on success.", "udpModule.start()"},
    {"stop", "", "", "", "Stop the service.", "udpModule.stop()"},
    {"setRecvBufLen", "recvLen", "", "", "Set the max received packet size, default is 4096. Must be set before start().", "udpModule.setRecvBufLen(1024*10)"},
    {"bind", "port, bindip", "int", "", "Bind a port and IP, can bind multiple ports. port omitted allocates a random port. bindip: 0.0.0.0 (IPv4 all), \"::\"=IPv6, \"*\"=IPv4+IPv6. Returns the socketid or -1 on failure.", "udpModule.bind(6060)\nudpModule.bind(6061,\"*\")\n\"0.0.0.0\":ipv4 all\n\"::\":ipv6 all\n\"*\":ipv4 and ipv6 all"},
    {"connectSendTo", "ip, port, data", "int", "", "Actively send data to a UDP service, creates a socket with a random local port. data is string or ByteArray. Returns the socketid or -1 on failure.", "udpModule.connectSendTo(\"127.0.0.1\",6060,byteArray)\ndata is string or byteArray"},
    {"sendData", "socketid, ip, port, data", "bool", "", "Send data to a target ip/port through the socket. data is string or ByteArray. Returns true on success.", "udpModule.sendData(socketid,ip,port,byteArray)\ndata is string or byteArray"},
    {"closeSocket", "socketid", "bool", "", "Close the socket, returns true on success.", "udpModule.closeSocket(socketid)"},
    {"openLog", "logname", "", "", "Open the UDP module log output.", "udpModule.openLog(\"serv\")"},
};
// Both rows name the same library, so a change of its name has to be made in both. The module
// field is empty, and scripts therefore write new TcpModule() with no prefix.
constexpr CatalogClass kSocketClass[] = {
    {"TcpModule", true, "OVSocket.code", kTcpModuleCtors, kTcpModuleMethods, "", {}},
    {"UdpModule", true, "OVSocket.code", kUdpModuleCtors, kUdpModuleMethods, "", {}},
};
// clang-format on

}  // namespace

// One call registers both socket classes, since the table holds a row for each.
void NormalClass::AddSocketClass() { AddCatalogClasses(kSocketClass); }
