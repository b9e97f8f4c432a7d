// The classes Array, Map and List.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kArrayCtors[] = {
    {"", "Ordered collection of objects, index starts at 0 and grows automatically.", "var a = new Array(1,2);\nvar a = [1,2,\"string\"];"},
};
// A row holds, in order, the method name, its parameters as text, a built-in return type, a class
// return type, a description and an example. Only size gives a return type here. The result of
// remove is whatever element was stored, so it has no fixed type and both type strings stay empty.
constexpr CatalogFunc kArrayMethods[] = {
    {"add", "obj", "", "", "Add an element to the end of the array.", "array.add(v)"},
    {"insert", "index, obj", "", "", "Insert an element at the given index, shifting later elements.", "array.insert(0,v)"},
    {"size", "", "int", "", "Get the number of elements in the array.", "var s = array.size()"},
    {"clear", "", "", "", "Remove all elements from the array.", "array.clear()"},
    {"remove", "index", "", "", "Remove the element at the given index, returns the removed element.", "array.remove(0)"},
    {"resize", "size, initValue", "", "", "Resize the array, initValue is used for newly added slots.", "array.resize(5);\narray.resize(5,1);"},
};

// The third string is where the CLib rows name their native library; it is empty because Array
// needs none. Values left out after the methods table take their defaults.
constexpr CatalogClass kArrayClasses[] = {
    {"Array", true, "", kArrayCtors, kArrayMethods},
};

// An empty first string means a constructor without parameters. The example joins two ways to
// build a map with \n: new Map() and the literal in braces.
constexpr CatalogCtor kMapCtors[] = {
    {"", "Key-value dictionary, key can be any object, no particular order.", "var m = new Map();\nvar m = {\"Anna\":\"age 18\",\"Ben\":\"age 19\"};"},
};
// By their descriptions, add and set complement each other: after add("Anna","age 18"), a second
// add with "Anna" fails, and set is the call that changes the value to "age 20". Both report
// success as a bool.
constexpr CatalogFunc kMapMethods[] = {
    {"add", "key, value", "bool", "", "Add a key-value pair, fails if the key already exists. Returns true on success.", "map.add(\"Anna\",\"age 18\")"},
    {"get", "key", "", "", "Get the value associated with the key.", "map.get(\"Anna\")"},
    {"set", "key, value", "bool", "", "Modify the value associated with the key, returns true on success.", "map.set(\"Anna\",\"age 20\")"},
    {"remove", "key", "", "", "Remove the key-value pair, returns the removed value.", "var delobj = map.remove(\"Anna\")"},
    {"size", "", "int", "", "Get the number of key-value pairs.", "var s = map.size()"},
    {"clear", "", "", "", "Remove all key-value pairs.", "map.clear()"},
};

constexpr CatalogClass kMapClasses[] = {
    {"Map", true, "", kMapCtors, kMapMethods},
};

constexpr CatalogCtor kListCtors[] = {
    {"", "Doubly-linked list, each node knows its predecessor and successor. Cannot access by index.", "var l = new List()"},
};
// The rows from begin on share one traversal position, which begin or end must set first. As pop
// already moves on, a loop must not call next after it: with nodes 1, 2, 3 and the position on 1,
// pop leads to 2, and a further next would skip to 3.
constexpr CatalogFunc kListMethods[] = {
    {"addFirst", "obj", "", "", "Add an element to the head of the list.", "list.addFirst(5)"},
    {"addLast", "obj", "", "", "Add an element to the tail of the list.", "list.addLast(5)"},
    {"size", "", "int", "", "Get the number of elements in the list.", "var s = list.size()"},
    {"popFirst", "", "", "", "Remove and return the head element.", "var delobj = list.popFirst()"},
    {"popLast", "", "", "", "Remove and return the tail element.", "var delobj = list.popLast()"},
    {"clear", "", "", "", "Remove all elements from the list.", "list.clear()"},
    {"begin", "", "", "", "Start traversing the list from the head.", "list.begin()"},
    {"end", "", "", "", "Start traversing the list from the tail.", "list.end()"},
    {"get", "", "", "", "Get the current node during traversal.", "list.get()"},
    {"pop", "", "", "", "Delete the current node during traversal, then move to the next node automatically.", "list.pop()"},
    {"next", "", "bool", "", "Move to the next node during traversal, returns false at the tail.", "list.next()"},
    {"fornt", "", "bool", "", "Move to the previous node during traversal, returns false at the head.", "list.fornt()"},
    {"insertFornt", "", "", "", "Insert an element before the current node during traversal.", "list.insertFornt(5)"},
    {"insertNext", "", "", "", "Insert an element after the current node during traversal.", "list.insertNext(5)"},
};

constexpr CatalogClass kListClasses[] = {
    {"List", true, "", kListCtors, kListMethods},
};
// clang-format on

}  // namespace

// The tables have static storage, so their rows and strings stay valid after this call returns.
void NormalClass::AddArrayClass() { AddCatalogClasses(kArrayClasses); }
void NormalClass::AddMapClass() { AddCatalogClasses(kMapClasses); }
void NormalClass::AddListClass() { AddCatalogClasses(kListClasses); }
