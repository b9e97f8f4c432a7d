// Hover and go to definition answer the same whatever was asked before:
// each case of one small project runs in a workspace of its own, then every
// case runs in one workspace after all the others, and again after an edit.
// The member chains need the classes of their first variable, which only
// inference gives here (nothing records them when the file is read).
#include "Annotated.h"
#include "LocationText.h"
#include "WorkSpaceFixture.h"

namespace {

// Accounts made by a module's function, handed to a function that takes
// one, and kept in a property that a method fills.
const char kBank[] =
    "// Accounts.\n"
    "module bank {\n"
    "    class Account {\n"
    "    public:\n"
    "        var balance = 0;\n"
    "        // Puts money in.\n"
    "        function deposit(amount) {\n"
    "            balance = balance + amount;\n"
    "        }\n"
    "    }\n"
    "    function open() {\n"
    "        return new bank::Account();\n"
    "    }\n"
    "}\n";

const char kMain[] =
    "import bank;\n"
    "\n"
    "class Holder {\n"
    "    var account;\n"
    "    function fill() { account = bank::open(); }\n"
    "}\n"
    "\n"
    "function pay() {\n"
    "    var acc = bank::open();\n"
    "    acc.deposit(250);\n"
    "    var left = acc.balance;\n"
    "    credit(acc);\n"
    "    var h = new Holder();\n"
    "    h.account.deposit(5);\n"
    "}\n"
    "\n"
    "function credit(to) {\n"
    "    to.deposit(1);\n"
    "}\n";

enum Request { kHover, kDefinition };

// The cursor is where "^" stands in `at`, a piece of main.ov; a place to go
// to is the "[[...]]" of `target`, a piece of bank.ov or main.ov.
struct Case {
  Request request;
  const char* at;
  const char* answer;  // a hover's card
  const char* file;    // a definition's document
  const char* target;
};

const std::string kDeposit =
    "@member\n\n```orvane\nfunction bank::Account.deposit(amount)\n```\n\n```\n Puts money "
    "in.\n```";

const Case kCases[] = {
    {kHover, "acc.dep^osit(250)", kDeposit.c_str(), "", ""},
    {kDefinition, "acc.dep^osit(250)", "", "bank.ov", "function [[deposit]](amount)"},
    {kHover, "acc.bal^ance", "@member\n\n```orvane\nvar bank::Account.balance\n```", "", ""},
    {kDefinition, "acc.bal^ance", "", "bank.ov", "var [[balance]] = 0"},
    {kHover, "var ac^c =", "@local\n\n```orvane\nvar acc: bank::Account\n```", "", ""},
    {kHover, "credit(ac^c)", "@local\n\n```orvane\nvar acc: bank::Account\n```", "", ""},
    // A parameter: the classes its callers pass.
    {kHover, "to.dep^osit(1)", kDeposit.c_str(), "", ""},
    {kDefinition, "to.dep^osit(1)", "", "bank.ov", "function [[deposit]](amount)"},
    {kHover, "t^o.deposit(1)", "@local\n\n```orvane\nvar to: bank::Account\n```", "", ""},
    // A property in the middle of a chain: the classes a method gives it.
    {kHover, "h.account.dep^osit(5)", kDeposit.c_str(), "", ""},
    {kHover, "h.acc^ount.deposit(5)",
     "@member\n\n```orvane\nvar Holder.account: bank::Account\n```", "", ""},
    {kDefinition, "h.acc^ount.deposit(5)", "", "main.ov", "var [[account]];"},
};

class EarlierRequests : public InferringWorkSpaceTest {
 protected:
  // A workspace that has seen no request, with main.ov open.
  void Fresh() {
    ws.reset(new OVWorkSpace());
    RegisterWorkSpaceQuery(ws.get());
    dir.Write("bank.ov", kBank);
    Open("main.ov", kMain);
  }

  // The answer to `c`: a hover's card or "(none)", or the places found.
  std::string Ask(const Case& c) {
    Annotated at(c.at);
    const size_t found = std::string(kMain).find(at.text);
    EXPECT_NE(found, std::string::npos) << c.at;
    Annotated whole(std::string(kMain).insert(found + at.cursor.byte, "^"));
    TextDocumentPositionParams params;
    params.uri = Uri("main.ov");
    params.position = Position{whole.cursor.line, whole.cursor.utf16};
    if (c.request == kHover) {
      Hover hover;
      return ws->OnTextDocumentHover(params, hover) ? hover.contents.value : "(none)";
    }
    std::vector<Location> locations;
    ws->OnTextDocumentDefinition(params, locations);
    return LocationText(locations);
  }

  // What `c` is to answer, in Ask's terms.
  std::string Expected(const Case& c) {
    if (c.request == kHover) return c.answer;
    const std::string text = std::string(c.file) == "bank.ov" ? kBank : kMain;
    Annotated target(c.target);
    const size_t found = text.find(target.text);
    EXPECT_NE(found, std::string::npos) << c.target;
    const Annotated::Span& piece = target.ranges.at(0);
    Annotated whole(std::string(text)
                        .insert(found + piece.end.byte, "]]")
                        .insert(found + piece.start.byte, "[["));
    const Annotated::Span& span = whole.ranges.at(0);
    return LocationText(Uri(c.file), span);
  }

  static const char* Name(const Case& c) { return c.request == kHover ? "hover" : "definition"; }
};

TEST_F(EarlierRequests, EachAnswerIsTheSameFreshAndAfterAllTheOthers) {
  for (const Case& c : kCases) {
    Fresh();
    EXPECT_EQ(Ask(c), Expected(c)) << Name(c) << " at " << c.at << ", fresh";
  }

  Fresh();
  for (const Case& c : kCases) EXPECT_EQ(Ask(c), Expected(c)) << Name(c) << " at " << c.at;
  // Each again after all the others, the last ones first.
  for (size_t i = sizeof kCases / sizeof kCases[0]; i-- > 0;)
    EXPECT_EQ(Ask(kCases[i]), Expected(kCases[i]))
        << Name(kCases[i]) << " at " << kCases[i].at << ", after all the others";
  // A parse of the same text leaves every answer as it was.
  Change(Uri("main.ov"), kMain);
  for (const Case& c : kCases)
    EXPECT_EQ(Ask(c), Expected(c)) << Name(c) << " at " << c.at << ", after an edit";
}

}  // namespace
