// The class WebSocketModule, from the library "lib/ws".

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kWebSocketModuleCtors[] = {
    {"", "WebSocket module. It is a superset of TcpModule: HTTP upgrades the protocol, then TCP handles it. import lib/ws.", "var websocket = new WebSocketModule()"},
};
// The socketid ties these rows together: connect returns it, and sendData, closeSocket,
// getRemoteIP and setSockBuflLen take it. Failure of connect is -1, so a script must compare with
// that value and not test for zero. The message type selects the form of sendData, and the binary
// form has an extra len, which moves ismask from fourth to fifth place. Buffer sizes are in bytes:
// 1024*10 and 1024*15 give 10240 and 15360. With 8 cores, the stated limit of three threads per
// core allows 24.
constexpr CatalogFunc kWebSocketModuleMethods[] = {
    {"setWebSocketAction", "action", "", "", "Set the response action object, whose OnUpgrade/OnAccept/OnClose/OnRecv/OnSend/OnConnect callbacks handle connections.", "wsModule.setWebSocketAction(actobj)"},
    {"start", "", "bool", "", "Start the service, returns true on success.", "wsModule.start()"},
    {"stop", "", "", "", "Stop the service.", "wsModule.stop()"},
    {"setThreadCount", "cnt", "", "", "Set the number of worker threads, default is 5, can be up to CPU cores x3 (resource-heavy).", "wsModule.setThreadCount(8)"},
    {"setMaxConnectCount", "cnt", "", "", "Set the max managed connection count, default is 2048 (large values consume much resource).", "wsModule.setMaxConnectCount(5000)"},
    {"setSockNormalBuflLen", "recvLen, sendLen", "", "", "Set the default socket receive/send buffer size in bytes, default is 4096.", "wsModule.setSockNormalBuflLen(1024*10,1024*15)"},
    {"addListenPort", "port, bindip", "", "", "Add a listening port. bindip: \"0.0.0.0\"=IPv4 all, \"::\"=IPv6 all, \"*\"=IPv4+IPv6.", "wsModule.addListenPort(6060)\nwsModule.addListenPort(6061,\"*\")\n\"0.0.0.0\":ipv4 all\n\"::\":ipv6 all\n\"*\":ipv4 and ipv6 all"},
    {"connect", "req", "int", "", "Actively connect to a server, req is an HttpClientRequest object. Returns the socketid, -1 on failure.", "wsModule.connect(req)\nreq is a HttpClientRequest object."},
    {"sendData", "socketid, WS_MSG_TEXT, str, ismask", "bool", "", "Send text data. type=WS_MSG_TEXT; ismask controls XOR encryption (default off). Returns true on success.", "wsModule.sendData(socketid,WS_MSG_TEXT,\"111\")"},
    {"sendData", "socketid, WS_MSG_BINARY, bytearray, len, ismask", "bool", "", "Send binary data. type=WS_MSG_BINARY; len is the send length; ismask controls XOR encryption (default off). Returns true on success.", "wsModule.sendData(socketid,WS_MSG_BINARY,byteArray,10)"},
    {"closeSocket", "socketid", "bool", "", "Close the socket, returns true on success.", "wsModule.closeSocket(socketid)"},
    {"getRemoteIP", "socketid", "string", "", "Get the remote IP of the socket peer.", "var ip = wsModule.getRemoteIP(socketid)"},
    {"setSockBuflLen", "socketid, recvLen, sendLen", "", "", "Set the receive/send buffer size for a socket, only valid inside OnAccept and OnConnect.", "wsModule.setSockBuflLen(socketid,10*1024,10*1024)"},
    {"getSocketCount", "", "int", "", "Get the number of sockets currently managed.", "wsModule.getSocketCount()"},
};
// The class name lacks any module prefix, and the constructor sample matches that with new
// WebSocketModule(). The library named in the third field is also mentioned in the constructor's
// text, so a change of path touches both.
constexpr CatalogClass kWebSocketClass[] = {
    {"WebSocketModule", true, "lib/ws", kWebSocketModuleCtors, kWebSocketModuleMethods, "", {}},
};
// clang-format on

}  // namespace

// The table is passed as it is, so the texts above are the one place to edit when the class
// changes.
void NormalClass::AddWebSocketClass() { AddCatalogClasses(kWebSocketClass); }
