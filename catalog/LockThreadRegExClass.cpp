// The classes Lock, Thread, Event and RegEx.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kLockCtors[] = {
    {"", "Thread-safety mutex lock. Call lock() before accessing shared data and unlock() after, protecting critical sections.", "var myLock = new Lock()"},
};
// Neither row has a parameter or a declared result, so a script cannot give lock() a time limit or
// test whether it got the lock. If one thread holds the lock, a second thread's lock() waits until
// the first calls unlock().
constexpr CatalogFunc kLockMethods[] = {
    {"lock", "", "", "", "Acquire the lock, blocks until it becomes available.", "l.lock()"},
    {"unlock", "", "", "", "Release the lock, letting another thread acquire it.", "l.unlock()"},
};
// An array even for one class, because AddCatalogClasses is given a table of rows. The row names
// the constructor and method tables, so both must be declared above it.
constexpr CatalogClass kLockClass[] = {
    {"Lock", true, "", kLockCtors, kLockMethods, "", {}},
};
constexpr CatalogCtor kThreadCtors[] = {
    {"", "A dedicated thread with its own message loop, timer and action callbacks.", "var thread = new Thread()"},
};
// addTimer has one row for each form. addTimer(1000,func,5) runs func five times, a second apart.
// The class form takes an object and the method's name as a string, which moves cnt from third to
// fourth place. Without cnt the timer repeats with no limit.
constexpr CatalogFunc kThreadMethods[] = {
    {"setThreadAction", "action", "", "", "Set the action object; its onInit()/onEnd()/onMsg(msg) callbacks run on the thread.", "myThread.setThreadAction(action)\naction have 3 function:\n1:function onInit()\n2:function onEnd()\n3:function onMsg(msg)"},
    {"addTimer", "millisecond, globefunc, cnt", "", "", "Add a timer that runs a global function every millisecond, cnt is the repeat count (default infinite).", "myThread.addTimer(1000,func);\nmyThread.addTimer(1000,func,5);"},
    {"addTimer", "millisecond, clsobj, funcName, cnt", "", "", "Add a timer that runs a class method every millisecond, cnt is the repeat count (default infinite).", "myThread.addTimer(1000,this,\"test\");\nmyThread.addTimer(1000,clsobj,\"test\",5);"},
    {"addMsg", "msg", "", "", "Send a message to the thread, delivered to its onMsg(msg) callback.", "myThread.addMsg(msg);"},
    {"start", "", "bool", "", "Start the thread, returns true on success.", "myThread.start();"},
    {"stop", "", "", "", "Stop the thread.", "myThread.stop();"},
};
constexpr CatalogCtor kEventCtors[] = {
    {"", "Thread-safety event, used to wait for a signal from another thread.", "var myEvent = new Event()"},
};
// Data passes from endWait("data") in one thread to getData() in the other. wait(1000) gives up
// after one second and does not return true then, while outtime 0 sets no limit, so it must not be
// used as "do not wait".
constexpr CatalogFunc kEventMethods[] = {
    {"wait", "outtime", "bool", "", "Block the current thread until the event is signaled or outtime (ms) elapses, outtime=0 waits forever. Returns true if signaled.", "myEvent.wait();\nmyEvent.wait(1000);"},
    {"endWait", "data", "", "", "Signal the event to end the wait, the optional data is stored and returned by getData().", "myEvent.endWait();\nmyEvent.endWait(\"data\");"},
    {"isTimeOut", "", "bool", "", "Check whether the last wait timed out.", "var isOut = myEvent.isTimeOut();"},
    {"getData", "", "", "", "Get the data passed to endWait().", "var data = myEvent.getData();"},
    {"reset", "", "", "", "Reset the event to its unsignaled state.", "myEvent.reset();"},
};
// Event shares this table with Thread, so AddThreadClass registers both.
constexpr CatalogClass kThreadClass[] = {
    {"Thread", true, "", kThreadCtors, kThreadMethods, "", {}},
    {"Event", true, "", kEventCtors, kEventMethods, "", {}},
};
// Mode letters combine in one string: "gi" asks for global and case-insensitive matching, so
// "[a-z0-9]+" then accepts capitals too.
constexpr CatalogCtor kRegExCtors[] = {
    {"pattern", "Create a regular expression with the given pattern.", "var regex = new RegEx(\"[a-z0-9]+\")"},
    {"pattern, mode", "Create a regular expression with a mode string.\ng: global\n:i: case insensitive\nm: multiline\nf: fast\nc: get child\nb: return bool\nu: unicode mode", "var regex = new RegEx(\"[a-z0-9]+\",\"gi\")"},
};
// search returns a position, so 0 is a hit and only -1 means no match. With the case-sensitive
// pattern "[a-z0-9]+", the replace example changes "rvane" and "2019" but leaves the capital O,
// giving "O1111 1111!".
constexpr CatalogFunc kRegExMethods[] = {
    {"match", "str", "", "", "Match the pattern at the current position, returns an Array of matches or child groups.", "regex.match(\"112243\");"},
    {"search", "str", "", "", "Search the whole string for the first match, returns the matched position or -1.", "regex.search(\"112243\");"},
    {"replace", "str, repl", "string", "", "Replace all matches in str with repl, returns the new string.", "regex.replace(\"Orvane 2019!\",\"1111\");"},
};
constexpr CatalogClass kRegExClass[] = {
    {"RegEx", true, "", kRegExCtors, kRegExMethods, "", {}},
};
// clang-format on

}  // namespace

void NormalClass::AddLockClass() { AddCatalogClasses(kLockClass); }

void NormalClass::AddThreadClass() { AddCatalogClasses(kThreadClass); }

void NormalClass::AddRegExClass() { AddCatalogClasses(kRegExClass); }
