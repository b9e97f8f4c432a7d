// The server's method table: which handler answers each LSP method.
#pragma once

// Fills g_HandleMap (OVLanguageServer.h) once, before the request loop runs.
void InitHandleMap();
