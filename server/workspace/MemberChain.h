// A member chain «a.b.c.d», followed as hover and go to definition both
// follow it, so that the two reach the same member.  From a class the first
// part names (after a call's result, each class the call may return), each
// later part is a member of the class reached so far or of
// one of its bases; each property before the last leads on through the
// classes it may hold (the first of them that is found).  The last part is
// a property, or a method when the chain ends in a call.  A part whose
// owner cannot be found ends the chain with nothing.  A class name recorded
// for a variable, a property or a base is read in the module where it was
// written (the variable's, the property's class's, the class's): a class
// that module declares comes before a class of that name outside it.
#pragma once

#include <set>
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

  // Calls `visit(name, cls, file)` with each class, in order and once, whose member
  // the last part would be (`name` as the types give it, «M::Name» for a
  // class of module M read in M's code, `cls` as found, null when it is not,
  // `file` as ChainMember::file) until it returns true;
  // whether it did.  After a call's result (`receiver`) the chain starts at
  // each class, in order, that the call may return; after "this" at the
  // class of the line (its own members and its bases', never a local or a
  // parameter); else at each class, in order, that the variable
  // `findFirst(name)` gives for the first part may hold (TypesOfVariable's
  // classes), each feature finding that variable in its own order; the
  // first part of «M::v.x» is module M's variable, whatever the line sees.
  template <class FindFirst, class Visit>
  bool Owners(const LineScope& scope, const MemberReceiver& receiver, FindFirst findFirst,
              Visit visit) {
    // Each class once, however many names or calls lead to it.
    std::set<std::string> tried;
    auto from = [&](ClassAt start) {
      return tried.insert(start.name).second && Lead(start) &&
             visit(start.name, start.cls, start.file);
    };
    if (receiver.kind == MemberReceiver::kCallResult) {
      // A module's function gives its own classes with the module already.
      for (const std::string& name : CallResultClasses(m_ws, receiver))
        if (from(Find(name, nullptr, std::string()))) return true;
      return false;
    }
    if (receiver.module.empty() && m_parts[0] == kThisWord)
      return scope.cls && from(ClassAt{scope.cls->name, scope.cls, nullptr});
    const ScopedVariable first =
        receiver.module.empty() ? findFirst(m_parts[0]) : ModuleVariable(receiver.module);
    if (!first.pro) return false;
    const std::string module =
        receiver.module.empty() ? DeclaringModule(first, scope) : receiver.module;
    for (const std::string& name : ClassNames(first))
      if (from(Find(name, first.file, module))) return true;
    return false;
  }

  // Calls `visit(end)` with each member the chain reaches, in the classes
  // Owners visits, until it returns true; whether it did.
  template <class FindFirst, class Visit>
  bool Ends(const LineScope& scope, const MemberReceiver& receiver, FindFirst findFirst,
            Visit visit) {
    return Owners(scope, receiver, findFirst,
                  [&](const std::string&, ClassStruct* cls, CodeFile* file) {
                    ChainMember end;
                    return Member(cls, file, m_parts.back(), m_call, end) && visit(end);
                  });
  }

 private:
  struct ClassAt {
    std::string name;  // as the types name it, or «M::Name» for a module's own
    ClassStruct* cls = nullptr;
    CodeFile* file = nullptr;  // as ChainMember::file
  };
  // The class `name`, recorded for code written in module `module` ("" for
  // code outside every module), as FindClass finds it: that module's own
  // class first (FindWrittenIn).
  ClassAt Find(const std::string& name, CodeFile* near, const std::string& module);
  // The module whose code declares the variable `v` found in `scope`: a
  // local's function's, a property's class's, a module variable's module.
  static std::string DeclaringModule(const ScopedVariable& v, const LineScope& scope);
  std::vector<std::string> ClassNames(const ScopedVariable& first);
  // The variable `m_parts[0]` of module `module`.
  ScopedVariable ModuleVariable(const std::string& module);
  // From the class the first part names through the parts after it but
  // the last: each a property that leads on to the first class it may hold
  // that is found.  False when a part's owner or the class it leads to is
  // not found; with no part to go through, true even for a class not found.
  bool Lead(ClassAt& at);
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
