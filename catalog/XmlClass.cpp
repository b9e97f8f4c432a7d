// The classes Xml, XmlNode and XmlAttribute.
// The content is still to come; the builder runs and adds nothing.

#include "NormalClass.h"

void NormalClass::AddXmlClass() {}
