// The parts of a word under the cursor that hover and go-to-definition
// resolve one after the other.
#pragma once

#include <string>
#include <vector>

#include "WordAtCursor.h"

// The word that names the object whose method a line is in.
inline constexpr char kThisWord[] = "this";

// A member chain («a.b.c») is split at "."; a leading "this" stays its
// first part (the chain starts at the class of the line), any other "this"
// part is dropped.  When one part is left it becomes the word, a plain name
// or call; "this" alone is nothing to resolve.  A module
// member («M::x», «M::f(», «new M::C(») is split at "::" and needs two
// parts.  Other kinds keep the word as their one part.  False when nothing
// is left to resolve.
bool SplitWordParts(std::string& word, WORD_TYPE& type, std::vector<std::string>& parts);
