/*
 * Cuts a word into parts by its kind, rewriting the caller's word and type when a member chain
 * shrinks to one name.
 */
#include "WordParts.h"

#include "StringTools.h"

bool SplitWordParts(std::string& word, WORD_TYPE& type, std::vector<std::string>& parts) {
  parts.clear();
  switch (type) {
    case WT_MEMBER:
    case WT_MEMBER_CALL: {
      std::vector<std::string> split;
      SplitString(word, ".", split);
      for (std::string& part : split)
        if (part != kThisWord || parts.empty()) parts.push_back(part);
      if (parts.empty() || (parts.size() == 1 && parts[0] == kThisWord)) return false;
      // «a.this» leaves only "a": the word becomes "a" and WT_MEMBER turns into WT_WORD, so word,
      // type and parts agree.
      if (parts.size() == 1) {
        word = parts[0];
        type = type == WT_MEMBER ? WT_WORD : WT_CALL;
      }
      return true;
    }
    case WT_MODULE_MEMBER:
    case WT_MODULE_CALL:
    case WT_NEW_MODULE_CLASS:
      SplitString(word, "::", parts);
      return parts.size() >= 2;
    default:
      parts.push_back(word);
      return true;
  }
}
