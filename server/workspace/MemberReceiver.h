// What stands before the "." of a member («a.b.m», «this.m», «f(1).m»,
// «M::f(1).g().x.m», «M::v.x.m»), read in one way for completion after the ".", hover
// and go to definition on the member, and typed in one way by the three: a
// chain followed from its first name or from a call's result, whose classes
// are the function's return types (MemberChain.h).  What this reading
// cannot type (an index «a[0].m» or «a[0].b.m», a parenthesised receiver
// «(a.b).m») is nothing to all three.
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
    kVariable,    // «a.b.m»: `text` is «a.b» (and «b.x» of «M::b.x.m»)
    kCallResult,  // «f(1).x.m», «a.get(1).m»: `function` is called, and
                  // `text` holds the names after it («x», "")
  };
  Kind kind = kNothing;
  std::string text;
  // The function of a call's result: its name, «M::f» when the call is
  // written with its module.
  std::string function;
  // A variable written with its module («M» of «M::v.x.m»): the chain
  // starts at that module's variable; else "".
  std::string module;
};

// The receiver of the member whose name begins at `nameStart` (a code-point
// position): what stands before the "." left of it.
MemberReceiver ReadMemberReceiver(CodeFile& file, Position nameStart);

// The parts of the chain from the receiver to `member` as MemberChain
// follows them: "this" or a variable, or "" for a call's result, then the
// names after it and `member`.  False when there is nothing to follow.
bool ReceiverChain(const MemberReceiver& receiver, const std::string& member,
                   std::vector<std::string>& parts);

// The classes a call's result may be: the return types the workspace's type
// queries find for the function (every function of that name; for «M::f»
// module M's function alone).
std::vector<std::string> CallResultClasses(OVWorkSpace& ws, const MemberReceiver& receiver);
