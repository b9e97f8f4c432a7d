// What the interpreter link asks of the session that owns it: the listener
// reports the handshake, stops, refusals and the end of the connection, and
// a wait for a reply forwards the interpreter's output and sleeps until
// something arrives. The link knows its owner only through this.
#pragma once

#include <string>

class LinkOwner {
 public:
  // The handshake ended with the interpreter's ready message, or not.
  virtual void OnReady() = 0;
  virtual void OnNotReady() = 0;
  // The interpreter stopped: what was fetched at the stop before is over.
  virtual void OnStop() = 0;
  // The connection ended; called once per connection.
  virtual void OnClose() = 0;
  // Tells the user what the link refused or gave up waiting for.
  virtual void Tell(const std::string& what) = 0;
  // Between two polls of a wait: the interpreter's output is passed on.
  virtual void ForwardOutput() = 0;
  // Waits until the link or the output has something, the session begins
  // to end, or `deadline` (milliseconds of g_pClock) comes.
  virtual void AwaitArrival(long long deadline) = 0;
  // Whether the session is ending: no query is then sent or waited for,
  // so that the end does not wait behind a query's deadline.
  virtual bool Ending() = 0;

 protected:
  ~LinkOwner() = default;
};
