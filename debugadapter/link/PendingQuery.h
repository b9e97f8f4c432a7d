// The one query the adapter has out at a time: where its answer goes, and
// whether a stop overtook it. The exchange decides which reply answers it
// (OwedReplies.h): the reply owed to it, never one owed to another query.
#pragma once

struct StoredValue;

// What a query asks for, by the replies that answer it: a stack query is
// answered by a stack, a value query (an evaluation) by a value or "no
// value".
enum QueryKind { QUERY_STACK, QUERY_VALUE };

struct PendingQuery {
  // The reply of the query waiting now has come.
  bool answered = false;
  // Whether the answer is kept: a query sent only to bring the link back in
  // step keeps nothing of its answer.
  bool keep = true;
  // A value fetch runs, from before its query goes out until its answer is
  // taken; a stop meanwhile overtakes it.
  bool fetching = false;
  // A stop came during the fetch: `into` may have been freed, and the
  // answer is dropped.
  bool overtaken = false;
  // When set, a value answer fills this unloaded node of a value tree
  // instead of being copied; the node belongs to the tree.
  StoredValue* into = nullptr;
  // The copy of a value answer, owned here until it is taken.
  StoredValue* value = nullptr;
  // A value answer came and filled `into` or was copied.
  bool gotValue = false;
};
