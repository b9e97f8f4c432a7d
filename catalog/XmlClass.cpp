// The classes Xml, XmlNode and XmlAttribute. Nodes and attributes come
// from the methods of a document and of a node; scripts cannot create them.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogCtor kXmlCtors[] = {
    {"", "Create an empty XML document.", "var xmlDoc2 = new Xml()"},
    {"xmlstr", "Create an XML document by parsing the given XML string.", "var xmlDoc = new Xml(\"<root/>\")"},
};
// findChild looks one level down, so for <root><aaa/></root> the document finds "root" but not
// "aaa"; findChildByPath("root/aaa") goes through both levels. The form with a delimiter reads
// "root.aaa" the same way when "." is passed. The insert methods take the new name first and the
// existing node second, and return the new node, so a script can go on to fill it. loadFile and
// saveFile are listed for the document alone, while nodes have toXmlString for their own part of
// the tree.
constexpr CatalogFunc kXmlMethods[] = {
    {"loadFile", "path", "", "", "Load XML from a file, returns true on success.", "xmlDoc.loadFile(\"e:/test.xml\")"},
    {"findChild", "name", "", "XmlNode", "Find a child node by name, only searches one level.", "var xmlNode = xmlDoc.findChild(\"root\")"},
    {"findChildByPath", "path", "", "XmlNode", "Find a child node by path, levels separated by '/'.", "var xmlNode = xmlDoc.findChildByPath(\"root/aaa\")"},
    {"findChildByPath", "path, delim", "", "XmlNode", "Find a child node by path with a custom delimiter.", "var xmlNode = xmlDoc.findChildByPath(\"root.aaa\",\".\")"},
    {"appendChild", "name", "", "XmlNode", "Add a child node at the end, returns the new node.", "var xmlNode = xmlDoc.appendChild(\"root1\")"},
    {"prependChild", "name", "", "XmlNode", "Add a child node at the front, returns the new node.", "var xmlNode = xmlDoc.prependChild(\"root1\")"},
    {"insertChildAfter", "name, xmlNode", "", "XmlNode", "Insert a child node after xmlNode, returns the new node.", "var newXmlNode = xmlDoc.insertChildAfter(\"root1\",xmlNode)"},
    {"insertChildBefore", "name, xmlNode", "", "XmlNode", "Insert a child node before xmlNode, returns the new node.", "var newXmlNode = xmlDoc.insertChildBefore(\"root1\",xmlNode)"},
    {"removeChild", "name", "", "", "remove node by name", "xmlDoc.removeChild(\"root1\")"},
    {"removeChild", "xmlNode", "bool", "", "Remove the given child node, returns true on success.", "xmlDoc.removeChild(xmlNode)"},
    {"appendXmlString", "xmlString", "", "", "Parse and append an XML string as child nodes.", "xmlDoc.appendXmlString(\"<a>ttt</a>\")"},
    {"firstChild", "", "", "XmlNode", "Get the first child node, returns null if none.", "xmlDoc.firstChild()"},
    {"lastChild", "", "", "XmlNode", "Get the last child node, returns null if none.", "xmlDoc.lastChild()"},
    {"saveFile", "path", "", "", "Save the XML document to a file.", "xmlDoc.saveFile(\"e:/test.xml\")"},
    {"toXmlString", "", "string", "", "Serialize the XML document into a string.", "var xmlStr = xmlDoc.toXmlString()"},
};
// The single row is here for its description, and its sample is nullptr because there is no valid
// new expression to show. Code that reads the sample field therefore has to allow for null as well
// as for text.
constexpr CatalogCtor kXmlNodeCtors[] = {
    {"", "A node in an XML document, returned by findChild/appendChild etc. Cannot be created directly.", nullptr},
};
// Starts with the tree methods of the document, repeated as rows of their own, so a change to a
// shared text has to be made in both tables. Those samples still call xmlDoc; the ones from
// nextChild onward call node. To visit all children, a script takes firstChild and then calls
// nextChild on each result until it gets null. Attribute values are kept as text:
// addAttribute("aaa",111) and addAttribute("aaa","111") store the same thing, and the typed
// getters convert on reading. The second argument of setValue is the CDATA switch, listed as a
// separate overload.
constexpr CatalogFunc kXmlNodeMethods[] = {
    {"findChild", "name", "", "XmlNode", "Find a child node by name, only searches one level.", "var xmlNode = xmlDoc.findChild(\"root\")"},
    {"findChildByPath", "path", "", "XmlNode", "Find a child node by path, levels separated by '/'.", "var xmlNode = xmlDoc.findChildByPath(\"root/aaa\")"},
    {"findChildByPath", "path, delim", "", "XmlNode", "Find a child node by path with a custom delimiter.", "var xmlNode = xmlDoc.findChildByPath(\"root.aaa\",\".\")"},
    {"appendChild", "name", "", "XmlNode", "Add a child node at the end, returns the new node.", "var xmlNode = xmlDoc.appendChild(\"root1\")"},
    {"prependChild", "name", "", "XmlNode", "Add a child node at the front, returns the new node.", "var xmlNode = xmlDoc.prependChild(\"root1\")"},
    {"insertChildAfter", "name, xmlNode", "", "XmlNode", "Insert a child node after xmlNode, returns the new node.", "var newXmlNode = xmlDoc.insertChildAfter(\"root1\",xmlNode)"},
    {"insertChildBefore", "name, xmlNode", "", "XmlNode", "Insert a child node before xmlNode, returns the new node.", "var newXmlNode = xmlDoc.insertChildBefore(\"root1\",xmlNode)"},
    {"removeChild", "name", "bool", "", "Remove the first child node with the given name, returns true on success.", "xmlDoc.removeChild(\"root1\")"},
    {"removeChild", "xmlNode", "bool", "", "Remove the given child node, returns true on success.", "xmlDoc.removeChild(xmlNode)"},
    {"appendXmlString", "xmlString", "", "", "Parse and append an XML string as child nodes.", "xmlDoc.appendXmlString(\"<a>ttt</a>\")"},
    {"firstChild", "", "", "XmlNode", "Get the first child node, returns null if none.", "xmlDoc.firstChild()"},
    {"lastChild", "", "", "XmlNode", "Get the last child node, returns null if none.", "xmlDoc.lastChild()"},
    {"nextChild", "", "", "XmlNode", "Get the next sibling node, returns null if none.", "var newXmlNode = node.nextChild()"},
    {"getName", "", "string", "", "Get the name of the node.", "var name = node.getName()"},
    {"toXmlString", "", "string", "", "Serialize this node (and its children) into an XML string.", "var str = node.toXmlString()"},
    {"getValue", "", "string", "", "Get the text content of the node.", "var str = node.getValue()"},
    {"setValue", "value", "", "", "Set the text content of the node.", "node.setValue(\"aaa\")"},
    {"setValue", "value, true", "", "", "Set the node text, cdata=true wraps it in a CDATA section.", "node.setValue(\"aaa\",true)"},
    {"getAttributeInt", "name", "int", "", "Get an attribute value as an int.", "var ivalue = node.getAttributeInt(\"aaa\")"},
    {"getAttributeUInt", "name", "int", "", "Get an attribute value as an unsigned int.", "var ivalue = node.getAttributeUInt(\"aaa\")"},
    {"getAttributeFloat", "name", "float", "", "Get an attribute value as a float.", "var fvalue = node.getAttributeFloat(\"aaa\")"},
    {"getAttributeString", "name", "string", "", "Get an attribute value as a string.", "var str = node.getAttributeString(\"aaa\")"},
    {"addAttribute", "name, value", "bool", "", "Add an attribute, value can be any type and is converted to string. Returns true on success.", "node.addAttribute(\"aaa\",111)\nnode.addAttribute(\"aaa\",\"111\")"},
    {"removeAttribute", "name", "", "", "Remove an attribute by name.", "node.removeAttribute(\"aaa\")"},
    {"getAttribute", "name", "", "XmlAttribute", "Get the attribute object by name, returns an XmlAttribute.", "var attr = node.getAttribute(\"aaa\")"},
    {"firstAttribute", "", "", "XmlAttribute", "Get the first attribute of the node.", "node.firstAttribute()"},
    {"lastAttribute", "", "", "XmlAttribute", "Get the last attribute of the node.", "node.lastAttribute()"},
    {"isEmpty", "", "bool", "", "Check whether the node has no children, returns true if empty.", "node.isEmpty()"},
};
// Uses the same pattern as the node's constructor row: a description that says where the object
// comes from, and a null sample. The description names two sources, and lastAttribute and next
// return an attribute too.
constexpr CatalogCtor kXmlAttributeCtors[] = {
    {"", "An attribute of an XML node, obtained via getAttribute/firstAttribute. Cannot be created directly.", nullptr},
};
// The getters are plain name() and value(), while the setters carry the set prefix. asInt, asUInt
// and asFloat do for an attribute in hand what getAttributeInt and its relatives do by name on a
// node, so for a value of "111" asInt gives 111 and value() gives the text. next walks the
// attributes of one node and ends with null, which makes firstAttribute followed by next a
// complete loop.
constexpr CatalogFunc kXmlAttributeMethods[] = {
    {"setValue", "value", "", "", "Set the attribute value, value can be any type.", "xmlAttr.setValue(\"ttt\")"},
    {"setName", "name", "", "", "Set the attribute name.", "xmlAttr.setName(\"aaa2\")"},
    {"name", "", "string", "", "Get the attribute name.", "var str = xmlAttr.name()"},
    {"value", "", "string", "", "Get the attribute value.", "var str = xmlAttr.value()"},
    {"next", "", "", "XmlAttribute", "Get the next attribute of the same node, returns null if none.", "var newXmlAttr = xmlAttr.next()"},
    {"asInt", "", "int", "", "get value. convert to int.", "var ivalue = xmlAttr.asInt()"},
    {"asUInt", "", "int", "", "get value. convert to unsigned int.", "var ivalue = xmlAttr.asUInt()"},
    {"asFloat", "", "float", "", "get value. convert to float.", "var fvalue = xmlAttr.asFloat()"},
    {"isEmpty", "", "bool", "", "check empty.", "xmlAttr.isEmpty()"},
};

// The flag after the name is true for Xml and false for the other two, matching their constructor
// texts, which say they cannot be created directly. If a class changes in this respect, its flag,
// its description and its null sample have to change together. The names "XmlNode" and
// "XmlAttribute" are also written as result classes in the method rows above, so renaming a class
// means editing those rows too.
constexpr CatalogClass kXmlClasses[] = {
    {"Xml", true, "", kXmlCtors, kXmlMethods},
    {"XmlNode", false, "", kXmlNodeCtors, kXmlNodeMethods},
    {"XmlAttribute", false, "", kXmlAttributeCtors, kXmlAttributeMethods},
};
// clang-format on

}  // namespace

// A single call adds the three classes together, so the result classes named in the document's and
// node's methods are added along with them.
void NormalClass::AddXmlClass() { AddCatalogClasses(kXmlClasses); }
