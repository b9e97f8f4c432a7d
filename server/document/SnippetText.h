// The text a snippet inserts when no snippet is expanded: what a client
// that declared no snippet support must receive as plain text.
#pragma once

#include <string>
#include <string_view>

// The snippet with every tab stop replaced by its placeholder text and the
// escapes undone:
//   «put(${1:item})» -> «put(item)»   «$1», «${1}», «$0» -> «»
//   «${1:a${2:b}c}» -> «abc»          «${1|one,two|}» -> «one»
//   «\$» -> «$», «\}» -> «}», «\\» -> «\»
// A variable counts as a tab stop (its default, else nothing). What is no
// snippet syntax, a «${1:» that is never closed included, stays as written.
// The result is never longer than the snippet.
std::string SnippetToPlainText(std::string_view snippet);
