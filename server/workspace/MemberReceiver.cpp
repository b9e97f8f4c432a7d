/*
 * Reads the text before a "." into a receiver, turns that into chain parts, and lists the classes
 * a call starts from. The kind steers the later steps: ReadMemberReceiver may fill `text` and
 * still return kNothing, so `text` alone proves nothing.
 */
#include "MemberReceiver.h"

#include "OVWorkSpace.h"
#include "QualifiedName.h"
#include "StringTools.h"
#include "WordParts.h"

MemberReceiver ReadMemberReceiver(CodeFile& file, Position nameStart) {
  MemberReceiver receiver;
  if (file.GetString(nameStart, 1) != ".") return receiver;
  const WordAtCursor::DottedText dotted = file.GetDottedText(nameStart);
  // «a[0].b.»: what follows an index has no type to start from.
  if (!dotted.names.empty() && dotted.names[0] == '.') return receiver;
  receiver.text = dotted.names;
  if (dotted.call) {
    // «(a.b).»: no name is called.
    if (dotted.function.empty()) return receiver;
    receiver.function = JoinQualified(dotted.module, dotted.function);
    receiver.kind = MemberReceiver::kCallResult;
  } else if (receiver.text == kThisWord && dotted.module.empty()) {
    // "this" written behind a module name does not come here; it is treated as a variable of that
    // module.
    receiver.kind = MemberReceiver::kThis;
  } else if (!receiver.text.empty()) {
    receiver.kind = MemberReceiver::kVariable;
    receiver.module = dotted.module;
  }
  return receiver;
}

bool ReceiverChain(const MemberReceiver& receiver, const std::string& member,
                   std::vector<std::string>& parts) {
  parts.clear();
  switch (receiver.kind) {
    case MemberReceiver::kCallResult:
      // The empty part holds the place of the first name, so members start at index 1 for every
      // kind: «f(1).x.m» gives {"", "x", "m"}.
      parts.emplace_back();
      if (!receiver.text.empty()) SplitString(receiver.text, ".", parts);
      parts.push_back(member);
      return true;
    case MemberReceiver::kThis:
    case MemberReceiver::kVariable: {
      // Completion passes an empty member, so the word may end in ".", as "a.b." does.
      std::string word = receiver.text + "." + member;
      WORD_TYPE type = WT_MEMBER;
      return SplitWordParts(word, type, parts) && type == WT_MEMBER;
    }
    default:
      return false;
  }
}

std::vector<std::string> CallResultClasses(OVWorkSpace& ws, const MemberReceiver& receiver) {
  std::vector<std::string> classes;
  if (receiver.kind != MemberReceiver::kCallResult) return classes;
  // The query takes its name by non-const reference, so it works on a copy.
  std::string function = receiver.function;
  ws.ClearTypeFindSet();
  ws.FindFuncReturnType(function, classes, nullptr);
  return classes;
}
