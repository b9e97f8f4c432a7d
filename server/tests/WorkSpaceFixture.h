// A workspace of its own for each test, over a fresh temporary folder, with
// what it sends to the client captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DocumentUri.h"
#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "PublishDiagnostics.h"
#include "Restore.h"
#include "ServerOutput.h"
#include "TempDir.h"

// A workspace builds catalog registries of its own, which make themselves
// the analyzer's catalog (and leave none when they go); the one the process
// had comes back after the test.
class WorkSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ws.reset(new OVWorkSpace()); }
  void TearDown() override { ws.reset(); }

  // What the server wrote since the last call.
  std::string Sent() { return m_output.Take(); }

  std::string Path(const std::string& rel) { return dir.path() + "/" + rel; }
  std::string Uri(const std::string& rel) { return DocumentUri::FromPath(Path(rel)); }

  // Opens a document, its diagnostics published as the handler publishes
  // them; returns what the server sent meanwhile.
  std::string OpenUri(const std::string& uri, const std::string& text, int version = 1) {
    Sent();
    textDocument::Publish(ws->OnTextDocumentDidOpen(uri, version, text));
    return Sent();
  }
  std::string Open(const std::string& rel, const std::string& text, int version = 1) {
    return OpenUri(Uri(rel), text, version);
  }
  // The same for a change of the whole text, or of the changes given.
  std::string Change(const std::string& uri, const std::string& text, int version = 2) {
    std::vector<TextDocumentContentChangeEvent> changes(1);
    changes[0].text = text;
    return Change(uri, changes, version);
  }
  std::string Change(const std::string& uri,
                     const std::vector<TextDocumentContentChangeEvent>& changes, int version = 2) {
    Sent();
    textDocument::Publish(ws->OnTextDocumentDidChange(uri, version, changes));
    return Sent();
  }
  CodeFile* File(const std::string& rel) { return ws->GetCodeFile(Path(rel), false); }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  TempDir dir;
  std::unique_ptr<OVWorkSpace> ws;

 private:
  ServerOutput m_output;
  Restore<NormalClass*> m_classes{NormalClass::m_pThis};
  Restore<NormalModule*> m_modules{NormalModule::m_pThis};
};

// The same, with the test's workspace answering the analyzer's type queries
// for the length of the test.
class InferringWorkSpaceTest : public WorkSpaceTest {
 protected:
  void SetUp() override {
    WorkSpaceTest::SetUp();
    m_savedQuery = RegisteredWorkSpaceQuery();
    RegisterWorkSpaceQuery(ws.get());
  }
  void TearDown() override {
    RegisterWorkSpaceQuery(m_savedQuery);
    WorkSpaceTest::TearDown();
  }

 private:
  IWorkSpaceQuery* m_savedQuery = nullptr;
};
