// What stands before the "." of a member («a.b.m», «this.m», «f(1).m»,
// «M::f(1).g().m»), read in one way for completion after the ".", hover and
// go to definition on the member, so that the three reach the same classes:
// the text completion lists the members of is the text hover and definition
// find the member in.  A call's result is typed by the function's return
// types; a chain of names is followed by each feature from its first name
// (MemberChain.h).  What this reading cannot type (an index «a[0].m», a
// parenthesised receiver «(a.b).m») is nothing to all three.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

class CodeFile;
class OVWorkSpace;

struct MemberReceiver {
  enum Kind {
    kNothing,     // no "." before the member, or nothing that can be typed
    kThis,        // «this.m»: the class of the line
    kVariable,    // «a.b.m»: `text` is «a.b»
    kCallResult,  // «f(1).m», «a.get(1).m»: `function` is called
  };
  Kind kind = kNothing;
  std::string text;
  // The function of a call's result: its name, «M::f» when the call is
  // written with its module.
  std::string function;
};

// The receiver of the member whose name begins at `nameStart` (a code-point
// position): what stands before the "." left of it.
MemberReceiver ReadMemberReceiver(CodeFile& file, Position nameStart);

// The classes a call's result may be: the return types the workspace's type
// queries find for the function (every function of that name; for «M::f»
// module M's function alone).
std::vector<std::string> CallResultClasses(OVWorkSpace& ws, const MemberReceiver& receiver);
