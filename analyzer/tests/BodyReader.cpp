/*
 * Points a Compile's cursor at a heap copy of a text, runs the analyzer's own readers over it and
 * turns the tables they fill into a dump. ReadBody and ReadBodyDump share ReadBodyInto, which
 * reads statement by statement; ReadExpressionDump sets the cursor up itself and calls ReadRight
 * once. The buffer and the function record are locals, so the pointers to them in the Compile are
 * nulled before they go out of scope.
 */
#include "BodyReader.h"

#include <memory>

#include "CompileDump.h"

namespace {

std::string ReadBodyInto(Compile& c, const std::string& body, const BodyContext& ctx,
                         FuncStruct& f) {
  // The copy has no terminator, so m_end is the reader's one bound; an empty body gets a spare
  // byte and starts with m_cur equal to m_end.
  std::unique_ptr<char[]> buf(new char[body.size() ? body.size() : 1]);
  body.copy(buf.get(), body.size());
  c.m_cur = buf.get();
  c.m_end = buf.get() + body.size();
  c.m_tokenStart = c.m_cur;
  c.m_line = c.m_column = c.m_tokenColumn = c.m_tokenLen = 0;

  f.name = ctx.funcName;
  f.access = CS_PUBLIC;
  for (size_t i = 0; i < ctx.parms.size(); ++i) {
    f.parms.push_back(ctx.parms[i]);
    ProStruct pro;
    pro.name = ctx.parms[i];
    pro.lines = {0};
    pro.startCols = {0};
    pro.endCols = {0};
    pro.isDeclared = true;
    f.locals[ctx.parms[i]] = pro;
  }
  ClassStruct cls;
  if (ctx.className) {
    cls.name = ctx.className;
    cls.baseName = ctx.baseName;
    c.m_curClass = &cls;
    f.className = ctx.className;
  }
  c.m_curFunc = &f;

  // The first statement is read in the context of a right brace, the later ones with none.
  COMPILE_STATE context = CS_RIGHT_BRACE;
  for (;;) {
    COMPILE_STATE r = c.ReadExpres(context);
    context = CS_NONE;
    // After an error the result of ReadNextExpres decides whether the loop goes on.
    if (r == CS_ERROR) r = c.ReadNextExpres(CS_NONE);
    if (r == CS_END || r == CS_RIGHT_BRACE) break;
  }
  c.m_curFunc = nullptr;
  c.m_curClass = nullptr;
  // Copied out while the buffer still lives.
  std::string rest = c.m_cur < c.m_end ? std::string(c.m_cur, c.m_end) : std::string();
  c.m_cur = c.m_end = c.m_tokenStart = nullptr;
  return rest;
}

}  // namespace

FuncStruct ReadBody(Compile& c, const std::string& body, const BodyContext& ctx) {
  FuncStruct f;
  ReadBodyInto(c, body, ctx, f);
  return f;
}

std::string ReadBodyDump(const std::string& body, const BodyContext& ctx) {
  Compile c(nullptr);
  FuncStruct f;
  std::string rest = ReadBodyInto(c, body, ctx, f);
  std::string out =
      DumpErrors(c) + DumpFunc("func", f.name, f, "") + (ctx.facts ? DumpFacts(c) : DumpCalls(c));
  if (!rest.empty()) out += "rest=" + Quote(rest) + "\n";
  return out;
}

BodyContext TakeBodyContext(std::string& body) {
  BodyContext ctx;
  if (body.rfind("@class ", 0) == 0) {
    ctx.className = "K";
    ctx.baseName = "Base";
    body.erase(0, 7);
  }
  // Tested after "@class ", so "@class @parms x" sets both and leaves "x".
  if (body.rfind("@parms ", 0) == 0) {
    ctx.parms = {"a", "b"};
    body.erase(0, 7);
  }
  return ctx;
}

std::string ReadExpressionDump(const std::string& text) {
  std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
  text.copy(buf.get(), text.size());
  Compile c(nullptr);
  c.m_cur = c.m_tokenStart = buf.get();
  c.m_end = buf.get() + text.size();
  FuncStruct f;
  f.name = "f";
  c.m_curFunc = &f;
  PathList path;
  std::vector<std::string> types;
  COMPILE_STATE r = c.ReadRight(CS_NONE, CS_SEMICOLON, &path, &types, true);
  c.m_curFunc = nullptr;
  std::string out = "path=";
  for (size_t i = 0; i < path.names.size(); ++i)
    out += (i ? " " : "") + path.names[i] + (path.isCall[i] ? "()" : "");
  out += " types=" + NameList(types) + " result=" + StateName(r) + "\n";
  c.m_cur = c.m_end = c.m_tokenStart = nullptr;
  return out + DumpErrors(c);
}
