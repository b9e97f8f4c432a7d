#include "CursorWord.h"

#include "CodeFile.h"

bool ReadCursorWord(CodeFile& file, Position pos, CursorWord& out) {
  out.word = file.GetPositionWord(pos, out.type);
  if (out.word.empty()) return false;
  if (out.type != WT_MEMBER && out.type != WT_MEMBER_CALL)
    return SplitWordParts(out.word, out.type, out.parts);
  // The member is the name the cursor is in; what stands before its "."
  // is read as completion reads it there.
  std::string member = out.word.substr(out.word.rfind('.') + 1);
  out.receiver = ReadMemberReceiver(file, file.GetNameStart(pos));
  return ReceiverChain(out.receiver, member, out.parts);
}
