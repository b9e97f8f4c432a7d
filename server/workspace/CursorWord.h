// The word at a cursor as hover and go to definition both resolve it: read
// once (the word and its kind, its parts, and for a member what stands
// before its "." as completion reads it, MemberReceiver.h), and told apart
// by one switch, which hands each kind to the search's resolver of it.  A
// search is a class with the resolvers that ResolveCursorWord calls; each
// returns whether it found something.
#pragma once

#include <string>
#include <vector>

#include "MemberReceiver.h"
#include "WordParts.h"

struct CursorWord {
  std::string word;
  WORD_TYPE type = WT_WORD;
  // As SplitWordParts gives them; a member chain's parts are those of the
  // receiver's text followed by the member.
  std::vector<std::string> parts;
  MemberReceiver receiver;  // WT_MEMBER and WT_MEMBER_CALL only
};

// The word at `pos` (a code-point position); false when there is none or
// nothing in it to resolve.
bool ReadCursorWord(CodeFile& file, Position pos, CursorWord& out);

template <class Search>
bool ResolveCursorWord(const CursorWord& w, Search& search) {
  const std::vector<std::string>& parts = w.parts;
  switch (w.type) {
    case WT_WORD:
      return search.Word(w.word);
    case WT_CALL:
      return search.Call(w.word);
    case WT_NEW_CLASS:
      return search.NewClass(w.word);
    case WT_MEMBER:
    case WT_MEMBER_CALL:
      return search.Member(w.receiver, parts, w.type == WT_MEMBER_CALL);
    case WT_MODULE_NAME:
      return search.ModuleName(w.word);
    case WT_MODULE_MEMBER:
      return search.ModuleMember(parts[0], parts[1]);
    case WT_MODULE_CALL:
      return search.ModuleCall(parts[0], parts[1]);
    case WT_NEW_MODULE_CLASS:
      return search.ModuleClass(parts[0], parts[1]);
    case WT_DECL_CLASS:
      return search.DeclaredClass(w.word);
    case WT_DECL_MODULE:
      return search.DeclaredModule(w.word);
    case WT_DECL_FUNCTION:
      return search.DeclaredFunction(w.word);
    case WT_DECL_VAR:
      return search.DeclaredVar(w.word);
    default:
      return false;
  }
}
