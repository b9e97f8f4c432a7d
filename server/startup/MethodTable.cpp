/*
 * Ties LSP method names to handler objects by storing the addresses of function-local statics in
 * the shared g_HandleMap. main calls it after StartUp and before RunRequestLoop.
 */
#include "MethodTable.h"

#include "InitializeHandle.h"
#include "OVLanguageServer.h"
#include "ShutdownHandle.h"
#include "textDocumentHandle.h"

void InitHandleMap() {
  // The handlers hold no data and live as long as the process.
  static InitializeHandle initialize;
  static ShutdownHandle shutdown;
  // Within this function the name exit means this object and hides the C library's exit().
  static ExitHandle exit;
  static textDocument::didOpen didOpen;
  static textDocument::didChange didChange;
  static textDocument::didClose didClose;
  static textDocument::didSave didSave;
  static textDocument::completion completion;
  static textDocument::resolve resolve;
  static textDocument::hover hover;
  static textDocument::definition definition;
  static textDocument::formatting formatting;
  g_HandleMap["initialize"] = &initialize;
  g_HandleMap["textDocument/didOpen"] = &didOpen;
  g_HandleMap["textDocument/didChange"] = &didChange;
  g_HandleMap["textDocument/didClose"] = &didClose;
  g_HandleMap["textDocument/didSave"] = &didSave;
  g_HandleMap["textDocument/completion"] = &completion;
  // The key is the method name as the protocol spells it, so this one begins with "completionItem"
  // although its handler sits in the textDocument namespace.
  g_HandleMap["completionItem/resolve"] = &resolve;
  g_HandleMap["textDocument/definition"] = &definition;
  g_HandleMap["textDocument/hover"] = &hover;
  g_HandleMap["textDocument/formatting"] = &formatting;
  g_HandleMap["shutdown"] = &shutdown;
  g_HandleMap["exit"] = &exit;
}
