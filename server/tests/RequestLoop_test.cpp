/*
 * Feeds raw client bytes to the server's request loop and compares the bytes it writes back, its
 * status and, in some tests, its standard error. Serve puts the input in a temporary file,
 * LSRequest reads messages from it, RunRequestLoop passes them to the handlers in g_HandleMap, and
 * their answers reach a second file through g_pServerOutput. The handler table is filled once for
 * the suite, while the shutdown flag, the exit status and the output stream are set anew for each
 * session. Expected output is built from framed JSON text, so the order of keys counts as well as
 * their values. SendResult is also tested directly, without the loop.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DocumentUri.h"
#include "Frame.h"
#include "LSRequest.h"
#include "MethodTable.h"
#include "OVLanguageServer.h"
#include "ProtocolDef.h"
#include "Restore.h"
#include "SavedWorkSpace.h"
#include "ServerOutput.h"
#include "TempDir.h"

namespace {

// Compared as text, not as parsed JSON: a capability that is added, dropped or moved in the
// server's answer has to be changed here in the same place.
const char kCapabilities[] =
    R"({"workspace":{"workspaceFolders":{"supported":true,"changeNotifications":true}},)"
    R"("textDocumentSync":1,"hoverProvider":true,"documentFormattingProvider":true,"definitionProvider":true,)"
    R"("completionProvider":{"triggerCharacters":[".",":"],"resolveProvider":true}})";

// The id is JSON text, so a string id is passed with its quotes. It comes last, after the result,
// as in the other successful answers expected here.
std::string InitializeAnswer(const std::string& id) {
  return std::string(R"({"result":{"capabilities":)") + kCapabilities +
         R"(},"jsonrpc":"2.0","id":)" + id + "}";
}

// Here the id stands before the error, and the message before the code, unlike the order in a
// successful answer. Passing "null" as the id gives the answer to a request whose id could not be
// relied on.
std::string ErrorAnswer(const std::string& id, int code, const char* text) {
  return R"({"jsonrpc":"2.0","id":)" + id + R"(,"error":{"message":")" + text + R"(","code":)" +
         std::to_string(code) + "}}";
}

// A handler that answers nothing, as one that misses a member it needs.
class Silent : public IHandle {
 public:
  // Writing nothing leaves it to the loop to notice that a request went unanswered: with an id the
  // client gets Invalid params, without one it gets nothing.
  void Run(JsonObject*) override {}
};

// What one run of the loop leaves behind: the value RunRequestLoop returned, and the bytes written
// for the client with their headers still in place.
struct Session {
  int status;
  std::string output;
};

class RequestLoop : public ::testing::Test {
 protected:
  // The method table as the server fills it, with one handler of the test's
  // own; the table the process had comes back after the suite.
  static void SetUpTestSuite() {
    // The table must be saved before InitHandleMap changes it. The saved copy lives on the heap
    // because it has to last from this function to TearDownTestSuite.
    s_savedMap = new Restore<std::map<std::string, IHandle*>>(g_HandleMap);
    InitHandleMap();
    // The table holds a bare pointer, so the handler is static and stays alive after this function
    // returns.
    static Silent silent;
    g_HandleMap["test/silent"] = &silent;
  }
  static void TearDownTestSuite() {
    // Deleting the saved copy is what puts the old table back, and with it the entry for
    // "test/silent" goes.
    delete s_savedMap;
    s_savedMap = nullptr;
  }

  // Runs the loop over `input` as a fresh session.
  static Session Serve(const std::string& input) {
    // Both globals are put back when Serve returns, so a session that received "shutdown" or
    // "exit" does not affect the next one.
    Restore<bool> shutdown(g_ShutdownReceived);
    Restore<int> exitStatus(g_ExitStatus);
    g_ShutdownReceived = false;
    // The starting value differs from 0 and 1, the two statuses the tests expect, so neither can
    // be a mere leftover of this line.
    g_ExitStatus = -1;
    FILE* in = tmpfile();
    fwrite(input.data(), 1, input.size(), in);
    // A stream opened for both writing and reading must be repositioned between the two; rewind
    // also sets the loop's reading to start at the first byte.
    rewind(in);
    FILE* out = tmpfile();
    Session s;
    {
      // This inner block ends before the files are closed, so the global output stream is put back
      // and the reader is gone by then. Otherwise g_pServerOutput would be left pointing at a
      // closed file.
      Restore<FILE*> output(g_pServerOutput);
      g_pServerOutput = out;
      LSRequest request(in);
      s.status = RunRequestLoop(request);
    }
    rewind(out);
    // An int, since EOF must stay distinct from a byte of value 0xFF in the output.
    int c;
    while ((c = getc(out)) != EOF) s.output += (char)c;
    fclose(in);
    fclose(out);
    return s;
  }

  static Restore<std::map<std::string, IHandle*>>* s_savedMap;
};

Restore<std::map<std::string, IHandle*>>* RequestLoop::s_savedMap = nullptr;

TEST_F(RequestLoop, InitializeAnswersTheCapabilitiesExactly) {
  // The large id is 2^53 + 1, which a double cannot hold: passed through one, it would come back
  // as 9007199254740992. An initialize without an id is still answered, with the id 0.
  struct Case {
    const char* name;
    std::string request;
    std::string id;
  } cases[] = {
      {"number id, no params", R"({"jsonrpc":"2.0","id":1,"method":"initialize"})", "1"},
      {"string id echoed as a string",
       R"({"jsonrpc":"2.0","id":"abc","method":"initialize","params":{}})", R"("abc")"},
      {"large id", R"({"id":9007199254740993,"method":"initialize","params":{"rootUri":null}})",
       "9007199254740993"},
      {"absent id", R"({"method":"initialize"})", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = Serve(Frame(c.request));
    // No "exit" was sent, so the loop ended because the input did, and that counts as status 0.
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, Frame(InitializeAnswer(c.id)));
  }
}

TEST_F(RequestLoop, AnswersAndSilences) {
  // Whether an error is sent depends on the id: an unknown method or a silent handler is reported
  // for a request and passed over for a notification. A message with an id but no method is taken
  // as a response and gets no answer.
  struct Case {
    const char* name;
    std::string body;
    std::string answer;  // the body of the one answer, or "" for none
  } cases[] = {
      {"unknown request", R"({"jsonrpc":"2.0","id":7,"method":"textDocument/nothing"})",
       ErrorAnswer("7", -32601, "Method not found")},
      {"unknown request with a string id", R"({"id":"x-1","method":"$/unknown"})",
       ErrorAnswer(R"("x-1")", -32601, "Method not found")},
      {"method that is not a string", R"({"id":3,"method":5})",
       ErrorAnswer("3", -32601, "Method not found")},
      {"unknown notification", R"({"jsonrpc":"2.0","method":"initialized","params":{}})", ""},
      {"a response from the client", R"({"jsonrpc":"2.0","id":4,"result":null})", ""},
      {"a body that is an array", R"([{"id":1,"method":"initialize"}])", ""},
      {"a body that is not JSON", "hello", ""},
      {"an empty body", "", ""},
      {"a request its handler leaves unanswered", R"({"id":5,"method":"test/silent"})",
       ErrorAnswer("5", -32602, "Invalid params")},
      {"a notification its handler leaves unanswered", R"({"method":"test/silent"})", ""},
      {"completion without params finds nothing", R"({"id":6,"method":"textDocument/completion"})",
       R"({"result":{"items":[],"isIncomplete":true},"jsonrpc":"2.0","id":6})"},
      {"resolve without params", R"({"id":9,"method":"completionItem/resolve"})",
       ErrorAnswer("9", -32602, "Invalid params")},
      {"resolve echoes its item",
       R"({"id":10,"method":"completionItem/resolve","params":{"label":"x"}})",
       R"({"result":{"label":"x"},"jsonrpc":"2.0","id":10})"},
      {"hover without params", R"({"id":6,"method":"textDocument/hover"})",
       ErrorAnswer("6", -32602, "Invalid params")},
      {"definition without params", R"({"id":"d","method":"textDocument/definition"})",
       ErrorAnswer(R"("d")", -32602, "Invalid params")},
      {"shutdown", R"({"jsonrpc":"2.0","id":8,"method":"shutdown"})",
       R"({"result":null,"jsonrpc":"2.0","id":8})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = Serve(Frame(c.body));
    EXPECT_EQ(s.status, 0);
    // Silence means no bytes at all. Framing an empty body would still produce a header, so that
    // case is compared with a plain empty string.
    EXPECT_EQ(s.output, c.answer.empty() ? "" : Frame(c.answer));
  }
}

// The same three messages are sent in different orders. The status depends on whether "shutdown"
// came before "exit", and a missing answer shows which messages were never read.
TEST_F(RequestLoop, ExitStatus) {
  const std::string shutdown = Frame(R"({"id":1,"method":"shutdown"})");
  const std::string exitNote = Frame(R"({"method":"exit"})");
  const std::string init = Frame(R"({"id":2,"method":"initialize"})");

  // Exit after shutdown: 0, and nothing after "exit" is read.
  Session s = Serve(shutdown + exitNote + init);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.output, Frame(R"({"result":null,"jsonrpc":"2.0","id":1})"));

  // Exit without shutdown: 1.
  s = Serve(init + exitNote + shutdown);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.output, Frame(InitializeAnswer("2")));

  // After shutdown the server goes on serving until "exit".
  s = Serve(shutdown + init + exitNote);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.output,
            Frame(R"({"result":null,"jsonrpc":"2.0","id":1})") + Frame(InitializeAnswer("2")));

  // "exit" sent as a request ends the process without an answer.
  s = Serve(Frame(R"({"id":3,"method":"exit"})"));
  // Having an id changes nothing for "exit": no "shutdown" came before it, so the status is 1.
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.output, "");
}

TEST_F(RequestLoop, EndOfInputEndsTheLoopWithStatusZero) {
  const std::string init = Frame(R"({"id":2,"method":"initialize"})");
  // The input stops in turn after a whole message, inside the header's name, before the blank
  // line, and inside the body, where 6 of the 30 promised bytes arrive. In the last case no Parse
  // error is sent, since the body never came in full.
  const std::string cuts[] = {"", "Content-Le", "Content-Length: 30\r\n",
                              "Content-Length: 30\r\n\r\n{\"id\":"};
  for (const std::string& cut : cuts) {
    SCOPED_TRACE(cut);
    Session s = Serve(init + cut);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, Frame(InitializeAnswer("2")));
  }
}

TEST_F(RequestLoop, GoesOnAfterBadInput) {
  std::string junk =
      "garbage line\r\n\r\n" + Frame("{\"id\":") + "Content-Length: 99999999999\r\n\r\n";
  // The refused length swallows everything after it, so the good request
  // comes first here and once more before the junk.
  Session s = Serve(Frame(R"({"id":1,"method":"initialize"})") + "garbage line\r\n\r\n" +
                    Frame("{\"id\":") + Frame(R"({"id":2,"method":"nope"})"));
  EXPECT_EQ(s.status, 0);
  // Only the two good requests are answered. The framed body between them breaks off before its id
  // has a value, so there is no request to answer, not even with a null id.
  EXPECT_EQ(s.output,
            Frame(InitializeAnswer("1")) + Frame(ErrorAnswer("2", -32601, "Method not found")));
  // The junk alone gives no output, and the loop still ends normally: the refused length takes the
  // rest of the input, and the end of input gives status 0.
  s = Serve(junk);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.output, "");
}

TEST_F(RequestLoop, ARefusedBodyIsReportedOnStandardErrorAndSkipped) {
  // The text around the filler adds 37 bytes to kMaxContentLength, so the body is too long by that
  // much. It is otherwise a valid initialize request, so an answer with id 9 would mean that the
  // limit was not applied.
  std::string big = "{\"id\":9,\"method\":\"initialize\",\"x\":\"" +
                    std::string(LSRequest::kMaxContentLength, 'x') + "\"}";
  testing::internal::CaptureStderr();
  Session s = Serve(Frame(big) + Frame(R"({"id":2,"method":"initialize"})"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.status, 0);
  // The second answer also proves that exactly the refused body was skipped: one byte more or less
  // would disturb the header that follows it.
  EXPECT_EQ(s.output, Frame(InitializeAnswer("2")));
  EXPECT_NE(err.find("ovls: a message of " + std::to_string(big.size()) + " bytes was thrown away"),
            std::string::npos)
      << err;
}

TEST_F(RequestLoop, AMessageCutShortIsNeverActedOn) {
  // The header gives the true length of each body here, so it is the JSON that ends early. A
  // request gets Parse error with its id if more text follows the id, and with null if the body
  // ends right there: 12 could be the start of 123. Notifications and responses get no answer,
  // only a line on standard error, which names the method if it was read whole. Of two ids in a
  // complete body, the first is used.
  struct Case {
    const char* name;
    std::string body;
    std::string answer;  // the body of the one answer, or "" for none
    std::string said;    // on standard error
  } cases[] = {
      {"a request cut inside its params",
       R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a)",
       ErrorAnswer("7", -32700, "Parse error"), ""},
      {"a request with a string id cut in a string",
       R"({"id":"h-2","method":"initialize","params":{"rootUri":"file:///pro)",
       ErrorAnswer(R"("h-2")", -32700, "Parse error"), ""},
      {"a request cut right after its id: the id may go on", R"({"method":"initialize","id":12)",
       ErrorAnswer("null", -32700, "Parse error"), ""},
      {"a request cut before its method", R"({"jsonrpc":"2.0","id":3,"meth)",
       ErrorAnswer("3", -32700, "Parse error"), ""},
      {"a request cut right after a string id: the id may go on",
       R"({"method":"initialize","id":"h-2")", ErrorAnswer("null", -32700, "Parse error"), ""},
      {"a didOpen cut inside its text: the document is not opened",
       R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///tmp/cut.ov","languageId":"orvane","version":1,"text":"var a = 1;\nfunction f() {)",
       "", "ovls: a message whose JSON is cut short was dropped: \"textDocument/didOpen\"\n"},
      {"a notification cut in its method", R"({"jsonrpc":"2.0","method":"textDocument/didOp)", "",
       "ovls: a message whose JSON is cut short was dropped\n"},
      {"a response of the client cut short", R"({"jsonrpc":"2.0","id":4,"result":{"a":)", "",
       "ovls: a message whose JSON is cut short was dropped\n"},
      {"a whole body that bends the grammar is acted on",
       R"({"jsonrpc":"2.0","id":5,"method":"shutdown","id":6})",
       R"({"result":null,"jsonrpc":"2.0","id":5})", ""},
      {"a method name is compared whole", R"({"id":1,"method":"initialize\u0000x"})",
       ErrorAnswer("1", -32601, "Method not found"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Capturing starts anew for each case and must be ended by GetCapturedStderr before the next
    // one starts, as googletest allows one capture of standard error at a time.
    testing::internal::CaptureStderr();
    Session s = Serve(Frame(c.body));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, c.answer.empty() ? "" : Frame(c.answer));
    EXPECT_EQ(err, c.said);
  }
}

TEST_F(RequestLoop, NeverGoesDeafAfterAMisframedMessage) {
  // Each fault loses at most the message glued to it; the request after it
  // is answered, and what was skipped is said.
  const std::string init = R"({"jsonrpc":"2.0","id":2,"method":"initialize"})";
  // With empty params the hover handler does answer, with null, so a body read in full can be told
  // from one refused with Parse error.
  const std::string hover = R"({"jsonrpc":"2.0","id":1,"method":"textDocument/hover","params":{}})";
  // Cut right after the digits of its id. With 4 extra bytes in the length, the body ends in
  // "12Cont", and the loop must still recognize the next header without its first four letters.
  const std::string cutAtId = R"({"jsonrpc":"2.0","method":"shutdown","id":12)";
  // Cut inside a string id, so the string runs on into whatever the length takes in next.
  const std::string cutInId = R"({"jsonrpc":"2.0","method":"shutdown","id":"abc)";
  // The next message up to the first quote of its body. That quote closes the open id string, so
  // the id looks complete although it holds a header. Of the 46 bytes of init, 2 are used up this
  // way and 44 are left to skip, of which the report quotes the first 40.
  const std::string nextUpToQuote =
      "Content-Length: " + std::to_string(init.size()) + "\r\n\r\n{\"";
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::string said;
  } cases[] = {
      {"a stray byte before the header", "x" + Frame(init), Frame(InitializeAnswer("2")),
       "ovls: skipped 1 byte before a message header: \"x\"\n"},
      {"a length one byte short",
       "Content-Length: " + std::to_string(hover.size() - 1) + "\r\n\r\n" + hover + Frame(init),
       Frame(ErrorAnswer("1", -32700, "Parse error")) + Frame(InitializeAnswer("2")),
       "ovls: skipped 1 byte before a message header: \"}\"\n"},
      {"a length one byte long",
       "Content-Length: " + std::to_string(hover.size() + 1) + "\r\n\r\n" + hover + Frame(init),
       Frame(R"({"jsonrpc":"2.0","id":1,"result":null})") + Frame(InitializeAnswer("2")), ""},
      // A body cut after its id, its length taking in what follows: the id
      // read is no id the client sent (it may have sent 1234), so the
      // answer carries none.
      {"a cut body whose length takes in the next header's first bytes",
       "Content-Length: " + std::to_string(cutAtId.size() + 4) + "\r\n\r\n" + cutAtId + Frame(init),
       Frame(ErrorAnswer("null", -32700, "Parse error")) + Frame(InitializeAnswer("2")), ""},
      {"a cut body whose length reaches a quote of the next message",
       "Content-Length: " + std::to_string(cutInId.size() + nextUpToQuote.size()) + "\r\n\r\n" +
           cutInId + Frame(init) + Frame(init),
       Frame(ErrorAnswer("null", -32700, "Parse error")) + Frame(InitializeAnswer("2")),
       // The rest of the message whose header the cut body took.
       R"(ovls: skipped 44 bytes before a message header: "jsonrpc\":\"2.0\",\"id\":2,\"method\":\"initiali"...)"
       "\n"},
  };
  // Output and standard error are compared separately, so a case fails if a fault is survived but
  // not reported as expected, or reported where nothing was skipped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    Session s = Serve(c.input);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, c.output);
    EXPECT_EQ(err, c.said);
  }
}

}  // namespace

// Calls SendResult without the loop. The request serves only to supply the id, and each Take has
// to return just what the call before it wrote.
TEST(SendResult, WritesARecordOrAListOfThem) {
  ServerOutput output;
  JsonRoot request = Json::CreateJson(R"({"jsonrpc":"2.0","id":"h1","method":"x"})");
  Hover hover;
  hover.contents.kind = "markdown";
  hover.contents.value = "v";
  SendResult(request.m_pRoot, hover);
  EXPECT_EQ(output.Take(),
            Frame(R"({"result":{"contents":{"value":"v","kind":"markdown"}},"jsonrpc":"2.0",)"
                  R"("id":"h1"})"));

  Location a;
  a.uri = "file:///a.ov";
  a.range.end.character = 3;
  std::vector<Location> list{a};
  SendResult(request.m_pRoot, list);
  EXPECT_EQ(output.Take(),
            Frame(R"({"result":[{"uri":"file:///a.ov","range":{"start":{"line":0,"character":0},)"
                  R"("end":{"line":0,"character":3}}}],"jsonrpc":"2.0","id":"h1"})"));

  // An empty list must be written as [] and not as null, which is the form a definition request
  // that finds nothing relies on.
  SendResult(request.m_pRoot, std::vector<Location>());
  EXPECT_EQ(output.Take(), Frame(R"({"result":[],"jsonrpc":"2.0","id":"h1"})"));
}

TEST_F(RequestLoop, DocumentNotificationsSentWithAnIdAreAnsweredOnceActedOn) {
  // Declared first and so destroyed last: the documents opened below stay in g_WorkSpace until the
  // test ends, then are freed and the earlier ones put back.
  SavedWorkSpace saved;
  TempDir dir;
  const std::string uri = DocumentUri::FromPath(dir.path() + "/a.ov");
  // Left open on purpose, with the braces of params and textDocument unclosed, so that each
  // message can add its own members and then close them.
  const std::string document = R"({"textDocument":{"uri":")" + uri + R"(")";
  const std::string open = R"({"method":"textDocument/didOpen","params":)" + document +
                           R"(,"version":1,"text":"var a = 1;\n"}}})";
  // Drops the opening brace of the body and writes a new one with the id after it: {"method":...
  // becomes {"id":1,"method":... for the id 1.
  auto withId = [](const std::string& id, const std::string& body) {
    return "{\"id\":" + id + "," + body.substr(1);
  };
  // The same text is expected after an open, a change and a close, as none of these leaves a
  // problem to report; an empty list clears what the client shows.
  const std::string diagnostics =
      R"({"params":{"uri":")" + uri +
      R"(","diagnostics":[]},"method":"textDocument/publishDiagnostics","jsonrpc":"2.0"})";
  auto nullAnswer = [](const std::string& id) {
    return R"({"result":null,"jsonrpc":"2.0","id":)" + id + "}";
  };
  // The bodies go into one session in order. In the expected output the diagnostics stand before
  // the null answer, which shows that the answer is sent only after the notification has been
  // acted on. A change with an empty list publishes nothing new but is still answered.
  struct Case {
    const char* name;
    std::vector<std::string> bodies;
    std::vector<std::string> written;
  } cases[] = {
      {"didOpen", {withId("1", open)}, {diagnostics, nullAnswer("1")}},
      {"didChange",
       {open, withId(R"("c")", R"({"method":"textDocument/didChange","params":)" + document +
                                   R"(,"version":2},"contentChanges":[{"text":"var b;"}]}})")},
       {diagnostics, diagnostics, nullAnswer(R"("c")")}},
      {"didChange of no change",
       {open, withId("6", R"({"method":"textDocument/didChange","params":)" + document +
                              R"(,"version":2},"contentChanges":[]}})")},
       {diagnostics, nullAnswer("6")}},
      {"didClose",
       {open, withId("3", R"({"method":"textDocument/didClose","params":)" + document + "}}}")},
       {diagnostics, diagnostics, nullAnswer("3")}},
      {"didSave",
       {withId("4", R"({"method":"textDocument/didSave","params":)" + document + "}}}")},
       {nullAnswer("4")}},
      {"didSave without an id", {R"({"method":"textDocument/didSave"})"}, {}},
      {"didOpen without an id", {open}, {diagnostics}},
      {"didOpen without its text",
       {withId("5",
               R"({"method":"textDocument/didOpen","params":)" + document + R"(,"version":1}}})")},
       {ErrorAnswer("5", -32602, "Invalid params")}},
  };
  // Serve does not reset g_WorkSpace, so a document left open by one case is still there in the
  // next. Cases that need an open document therefore send their own didOpen first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input, output;
    for (const std::string& body : c.bodies) input += Frame(body);
    for (const std::string& body : c.written) output += Frame(body);
    Session s = Serve(input);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.output, output);
  }
}
