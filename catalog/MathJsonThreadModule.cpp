// The modules math, json and thread: functions only, none with a declared
// result. `rand` and `clearLocal` have two forms each, in their own places.

#include "NormalModule.h"

namespace {

// rand() can return 0.0 but not 1.0, while rand(100,200) includes both ends and so has 101
// possible results. The angle units differ by direction: sin, cos and tan take degrees, but their
// inverses return radians. So sin(30) is 0.5, yet asin(0.5) is about 0.5236 and needs * 180 /
// math::PI to get back to 30, as the examples show.
constexpr CatalogFunc kMathFuncs[] = {
    {"rand", "", "", "", "Get a random float in the range [0.0, 1.0).", "var a = math::rand();"},
    {"rand", "begin, end", "", "", "Get a random integer in the range [begin, end].",
     "var a = math::rand(100,200);"},
    {"abs", "v", "", "", "Get the absolute value.", "var a = math::abs(-100);"},
    {"pow", "v1, v2", "", "", "v1 raised to the power of v2.", "var a = math::pow(2.5,2.5);"},
    {"max", "v1, v2", "", "", "Get the larger of the two values.", "var a = math::max(2,5);"},
    {"min", "v1, v2", "", "", "Get the smaller of the two values.", "var a = math::min(2,5);"},
    {"sqrt", "v", "", "", "Get the square root.", "var a = math::sqrt(4);"},
    {"cbrt", "v", "", "", "Get the cube root.", "var a = math::cbrt(8);"},
    {"sin", "v", "", "", "Sine of v, v is in degrees.", "var a = math::sin(30);"},
    {"cos", "v", "", "", "Cosine of v, v is in degrees.", "var a = math::cos(30);"},
    {"tan", "v", "", "", "Tangent of v, v is in degrees.", "var a = math::tan(30);"},
    {"asin", "v", "", "", "Arcsine of v, returns a value in radians.",
     "var a = math::asin(0.5) * 180 / math::PI;"},
    {"acos", "v", "", "", "Arccosine of v, returns a value in radians.",
     "var a = math::acos(0.5) * 180 / math::PI;"},
    {"atan", "v", "", "", "Arctangent of v, returns a value in radians.",
     "var a = math::atan(1.0) * 180 / math::PI;"},
};
constexpr CatalogModule kMathModule = {"math", "math module: mathematical functions", "import math",
                                       kMathFuncs};

// A script has to test the parse result for null before using it. The container follows the
// outermost JSON value: an object gives a Map, an array gives an Array.
constexpr CatalogFunc kJsonFuncs[] = {
    {"parseJsonString", "jsonStr", "", "",
     "Parse a JSON string, returns a Map or Array. Returns null on error.",
     "var json = json::parseJsonString(jsonStr)"},
    {"toJsonString", "obj", "", "", "Serialize a Map or Array into a JSON string.",
     "var str = json::toJsonString(mapObj)"},
};
constexpr CatalogModule kJsonModule = {"json", "json module: JSON encode/decode", "import json",
                                       kJsonFuncs};

// Local values belong to the calling thread, so what one thread stores with setLocal is not found
// by getLocal in another. Take care with clearLocal: leaving out the key does not fail but empties
// the whole cache of that thread.
constexpr CatalogFunc kThreadFuncs[] = {
    {"sleep", "ms", "", "", "Suspend the current thread for the given number of milliseconds.",
     "thread::sleep(1000)"},
    {"create", "func, parm", "", "",
     "Create a new thread running func, the optional parm is passed as the argument. Returns the "
     "thread handle.",
     "thread::create(func,parmobj)"},
    {"getID", "", "", "", "Get the ID of the current thread.", "var id = thread::getID()"},
    {"setLocal", "key, value", "", "", "Store a value into the current thread's local cache.",
     "thread::setLocal(\"key\",valueObj)"},
    {"getLocal", "key", "", "", "Get a value from the current thread's local cache.",
     "var valueObj = thread::getLocal(\"key\")"},
    {"clearLocal", "key", "", "",
     "Remove an entry with the given key from the current thread's local cache.",
     "thread::clearLocal(\"key\")"},
    {"clearLocal", "", "", "", "Clear all entries in the current thread's local cache.",
     "thread::clearLocal()"},
};
// This is the lower-case module behind thread::create, separate from the class Thread that scripts
// make with new Thread().
constexpr CatalogModule kThreadModule = {"thread", "thread module: thread and synchronization",
                                         "import thread", kThreadFuncs};

}  // namespace

// With no classes to attach, the new module goes straight from NewModule to StoreModule. To give
// one of these modules a class, keep the pointer in a variable and call AddModuleClass between the
// two steps, as the logger module does.
void NormalModule::AddMathModule() { StoreModule(NewModule(kMathModule)); }
void NormalModule::AddJsonModule() { StoreModule(NewModule(kJsonModule)); }
void NormalModule::AddThreadModule() { StoreModule(NewModule(kThreadModule)); }
