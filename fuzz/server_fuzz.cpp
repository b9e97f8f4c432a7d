// Drives the whole server in process: the input is read as a sequence of
// client messages (open, change, close, hover, definition, completion,
// resolve, formatting, initialize, shutdown, and bodies and bytes that are no
// message at all), framed as an editor sends them and served by the request
// loop from a FILE*. Positions go anywhere: before, inside and past the
// document, between the two units of a surrogate pair, as numbers no
// integer holds or as no number. The documents import each other, in
// cycles too. Nothing may fail or hang, and every message the server writes
// is one framed JSON object.
//
// The messages name a few documents only (some of them under more than
// one spelling of their URI), so that a document closed while others import
// it is asked about again, opened again or imported again; the workspace is
// emptied after every input: each input starts from the same server.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Frame.h"
#include "Json.h"
#include "LSRequest.h"
#include "MethodTable.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "textDocumentHandle.h"

namespace {

// The URIs the messages name: four documents in a folder that does not
// exist (so their imports find each other and nothing on disk), one of them
// also under a percent-encoded spelling, and one unsaved buffer, which has
// no folder.
const char* const kUris[] = {
    "file:///ovfuzz-none/d0.ov",
    "file:///ovfuzz-none/d1.ov",
    "file:///ovfuzz-none/d2.ov",
    "file:///ovfuzz-none/d%31.ov",
    "untitled:d3",
};
const int kUriCount = sizeof kUris / sizeof kUris[0];

// Workspace roots "initialize" may bring.
const char* const kRoots[] = {
    "\"file:///ovfuzz-none\"", "\"file:///ovfuzz-none/sub\"", "\"untitled:x\"", "null", "7",
};

// Client capabilities "initialize" may bring: completion with snippets or
// with plain text, hover as plain text.
const char* const kCapabilities[] = {
    "{}",
    "{\"textDocument\":{\"completion\":{\"completionItem\":{\"snippetSupport\":true}}}}",
    "{\"textDocument\":{\"completion\":{\"completionItem\":{\"snippetSupport\":false}}}}",
    "{\"textDocument\":{\"hover\":{\"contentFormat\":[\"plaintext\"]}}}",
};

// Beginnings of documents that the fuzzer would be slow to find: imports
// in a cycle, classes that extend each other, modules, members and wide
// characters (a surrogate pair in the client's units), CR LF line ends.
const char* const kSnippets[] = {
    "import d1;\nimport d2;\n",
    "import d0;\nclass A extends B { var o = new B(); function f(p) { return o.g(p); } }\n",
    "import d2\nclass B extends A { function g(q) { return this.f(q) + M::h(); } }\n",
    "module M {\n  var x = 1;\n  function h() { return M::x; }\n  class K extends M::K {}\n}\n",
    ("var s = \"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\"; var \xE2\x82\xAC = s.length();\r\n"
     "function \xF0\x9F\x98\x80() {}\r\n"),
    "import d1;\nvar a = new A();\na.o.\nString.\nM::\nnew \nimport d\n",
    "function f(a, b = 2) {\n  switch (a) { case 1: { f(); break; g(); } }\n  return a;\n}\n",
    "class C extends C { var c = new C(); }\nvar c = new C();\nc.c.c.c.\n",
};

// Position values: small numbers mostly, sometimes one no integer holds or
// no number at all.
const char* const kOddNumbers[] = {
    "-1",         "2147483647", "-2147483648",
    "2147483648", "1e300",      "-1e300",
    "0.5",        "1e-9",       "9007199254740993",
    "\"3\"",      "null",       "true",
    "[]",         "{}",         "-0",
    "NaN",
};
const int kOddNumberCount = sizeof kOddNumbers / sizeof kOddNumbers[0];

class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos >= m_size; }
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // A run of bytes whose length the next byte gives (longer runs through
  // the high values).
  std::string Chunk() {
    size_t length = Byte();
    if (length >= 0xF0) length = (length - 0xF0 + 1) * 256 + Byte();
    if (length > m_size - m_pos) length = m_size - m_pos;
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length;
    return text;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// A JSON string of arbitrary bytes: quotes, backslashes and control
// characters escaped, everything else (invalid UTF-8 too) as it is.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

std::string Number(Input& in) {
  uint8_t b = in.Byte();
  if (b < 0xF0) return std::to_string(b % 80);
  return kOddNumbers[(b - 0xF0) % kOddNumberCount];
}

std::string Document(Input& in) {
  return "{\"uri\":" + Quoted(kUris[in.Byte() % kUriCount]) + ",\"version\":" + Number(in) + "}";
}

std::string PositionParams(Input& in) {
  std::string document = Document(in);
  std::string line = Number(in);
  return "{\"textDocument\":" + document + ",\"position\":{\"line\":" + line +
         ",\"character\":" + Number(in) + "}";
}

// A document's text: the input's bytes, after one of the snippets when the
// first byte asks for it.
std::string Text(Input& in) {
  uint8_t b = in.Byte();
  std::string text;
  const size_t snippets = sizeof kSnippets / sizeof kSnippets[0];
  if (b < 2 * snippets) text = kSnippets[b % snippets];
  if (b < snippets) text += kSnippets[in.Byte() % snippets];
  return text + in.Chunk();
}

// The next message (or bytes that are none) as the client's stream has it.
std::string NextMessage(Input& in, int id) {
  const std::string request = "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":";
  switch (in.Byte() % 14) {
    case 0:
    case 1: {
      std::string uri = Quoted(kUris[in.Byte() % kUriCount]);
      std::string version = Number(in);
      return Frame(
          "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":{\"textDocument\":"
          "{\"uri\":" +
          uri + ",\"languageId\":\"orvane\",\"version\":" + version +
          ",\"text\":" + Quoted(Text(in)) + "}}}");
    }
    case 2:
    case 3: {
      std::string document = Document(in);
      return Frame(
          "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/"
          "didChange\",\"params\":{\"textDocument\":" +
          document + ",\"contentChanges\":[{\"text\":" + Quoted(Text(in)) + "}]}}");
    }
    case 4:
      return Frame(request + "\"textDocument/hover\",\"params\":" + PositionParams(in) + "}}");
    case 5:
      return Frame(request + "\"textDocument/definition\",\"params\":" + PositionParams(in) + "}}");
    case 6: {
      std::string params = PositionParams(in);
      uint8_t kind = in.Byte();
      const char* const triggers[] = {"\".\"", "\":\"", "\" \"", "\"\"", "null", "1"};
      if (kind & 1)
        params += ",\"context\":{\"triggerKind\":" + std::to_string(kind % 4) +
                  ",\"triggerCharacter\":" + triggers[(kind >> 2) % 6] + "}";
      return Frame(request + "\"textDocument/completion\",\"params\":" + params + "}}");
    }
    case 7:
      return Frame(request + "\"completionItem/resolve\",\"params\":{\"label\":" +
                   Quoted(in.Chunk()) + ",\"data\":" + Number(in) + "}}");
    case 8:
      return Frame(request +
                   "\"textDocument/formatting\",\"params\":{\"textDocument\":" + Document(in) +
                   ",\"options\":{\"tabSize\":" + Number(in) + ",\"insertSpaces\":true}}}");
    case 9: {
      // One byte picks the root and whether the client expands snippets.
      uint8_t b = in.Byte();
      const size_t roots = sizeof kRoots / sizeof kRoots[0];
      const size_t capabilities = sizeof kCapabilities / sizeof kCapabilities[0];
      return Frame(request + "\"initialize\",\"params\":{\"rootUri\":" + kRoots[b % roots] +
                   ",\"capabilities\":" + kCapabilities[b / roots % capabilities] + "}}");
    }
    case 10:
      return Frame(request + "\"shutdown\"}");
    case 11:  // a body that may be anything: half a message, another JSON value, no JSON
      return Frame(in.Chunk());
    case 12:
      return Frame(
          "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didClose\",\"params\":{"
          "\"textDocument\":" +
          Document(in) + "}}");
    default:  // bytes that may not even be framed
      return in.Chunk();
  }
}

// A reader of framed messages from `in`. Its buffer of a megabyte is made
// once, not for every input: the reader starts every message afresh, and
// one that reported the end of a stream reads the next stream as a new one.
LSRequest& Reader(FILE* in, int which = 0) {
  static LSRequest* readers[2] = {new LSRequest(nullptr), new LSRequest(nullptr)};
  readers[which]->m_in = in;
  return *readers[which];
}

// Every message the server wrote is one framed JSON object of JSON-RPC 2.0.
void CheckOutput(char* output, size_t size) {
  if (size == 0) return;
  FILE* in = fmemopen(output, size, "rb");
  if (!in) abort();
  LSRequest& reader = Reader(in);
  while (reader.Init()) {
    JsonRoot root = Json::CreateJson(reader.m_pBuffer);
    if (!root.m_pRoot || root.m_pRoot->m_type != JSON_MAP || !root.m_pRoot->GetValue("jsonrpc"))
      abort();
  }
  fclose(in);
}

void ResetServer() {
  for (auto& entry : g_WorkSpace.m_files) delete entry.second;
  g_WorkSpace.m_files.clear();
  g_WorkSpace.m_workFolder.clear();
  g_WorkSpace.m_snippetSupport = false;
  textDocument::hover::m_plainText = false;
  g_ShutdownReceived = false;
  g_ExitStatus = -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // As the server starts, without a home folder: type inference follows
  // names through the workspace.
  RegisterWorkSpaceQuery(&g_WorkSpace);
  InitHandleMap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  std::string stream;
  for (int id = 1; !in.Empty(); ++id) stream += NextMessage(in, id);
  if (stream.empty()) return 0;  // fmemopen takes no empty buffer

  char* output = nullptr;
  size_t outputSize = 0;
  FILE* out = open_memstream(&output, &outputSize);
  FILE* input = fmemopen(&stream[0], stream.size(), "rb");
  if (!out || !input) abort();
  {
    FILE* saved = g_pServerOutput;
    g_pServerOutput = out;
    RunRequestLoop(Reader(input, 1));
    g_pServerOutput = saved;
  }
  fclose(input);
  fclose(out);
  CheckOutput(output, outputSize);
  free(output);
  ResetServer();
  return 0;
}
