#pragma once

// Generates realistic Orvane source text of a given number of lines: imports,
// documentation comments, globals and constants, classes with properties and
// methods, modules, and function bodies that use every statement form. Used
// by the parse benchmark and by the analyzer's robustness tests. The text is
// valid, so a parse of it reports no errors. Its names are numbered by
// units from `firstUnit`, so that scripts generated from different first
// units declare different names.

#include <string>

inline std::string GenerateScript(int lines, int firstUnit = 0) {
  std::string out;
  int line = 0;
  auto add = [&](const std::string& s) {
    out += s;
    out += '\n';
    ++line;
  };
  add("// Generated script: classes, functions and every statement form.");
  add("import lib/net/http");
  add("import util;");
  add("");
  int unit = firstUnit;
  while (line < lines) {
    const std::string n = std::to_string(unit++);
    add("/* Global state of unit " + n + ". */");
    add("var count" + n + " = 0, names" + n + " = [\"a\", \"b\", 'c'];");
    add("const LIMIT" + n + " = 100; // the upper bound");
    add("");
    add("// A node of a tree; unit " + n + ".");
    add("class Node" + n + " extends Base {");
    add("  var child = new Node" + n + "();");
    add("  var items = {\"first\": 1, \"second\": [1, 2, 3], \"third\": {\"x\": 0.5}};");
    add("  private:");
    add("  var secret = null;");
    add("  public:");
    add("  function Node" + n + "(parent, depth = 0) {");
    add("    super(parent, depth);");
    add("    this.depth = depth + 1;");
    add("    items[\"first\"] = depth * 2;");
    add("  }");
    add("  function walk(visitor) {");
    add("    foreach (key, value : items) {");
    add("      if (value == null) { foreach_del; continue; }");
    add("      visitor.visit(key, value, child.items.size());");
    add("    }");
    add("    return child;");
    add("  }");
    add("}");
    add("");
    add("/**");
    add(" * Sums and sorts the values of unit " + n + ".");
    add(" */");
    add("function compute" + n + "(list, limit) {");
    add("  var total = 0, i;");
    add("  var result = new Node" + n + "(null, 1);");
    add("  for (var k = 0; k < limit && k < list.size(); k++) {");
    add("    total += list[k] * (k + 1) - (limit >> 1) % 7;");
    add("    if (total > LIMIT" + n + ") break;");
    add("    else if (total < -LIMIT" + n + ") { total = -total; }");
    add("    else total = total << 1 | 1;");
    add("  }");
    add("  i = 0;");
    add("  while (i < 10) { i++; names" + n + ".add(\"n\" + i); }");
    add("  do { i--; } while (i > 0);");
    add("  switch (total % 3) {");
    add("    case 0: result.walk(null); break;");
    add("    case 1: { print total; break; }");
    add("    default: count" + n + " += 1;");
    add("  }");
    add("  try {");
    add("    var text = Json.encode({\"total\": total, \"list\": list});");
    add("    total > 10 ? report(text) : ignore(text);");
    add("  } catch (e) {");
    add("    log(\"failed: \" + e, 'x');");
    add("  } finally {");
    add("    count" + n + "++;");
    add("  }");
    add("  foreach_reverse (k, v : list) { total -= v; }");
    add("  return total;");
    add("}");
    add("");
    add("module Tools" + n + " {");
    add("  var cache = {};");
    add("  function pick(a, b) { return a > b ? a : b; }");
    add("}");
    add("");
  }
  return out;
}
