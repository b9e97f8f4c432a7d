// The classes of the HTTP library "lib/http": the server with the request and
// response objects that an action's DoAction receives, then the client
// request and response, cookies and forms.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kHttpServerCtors[] = {
    {"", "HTTP server: serves static files and dynamic interfaces, also usable as a client. Log name defaults to orvane.httpserver.", "var httpServer = new HttpServer()"},
};
// The third and fourth columns give the return type: the third is for built-in types such as
// string or int, the fourth for class names. Here getMIME alone fills one, with Map. Per-domain
// variants are separate rows because they take one more argument, so setRoot(path) and
// setRoot(path, domain) stand side by side. Limits are in plain bytes and seconds: the default
// request size of 1024*500 is 512000 bytes, and the example raises it to 1024*1024, which is
// 1048576.
constexpr CatalogFunc kHttpServerMethods[] = {
    {"addAction", "name, action", "", "", "Add a dynamic interface, name is the interface path, action is an Action object implementing DoAction(request, respon).", "httpServer.addAction(name,actobj)"},
    {"startServer", "port, bindip", "", "", "Start the server. port defaults to 8000; bindip: \"0.0.0.0\"=IPv4 all, \"::\"=IPv6 all, \"*\"=IPv4+IPv6.", "httpServer.startServer(port,bindip)\n\"0.0.0.0\":ipv4 all\n\"::\":ipv6 all\n\"*\":ipv4 and ipv6 all"},
    {"stopServer", "", "", "", "Stop the server.", "httpServer.stopServer()"},
    {"setRoot", "path", "", "", "Set the server root directory (absolute path).", "httpServer.setRoot(path)"},
    {"setRoot", "path, domain", "", "", "Set the root directory for a specific domain (multi-site on one port).", "httpServer.setRoot(path,\"www.example.com\")"},
    {"setThreadCount", "cnt", "", "", "Set the number of response threads, default is 10.", "httpServer.setThreadCount(50)"},
    {"setNormalAction", "actionName", "", "", "Set the default interface executed when accessing the root path without a path.", "httpServer.setNormalAction(\"hello.ov\")"},
    {"setNormalAction", "actionName, domain", "", "", "Set the default interface for a specific domain.", "httpServer.setNormalAction(\"hello.ov\",\"www.example.com\")"},
    {"set404Action", "actionName", "", "", "Set the error (404) response interface, defaults to a built-in page if unset.", "httpServer.set404Action(\"404.ov\")"},
    {"set404Action", "actionName, domain", "", "", "Set the error (404) response interface for a specific domain.", "httpServer.set404Action(\"404.ov\",\"www.example.com\")"},
    {"setOutTime", "second", "", "", "Set the request timeout in seconds, default is 10 seconds.", "httpServer.setOutTime(3)"},
    {"setMaxReqDataLen", "len", "", "", "Set the max request data length in bytes, default is 500K (1024*500).", "httpServer.setMaxReqDataLen(1024 * 1024)"},
    {"openLog", "", "", "", "Open the HTTP server log output.", "httpServer.openLog()"},
    {"closeFileService", "", "", "", "Close the static file download service.", "httpServer.closeFileService()"},
    {"setHttpsCertFile", "CRT_PATH, KEY_PATH", "", "", "Set the HTTPS certificate, after which the service becomes HTTPS. Certificate format is the same as Nginx.", "httpServer.setHttpsCertFile(\"e:/a.crt\",\"e:/a.key\")"},
    {"setHttpsCertFile", "CRT_PATH, KEY_PATH, domain", "", "", "Set the HTTPS certificate for a specific domain.", "httpServer.setHttpsCertFile(\"e:/a.crt\",\"e:/a.key\",\"www.example.com\")"},
    {"setWebSocketModule", "name, wsmodule", "", "", "Bind a WebSocket module to enable WebSocket protocol support.", "httpServer.setWebSocketModule(name,wsmodule)"},
    {"getMIME", "", "", "Map", "Get all supported MIME types, returns a Map (key=extension, value=type).", "var map = httpServer.getMIME()"},
    {"addMIME", "ext, type", "", "", "Add a MIME type, type is auto-detected if omitted.", "httpServer.addMIME(\"txt\");\nhttpServer.addMIME(\"mystyle\",\"text/plain\");"},
    {"removeMIME", "ext", "", "", "Remove a MIME type by extension.", "httpServer.removeMIME(\"txt\");"},
};
// One record with an empty parameter list and null for both texts, unlike the other classes that
// scripts do not create, which pass an empty list instead. The table therefore has a length of
// one, and whatever reads constructor records must expect null in the description and example of
// this one.
constexpr CatalogCtor kHttpServerRequestCtors[] = {
    {"", nullptr, nullptr},
};
// Describes the first argument of DoAction. Parameters from the URL come through the getParm
// family, where the method picks the type: getParm and getParmString both report string,
// getParmInt reports int. Posted content comes through getData or, as a FormData object, through
// getFormData. The latter gives null for other content types, so a script has to test the result
// before using it. The row for getCookie covers index and name together, with one example line for
// each.
constexpr CatalogFunc kHttpServerRequestMethods[] = {
    {"getUrl", "", "string", "", "get request url.", "var url = request.getUrl();"},
    {"getProperty", "name", "string", "", "get request property.", "var v = request.getProperty(\"Content-Type\")"},
    {"getAllProperty", "", "", "Map", "get all request property.", "var proMap = request.getAllProperty()"},
    {"getParm", "name", "string", "", "get parm.convert to string.", "var v = request.getParm(\"k\")"},
    {"getParmString", "name", "string", "", "Get a URL query parameter as a string.", "var v = request.getParmString(\"k\")"},
    {"getParmInt", "name", "int", "", "Get a URL query parameter as an int.", "var v = request.getParmInt(\"k1\")"},
    {"getAllParm", "", "", "Map", "Get all URL query parameters, returns a Map.", "var parmMap = request.getAllParm()"},
    {"getData", "", "string", "", "Get the POST request data.", "var data = request.getData()"},
    {"getRemoteIP", "", "string", "", "Get the client IP address.", "var ip = request.getRemoteIP()"},
    {"getMethod", "", "string", "", "Get the request method, \"GET\" or \"POST\".", "var method = request.getMethod()"},
    {"getCookieCount", "", "int", "", "Get the number of cookies.", "var cnt = request.getCookieCount()"},
    {"getCookie", "idx or key", "", "Cookie", "Get a cookie by index or name.", "var cookie = request.getCookie(0)\nvar cookie = request.getCookie(\"name\")"},
    {"getFormData", "", "", "FormData", "Get the form data when Content-Type is form-urlencoded or multipart, otherwise returns null.", "var formdata = request.getFormData()"},
    {"isKeepAlive", "", "bool", "", "Check whether the connection is kept alive.", "var isKeep = request.isKeepAlive()"},
    {"isHttps", "", "bool", "", "Check whether this is an HTTPS request.", "var isKeep = request.isHttps()"},
};
// Describes the second argument of DoAction, which the examples call respon. The order of calls
// matters to a script: status, headers and cookies belong before flush, since flush is what sends
// the response to the client. No row fills a return-type column, as these calls are used for their
// effect.
constexpr CatalogFunc kHttpServerResponseMethods[] = {
    {"addProperty", "key, value", "", "", "Add a response header.", "respon.addProperty(\"Access-Control-Allow-Origin\",\"*\")"},
    {"addCookie", "cookie", "", "", "Add a Cookie to the response.", "respon.addCookie(new Cookie(\"aaa\",\"bbb\"))"},
    {"setStatus", "status", "", "", "Set the HTTP response status code (e.g. 200, 404).", "respon.setStatus(200)"},
    {"write", "data", "", "", "Write response data (string or ByteArray).", "respon.write(\"hello\")"},
    {"flush", "", "", "", "Send the response to the client.", "respon.flush()"},
};
// The client side starts here. Scripts create this object themselves, while the matching response
// has no constructor and is obtained from flush.
constexpr CatalogCtor kHttpClientRequestCtors[] = {
    {"", "HTTP client request, used with sendRequest() to make a client request.", "var myReq = new HttpClientRequest()"},
};
// A request is built up and then sent: setUrl and setMethod must come before flush, and flush
// yields the HttpClientResponse named in its class column. With keep-alive on, the same object can
// serve several requests, with reset between them and close at the end; reset() clears the
// headers, reset(false) keeps them. The row for setProxy has five parameters, but its first
// example passes three, because account and password are optional. The example for
// setMaxResponseDataLen, 1024*1024*2, allows 2097152 bytes, twice the default of 1MB.
constexpr CatalogFunc kHttpClientRequestMethods[] = {
    {"setMethod", "method", "", "", "Set the request method, \"POST\" or \"GET\".", "myReq.setMethod(\"POST\")"},
    {"setUrl", "url", "", "", "Set the request URL, supports http and https.", "myReq.setUrl(\"http://127.0.0.1/hello.ov\")\nmyReq.setUrl(\"https://www.example.com\")"},
    {"addProperty", "key, value", "", "", "Add a request header.", "myReq.addProperty(\"HOST\",\"127.0.0.1\")"},
    {"getProperty", "key", "string", "", "get http head.", "myReq.getProperty(\"Content-Type\")"},
    {"getAllProperty", "", "", "Map", "get all property.return Map object.", "var proMap = myReq.getAllProperty()"},
    {"addParm", "key, value", "", "", "Add a query/form parameter.", "myReq.addParm(\"k\",\"121\")"},
    {"getParm", "key", "string", "", "Get a query/form parameter.", "myReq.getParm(\"k\")"},
    {"getAllParm", "", "", "Map", "Get all parameters, returns a Map.", "var parmMap = myReq.getAllParm()"},
    {"addCookie", "cookie", "", "", "Add a Cookie to the request.", "myReq.addCookie(new Cookie(\"aaa\",\"bbb\"))"},
    {"getCookieCount", "", "int", "", "Get the number of cookies.", "var cnt = myReq.getCookieCount()"},
    {"getCookie", "idx or key", "", "Cookie", "Get a cookie by index or name.", "var cookie = myReq.getCookie(0)\nvar cookie = myReq.getCookie(\"name\")"},
    {"addData", "data", "", "", "Add POST data (string or ByteArray).", "myReq.addData(\"11221122\")"},
    {"flush", "", "", "HttpClientResponse", "Send the request, returns the HttpClientResponse. Must call setUrl and setMethod first.", "var response = myReq.flush()"},
    {"setOutTime", "seconds", "", "", "Set the request timeout in seconds.", "myReq.setOutTime(5)"},
    {"setKeepAlive", "isKeep", "", "", "Enable or disable keep-alive connection reuse.", "myReq.setKeepAlive(true)"},
    {"reset", "clearHead", "", "", "Reset the request for reuse in keep-alive mode, clearHead=true clears the headers (default true).", "myReq.reset()//parm is true\nmyReq.reset(false)"},
    {"close", "", "", "", "Close the request connection, used in keep-alive mode.", "myReq.close()"},
    {"setProxy", "proxyType, proxyIP, proxyPort, account, pwd", "", "", "Set a proxy. proxyType: \"http\", \"https\" or \"socket5\"; account and pwd are optional.", "myReq.setProxy(\"socket5\",\"111.111.111.111\",4646)\nmyReq.setProxy(\"https\",\"111.111.111.111\",4646,\"user\",\"846\")"},
    {"addFormData", "enctype", "", "FormData", "Add a form (FormData) to the request, enctype is FORM_WWW_URLENCODED or FORM_MULTI_PART. Returns the FormData object.", "var formdata = myReq.addFormData(FORM_WWW_URLENCODED)\nvar formdata = myReq.addFormData(FORM_MULTI_PART)"},
    {"setMaxResponseDataLen", "maxLen", "", "", "Set the max response data length in bytes, default is 1MB.", "myReq.setMaxResponseDataLen(1024 * 1024 * 2)"},
};
// These rows mirror the reading half of the server request, applied to what came back: status,
// headers, body and cookies. The getCookie row lists an index only, whereas the request classes
// accept an index or a name, so its parameter text differs on purpose of use. A script walks the
// cookies from 0 up to getCookieCount() - 1.
constexpr CatalogFunc kHttpClientResponseMethods[] = {
    {"getStatus", "", "int", "", "Get the HTTP response status code.", "var staus = myRes.getStatus()"},
    {"getProperty", "name", "string", "", "Get a response header value.", "var v = myRes.getProperty(\"Content-Type\")"},
    {"getAllProperty", "", "", "Map", "Get all response headers, returns a Map.", "var proMap = myRes.getAllProperty()"},
    {"getData", "", "string", "", "Get the response body data.", "var data = myRes.getData()"},
    {"getCookieCount", "", "int", "", "Get the number of cookies in the response.", "var cnt = myRes.getCookieCount()"},
    {"getCookie", "index", "", "Cookie", "Get a response cookie by index, returns a Cookie object.", "var cookie = myRes.getCookie(0)"},
};
// Two forms, one taking both parts at once and one taking nothing. After the empty form, setName
// and setValue fill the cookie in before it is passed to addCookie on a request or a response.
constexpr CatalogCtor kCookieCtors[] = {
    {"key, name", "cookie", "var cookie = new Cookie(\"aaa\",\"bbb\")"},
    {"", "empty cookie", "var cookie = new Cookie()"},
};
// The setValue and getValue methods each have a plain form and one with a password. They work as
// pairs: a value set with a password is encrypted and has to be read back with the password form.
// Expiry is a number of seconds, so setExpires(300) means five minutes, and setExpires(0) asks for
// deletion instead of an unlimited life.
constexpr CatalogFunc kCookieMethods[] = {
    {"setName", "name", "", "", "set name.", "myCookie.setName(\"aaa\")"},
    {"setValue", "value", "", "", "set value.", "myCookie.setValue(\"bbb\")"},
    {"setValue", "value, pwd", "", "", "set value and encry.", "myCookie.setValue(\"bbb\",\"mintro\")"},
    {"getName", "", "string", "", "get name.", "var name = myCookie.getName()"},
    {"getValue", "", "string", "", "get value.", "var cookie = myCookie.getValue()"},
    {"getValue", "pwd", "string", "", "get value and decrypt.", "var cookie = myCookie.getValue(\"mintro\")"},
    {"setPath", "path", "", "", "set path.", "myCookie.setPath(\"/aa/cc/\")"},
    {"setDomain", "domain", "", "", "set domain.", "myCookie.setDomain(\"example.com\")"},
    {"setExpires", "timeSeconds", "", "", "set outtime.(0 is delete)", "myCookie.setExpires(300)"},
    {"setHttpOnly", "boolValue", "", "", "set httponly.", "myCookie.setHttpOnly(true)"},
    {"getPath", "", "string", "", "get path.", "var path = myCookie.getPath()"},
    {"getDomain", "", "string", "", "get domain.", "var domain = myCookie.getDomain()"},
    {"getExpires", "", "int", "", "get outtime.", "var t = myCookie.getExpires()"},
    {"getHttpOnly", "", "bool", "", "get httponly.", "var httponly = myCookie.getHttpOnly()"},
};
// Serves both directions: a server action reads a form obtained from getFormData, and a client
// fills one obtained from addFormData. Text inputs and multipart entries are counted and indexed
// separately, so an index checked against getTextCnt says nothing about getMultiPart. Lookups by
// index and by name have a row each, although the number of arguments is the same. In addFile the
// last parameter, mime, may be left out, as the example with three arguments shows.
constexpr CatalogFunc kFormDataMethods[] = {
    {"getType", "", "int", "", "get enctype.", "var t = form.getType()\n1:application/x-www-form-urlencoded\n2:multipart/form-data.htppdef"},
    {"getTextCnt", "", "int", "", "get input cnt.(type is not 'file')", "var cnt = form.getTextCnt()"},
    {"getText", "index", "string", "", "get input value by index.", "var value = form.getText(0)"},
    {"getText", "name", "string", "", "get input value by name.", "var value = form.getText(\"txt1\")"},
    {"getTextName", "index", "", "", "get input name by index.", "var name = form.getTextName(0)"},
    {"getMultiPartCnt", "", "", "", "get multipart cnt.", "var cnt = form.getMultiPartCnt()"},
    {"getMultiPart", "index", "", "Multipart", "get multipart by index.return Multipart object.", "var data = form.getMultiPart(0)"},
    {"getMultiPart", "name", "", "Multipart", "get multipart by name.return Multipart object.", "var data = form.getMultiPart(\"file\")"},
    {"addText", "name, str", "", "", "add text value.", "form.addText(\"111\",\"111\")"},
    {"addFile", "name, filename, data, mime", "", "", "add file value.", "form.addFile(\"file1\",\"222.txt\",\"222\")"},
};
// A part can hold files that are themselves Multipart objects, which is why getFile names this
// same class in its class column. The loop for a script is getFileCount, then getFile(0) and
// onwards, then getData on the result. The flag of getData selects the form: without it the
// example receives a string, with true it receives bytes. That dependence on an argument is why
// neither type column is filled for it.
constexpr CatalogFunc kMultipartMethods[] = {
    {"getParm", "name", "string", "", "get parm of the part by name.", "var parm = mulpart.getParm(\"name\")"},
    {"getData", "isByte", "", "", "get data.", "var str = mulpart.getData()\nvar bytearry = mulpart.getData(true)"},
    {"getDataLen", "", "int", "", "get data len.", "var len = mulpart.getDataLen()"},
    {"isFile", "", "bool", "", "if file return true.", "var isfile = mulpart.isFile()"},
    {"getFileCount", "", "int", "", "get file cnt.", "var cnt = mulpart.getFileCount()"},
    {"getFile", "index", "", "Multipart", "get file.return Multipart object.", "var filedata = mulpart.getFile(0)"},
};
// Ties each class name to its tables. The flag is true for the three classes that scripts create
// with new, and just those name the library "lib/http"; the others are reached through a method or
// as an argument of DoAction. Names used in the class column above, such as Cookie, FormData,
// Multipart and HttpClientResponse, must match the names here letter for letter. Note the spelling
// Multipart for the class against getMultiPart for the method. Map is used there too but is not
// defined in this table.
constexpr CatalogClass kHttpClass[] = {
    {"HttpServer", true, "lib/http", kHttpServerCtors, kHttpServerMethods, "", {}},
    {"HttpServerRequest", false, "", kHttpServerRequestCtors, kHttpServerRequestMethods, "", {}},
    {"HttpServerResponse", false, "", {}, kHttpServerResponseMethods, "", {}},
    {"HttpClientRequest", true, "lib/http", kHttpClientRequestCtors, kHttpClientRequestMethods, "", {}},
    {"HttpClientResponse", false, "", {}, kHttpClientResponseMethods, "", {}},
    {"Cookie", true, "lib/http", kCookieCtors, kCookieMethods, "", {}},
    {"FormData", false, "", {}, kFormDataMethods, "", {}},
    {"Multipart", false, "", {}, kMultipartMethods, "", {}},
};
// clang-format on

}  // namespace

// Passes the whole array in one call, so a new HTTP class needs a record in kHttpClass and no
// change here. A method table without such a record would never reach the catalog.
void NormalClass::AddHttpClass() { AddCatalogClasses(kHttpClass); }
