// A member chain «a.b.c.d», followed as hover and go to definition both
// follow it, so that the two reach the same member.  From a class the first
// part names (after a call's result, each class the call may return), each
// later part is a member of the class reached so far or of
// one of its bases; each property before the last leads on through the
// classes it may hold (the first of them that is found).  The last part is
// a property, or a method when the chain ends in a call.  A part whose
// owner cannot be found ends the chain with nothing.
#pragma once

#include <string>
#include <vector>

#include "LineScopeLookups.h"
#include "MemberReceiver.h"
#include "ModelStruct.h"
#include "WordParts.h"

class CodeFile;
class OVWorkSpace;

// The member a chain ends in.
struct ChainMember {
  ClassStruct* owner = nullptr;  // the class, or the base, that declares it
  // The document of `owner`; null for the requested document and for a
  // built-in class (whose `nameStartCol` is -1).
  CodeFile* file = nullptr;
  ProStruct* pro = nullptr;      // the property, or
  FuncStruct* method = nullptr;  // the method
};

class MemberChain {
 public:
  // `parts` as CursorWord gives them: "this", a variable or (after a
  // call's result) an empty part, then the members; `call` when the last
  // one is called.  They must outlive the chain.
  MemberChain(OVWorkSpace& ws, CodeFile& file, const std::vector<std::string>& parts, bool call);

  // Calls `visit(end)` with each member the chain reaches until it returns
  // true; whether it did.  After a call's result (`receiver`) the chain
  // starts at each class, in order, that the call may return; after "this"
  // at the class of the line (its own members and its bases', never a local
  // or a parameter); else at each class, in order, that the variable
  // `findFirst(name)` gives for the first part may hold (TypesOfVariable's
  // classes), each feature finding that variable in its own order.
  template <class FindFirst, class Visit>
  bool Ends(const LineScope& scope, const MemberReceiver& receiver, FindFirst findFirst,
            Visit visit) {
    ChainMember end;
    if (receiver.kind == MemberReceiver::kCallResult) {
      for (const std::string& name : CallResultClasses(m_ws, receiver)) {
        ClassAt start;
        start.cls = FindClass(name, nullptr, start.file);
        if (Follow(start, end) && visit(end)) return true;
      }
      return false;
    }
    if (m_parts[0] == kThisWord) return Follow(ClassAt{scope.cls, nullptr}, end) && visit(end);
    const ScopedVariable first = findFirst(m_parts[0]);
    if (!first.pro) return false;
    for (const std::string& name : ClassNames(first)) {
      ClassAt start;
      start.cls = FindClass(name, first.file, start.file);
      if (Follow(start, end) && visit(end)) return true;
    }
    return false;
  }

 private:
  struct ClassAt {
    ClassStruct* cls = nullptr;
    CodeFile* file = nullptr;  // as ChainMember::file
  };
  std::vector<std::string> ClassNames(const ScopedVariable& first);
  // From the class the first part names (none: nothing), through the parts
  // after it.
  bool Follow(ClassAt at, ChainMember& end);
  // The member `name` of `cls` (declared in `file`) or of its bases.
  bool Member(ClassStruct* cls, CodeFile* file, const std::string& name, bool method,
              ChainMember& found);
  // The class `name` as `near` (a class's document, or null) sees it: through
  // the requested document's imports, else through `near`'s, else built in.
  ClassStruct* FindClass(const std::string& name, CodeFile* near, CodeFile*& file);

  OVWorkSpace& m_ws;
  CodeFile& m_file;
  const std::vector<std::string>& m_parts;
  const bool m_call;
};
