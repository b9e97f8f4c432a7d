// Records of the Debug Adapter Protocol, named after the protocol's own
// types, each with the writer `To`, which adds the record's members to an
// empty object made by the caller. Every member is always written (but for
// a breakpoint's optional "message" and "line", below): an empty text as "",
// an empty list as [], 0 as 0, false as false. The records that
// come in long lists also have `AppendJson`, which appends the very text the
// JSON writer gives that object, without building it as a tree.
#pragma once

#include <string>
#include <vector>

class JsonObject;

struct Source {
  std::string name;
  std::string path;

  void To(JsonObject* object) const;
};

struct Breakpoint {
  bool verified = false;
  int line = 0;
  // Whether "line" is written: not for a requested line that was no line
  // at all, which the editor then keeps where it was set.
  bool hasLine = true;
  // What the editor is told about this breakpoint; "message" is written
  // only when it is not empty.
  std::string message;

  void To(JsonObject* object) const;
};

struct Thread {
  int id = 0;
  std::string name;

  void To(JsonObject* object) const;
};

struct StackFrame {
  int id = 0;
  std::string name;
  Source source;
  int line = 0;
  int column = 0;
  // The frame's stack level, which the interpreter is given when an
  // expression is evaluated in this frame; never written.
  int level = 0;
  std::string presentationHint;

  void To(JsonObject* object) const;
  void AppendJson(std::string& out) const;
};

struct VariablePresentationHint {
  std::string kind;
  std::vector<std::string> attributes;
  std::string visibility;

  void To(JsonObject* object) const;
};

struct Variable {
  std::string name;
  std::string value;
  std::string type;
  int variablesReference = 0;

  void To(JsonObject* object) const;
  void AppendJson(std::string& out) const;
};
