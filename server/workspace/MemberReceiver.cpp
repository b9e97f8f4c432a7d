#include "MemberReceiver.h"

#include "OVWorkSpace.h"
#include "StringTools.h"
#include "WordParts.h"

MemberReceiver ReadMemberReceiver(CodeFile& file, Position nameStart) {
  MemberReceiver receiver;
  if (file.GetString(nameStart, 1) != ".") return receiver;
  bool inCall = false;
  std::string module;
  receiver.text = file.GetFrontString(nameStart, inCall, &module);
  if (inCall) {
    // «a.get(1).»: the last name before the "(" is the function.
    std::vector<std::string> pieces;
    SplitString(receiver.text, ".", pieces);
    std::string name = pieces.empty() ? receiver.text : pieces.back();
    if (name.empty()) return receiver;
    receiver.function = module.empty() ? name : module + "::" + name;
    receiver.kind = MemberReceiver::kCallResult;
  } else if (receiver.text == kThisWord) {
    receiver.kind = MemberReceiver::kThis;
  } else if (!receiver.text.empty()) {
    receiver.kind = MemberReceiver::kVariable;
  }
  return receiver;
}

std::vector<std::string> CallResultClasses(OVWorkSpace& ws, const MemberReceiver& receiver) {
  std::vector<std::string> classes;
  if (receiver.kind != MemberReceiver::kCallResult) return classes;
  std::string function = receiver.function;
  ws.ClearTypeFindSet();
  ws.FindFuncReturnType(function, classes, nullptr);
  return classes;
}
