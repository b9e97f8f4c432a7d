/*
 * Checks how the workspace loads, links and updates documents: a test writes files to disk, opens
 * or changes documents through the fixture, then inspects the CodeFile objects and the messages
 * sent back. Opening a document scans its text for imports, looks for each in the document's
 * folder, then m_workFolder, then m_home, and reads what it finds, following that file's imports
 * in turn. Importers hold plain CodeFile pointers, so a file must keep its object when it is
 * opened later. A test that needs m_workFolder or m_home sets it before the Open whose imports
 * should use it.
 */
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "WorkSpaceFixture.h"

namespace {
// Counted in the sent output, so one occurrence stands for one diagnostics message.
const char kNote[] = "textDocument/publishDiagnostics";
}

TEST_F(WorkSpaceTest, ImportsLoadFromTheDocumentsFolderAndOnlyTheOpenedOneGetsDiagnostics) {
  dir.Write("p/b.ov", "function fb() {}\n");
  // The second import has no semicolon and must still be taken.
  std::string sent = Open("p/a.ov", "import b;\nimport b.ov\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  EXPECT_EQ(Count(sent, Uri("p/a.ov")), 1);

  CodeFile* a = File("p/a.ov");
  CodeFile* b = File("p/b.ov");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->m_opened);
  EXPECT_FALSE(b->m_opened);
  EXPECT_EQ(b->m_uri, "file://" + Path("p/b.ov"));
  EXPECT_EQ(b->m_dir, Path("p"));
  EXPECT_EQ(b->m_text, "function fb() {}\n");
  EXPECT_EQ(a->m_dir, Path("p"));
  // "b.ov" is the same file, without a second extension
  EXPECT_EQ(a->m_importNames, (std::vector<std::string>{"b", "b.ov"}));
  EXPECT_EQ(a->m_importPaths, (std::vector<std::string>{Path("p/b.ov"), Path("p/b.ov")}));
  // Names, paths and files are parallel lists that keep duplicates: two imports give two entries,
  // but both point to the one object, so m_files holds a.ov and b.ov only.
  EXPECT_EQ(a->m_importFiles, (std::vector<CodeFile*>{b, b}));
  EXPECT_EQ(ws->m_files.size(), 2u);
}

TEST_F(WorkSpaceTest, CandidatesComeInOrderFolderRootHome) {
  dir.Write("src/both.ov", "");
  dir.Write("home/both.ov", "");
  dir.Write("root/rooted.ov", "");
  dir.Write("home/lib/x.ov", "");
  dir.Write("home/onlyhome.ov", "");
  ws->m_workFolder = Path("root");
  // m_home carries its trailing slash, while m_workFolder is given without one.
  ws->m_home = Path("home") + "/";
  // Six imports, four hits. The two that are found nowhere leave no entry in any of the three
  // lists, which is why lib/x sits at index 2 below and not at 4.
  Open("src/a.ov",
       "import both;\nimport RADeVAZ.code;\nimport nowhere;\nimport rooted;\nimport lib/x;\nimport "
       "onlyhome\n");
  CodeFile* a = File("src/a.ov");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->m_importNames, (std::vector<std::string>{"both", "rooted", "lib/x", "onlyhome"}));
  EXPECT_EQ(a->m_importPaths,
            (std::vector<std::string>{Path("src/both.ov"), Path("root/rooted.ov"),
                                      Path("home/lib/x.ov"), Path("home/onlyhome.ov")}));
  ASSERT_EQ(a->m_importFiles.size(), 4u);
  EXPECT_EQ(a->m_importFiles[2], File("home/lib/x.ov"));
  EXPECT_EQ(File("home/both.ov"), nullptr);  // never read: the folder's copy won
}

// The folders proj and PROJ differ only in case, so the root is skipped as a repeat of the
// document's folder and PROJ/b.ov is not found, even where the file system tells the two apart.
TEST_F(WorkSpaceTest, RootEqualToTheDocumentsFolderIgnoringCaseIsNotACandidate) {
  dir.Write("PROJ/b.ov", "");
  ws->m_workFolder = Path("PROJ");
  Open("proj/a.ov", "import b;\n");
  EXPECT_TRUE(File("proj/a.ov")->m_importFiles.empty());

  // PROJx merely begins with the folder's name. Finding b.ov there shows that whole paths are
  // compared, not prefixes.
  ws->m_workFolder = Path("PROJ") + "x";
  dir.Write("PROJx/b.ov", "");
  Open("proj/a.ov", "import b;\n");
  EXPECT_EQ(File("proj/a.ov")->m_importPaths, (std::vector<std::string>{Path("PROJx/b.ov")}));
}

TEST_F(WorkSpaceTest, ImportCyclesEndAndEachFileIsReadOnce) {
  dir.Write("a.ov", "import b;\n");
  dir.Write("b.ov", "import c;\nimport a;\n");
  dir.Write("c.ov", "import b;\nimport c;\n");
  // The walk goes a, b, c and then meets b, c and a again. Known files are linked, not read anew,
  // which ends the recursion; the imported files send no diagnostics of their own.
  std::string sent = Open("a.ov", "import b;\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  CodeFile* a = File("a.ov");
  CodeFile* b = File("b.ov");
  CodeFile* c = File("c.ov");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(b->m_importFiles, (std::vector<CodeFile*>{c, a}));
  EXPECT_EQ(c->m_importFiles, (std::vector<CodeFile*>{b, c}));
  EXPECT_EQ(ws->m_files.size(), 3u);
}

TEST_F(WorkSpaceTest, ImportedFilesAreResolvedDepthFirstFromTheirOwnFolder) {
  // Both files import the same name, yet each search starts in the importer's own folder: b gets
  // d/inner.ov and a gets inner.ov.
  dir.Write("d/b.ov", "import inner;\n");
  dir.Write("d/inner.ov", "");
  dir.Write("inner.ov", "");  // beside a.ov: not what b means
  Open("a.ov", "import d/b;\nimport inner;\n");
  CodeFile* b = File("d/b.ov");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->m_importPaths, (std::vector<std::string>{Path("d/inner.ov")}));
  EXPECT_EQ(File("a.ov")->m_importPaths,
            (std::vector<std::string>{Path("d/b.ov"), Path("inner.ov")}));
}

TEST_F(WorkSpaceTest, OnlyRegularFilesAreReadAsImports) {
  dir.Mkdir("src/folder.ov");
  ASSERT_EQ(mkfifo(Path("src/pipe.ov").c_str(), 0644), 0);
  // Copies in the home folder show that a refused candidate does not end the search: the next
  // folder is tried for the same name.
  dir.Write("home/folder.ov", "var f;\n");
  dir.Write("home/pipe.ov", "var p;\n");
  ws->m_home = Path("home") + "/";
  Open("src/a.ov", "import folder;\nimport pipe;\n");  // must neither block nor blow up
  EXPECT_EQ(File("src/a.ov")->m_importPaths,
            (std::vector<std::string>{Path("home/folder.ov"), Path("home/pipe.ov")}));
  EXPECT_EQ(File("src/folder.ov"), nullptr);
  EXPECT_EQ(File("src/pipe.ov"), nullptr);
}

TEST_F(WorkSpaceTest, APipeOrAFolderNamedAsAnImportIsNeverOpened) {
  // Opening a pipe may release a writer waiting at its other end, opening
  // a device may act: only what names a regular file is opened.
  dir.Mkdir("folder.ov");
  ASSERT_EQ(mkfifo(Path("pipe.ov").c_str(), 0644), 0);
  dir.Write("plain.ov", "");
  // Non-blocking, so the read loop below stops with an error once the queue is empty instead of
  // waiting for more events.
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, Path("pipe.ov").c_str(), IN_OPEN), 0);
  ASSERT_GE(inotify_add_watch(watch, Path("folder.ov").c_str(), IN_OPEN), 0);
  // The control case: its event proves that the watches do report opens, so silence about the pipe
  // and the folder means something. Its descriptor is kept to be compared with the events.
  int plain = inotify_add_watch(watch, Path("plain.ov").c_str(), IN_OPEN);
  ASSERT_GE(plain, 0);
  Open("a.ov", "import pipe;\nimport folder;\nimport plain;\n");
  std::vector<int> opened;
  // The bytes are read through inotify_event pointers, so the buffer needs that type's alignment.
  alignas(struct inotify_event) char buf[4096];
  ssize_t n;
  while ((n = read(watch, buf, sizeof buf)) > 0) {
    // Events vary in size: each is a header followed by len bytes of name, and the step must add
    // both to land on the next header.
    for (char* p = buf; p < buf + n;
         p += sizeof(struct inotify_event) + ((struct inotify_event*)p)->len)
      opened.push_back(((struct inotify_event*)p)->wd);
  }
  close(watch);
  EXPECT_EQ(opened, (std::vector<int>{plain}));  // the plain file only
}

TEST_F(WorkSpaceTest, ImportsLargerThanFiftyMebibytesAreNotRead) {
  std::string big = dir.Write("src/big.ov", "");
  // 50 * 1024 * 1024 + 1 = 52428801 bytes, one byte over the limit. The search then moves on to
  // the small copy in the home folder.
  ASSERT_EQ(truncate(big.c_str(), 50LL * 1024 * 1024 + 1), 0);  // sparse: costs no disk
  dir.Write("home/big.ov", "var small;\n");
  ws->m_home = Path("home") + "/";
  Open("src/a.ov", "import big;\n");
  EXPECT_EQ(File("src/a.ov")->m_importPaths, (std::vector<std::string>{Path("home/big.ov")}));
  EXPECT_EQ(File("src/big.ov"), nullptr);
}

TEST_F(WorkSpaceTest, AShortReadEndsTheScanButKeepsEarlierImports) {
  // A file of the kernel's that tells a size larger than what it gives.
  const char* shortFile = "/sys/devices/system/cpu/online";
  struct stat st;
  if (stat(shortFile, &st) != 0 || !S_ISREG(st.st_mode)) GTEST_SKIP() << "no " << shortFile;
  dir.Write("before.ov", "");
  dir.Write("after.ov", "");
  // The link leads to a regular file, so short.ov passes the check on file type and fails only
  // while being read.
  ASSERT_EQ(symlink(shortFile, Path("short.ov").c_str()), 0);
  dir.Write("b.ov", "import short;\nimport after;\n");
  Open("a.ov", "import before;\nimport b;\nimport after;\n");
  // b's scan ended at the short read; a's went on
  EXPECT_TRUE(File("b.ov")->m_importPaths.empty());
  EXPECT_EQ(File("short.ov"), nullptr);
  EXPECT_EQ(File("a.ov")->m_importPaths,
            (std::vector<std::string>{Path("before.ov"), Path("b.ov"), Path("after.ov")}));

  // The same in an opened document: a short read does not fall back to another folder but stops
  // the scan, so after.ov is not reached although it exists, while before stays.
  Open("c.ov", "import before;\nimport short;\nimport after;\n");
  EXPECT_EQ(File("c.ov")->m_importNames, (std::vector<std::string>{"before"}));
}

TEST_F(WorkSpaceTest, AByteOrderMarkIsStrippedFromAnImportedFile) {
  dir.Write("b.ov", "\xEF\xBB\xBFx = 1;\n");
  dir.Write("c.ov", "\xEF\xBB");
  Open("a.ov", "import b;\nimport c;\n");
  CodeFile* b = File("b.ov");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->m_text, "x = 1;\n");
  ASSERT_EQ(b->m_compile.m_errors.size(), 1u);
  // Column 0 is the x: the three bytes of the mark are gone before columns are counted.
  EXPECT_EQ(b->m_compile.m_errors[0].startCol, 0);
  EXPECT_EQ(File("c.ov")->m_text, "\xEF\xBB");  // two bytes: no mark
}

TEST_F(WorkSpaceTest, AnImportedDocumentOpenedLaterKeepsItsObject) {
  dir.Write("b.ov", "var disk;\n");
  Open("a.ov", "import b;\n");
  CodeFile* b = File("b.ov");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->m_text, "var disk;\n");
  // The editor's text replaces the disk's inside the existing object. A new object would leave
  // a.ov pointing at the old one.
  std::string sent = Open("b.ov", "x = 1;\n");
  EXPECT_EQ(File("b.ov"), b);
  EXPECT_EQ(File("a.ov")->m_importFiles[0], b);
  EXPECT_TRUE(b->m_opened);
  EXPECT_EQ(b->m_text, "x = 1;\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  EXPECT_EQ(Count(sent, "missing ';'"), 1);
}

TEST_F(WorkSpaceTest, ChangesReplaceTheTextAndResendDiagnostics) {
  std::string uri = Uri("a.ov");
  Open("a.ov", "var a;\n");
  dir.Write("b.ov", "");
  std::string sent = Change(uri, "x = 1;\nimport b;\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  EXPECT_EQ(Count(sent, "missing ';'"), 1);
  EXPECT_EQ(File("a.ov")->m_importPaths, (std::vector<std::string>{Path("b.ov")}));
  // This file was neither opened nor imported, so the change is dropped and nothing is sent.
  EXPECT_EQ(Change(Uri("never.ov"), "x = 1;"), "");
  // a change to a file known only as an import opens it
  sent = Change(Uri("b.ov"), "var b;\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  EXPECT_TRUE(File("b.ov")->m_opened);
  EXPECT_EQ(File("b.ov")->m_dir, dir.path());  // left as it was
}

TEST_F(WorkSpaceTest, UnsavedDocumentsAreKeptApartAndHaveNoFolder) {
  dir.Write("b.ov", "");
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(dir.path().c_str()), 0);  // no home: the working folder is no candidate
  std::string sent = OpenUri("untitled:Untitled-1", "import b;\nvar one;\n");
  OpenUri("untitled:Untitled-2", "var two;\n");
  EXPECT_EQ(Count(sent, "\"uri\":\"untitled:Untitled-1\""), 1);
  // The second argument is true for a URI and false for a plain path.
  CodeFile* one = ws->GetCodeFile("untitled:Untitled-1", true);
  CodeFile* two = ws->GetCodeFile("untitled:Untitled-2", true);
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_EQ(one->m_text, "import b;\nvar one;\n");
  EXPECT_EQ(one->m_dir, "");
  EXPECT_TRUE(one->m_importFiles.empty());
  // The working folder belongs to the whole process, so it is put back for the tests that follow.
  ASSERT_EQ(chdir(cwd), 0);
  // with a root the import resolves there
  ws->m_workFolder = dir.path();
  OpenUri("untitled:Untitled-1", "import b;\n");
  EXPECT_EQ(one->m_importPaths, (std::vector<std::string>{Path("b.ov")}));
}

TEST_F(WorkSpaceTest, ADocumentAtTheTopOfTheFileSystemHasItsFolderSearched) {
  // The folder of /top.ov is "/", kept as the empty text: its imports are
  // still looked for there.
  char made[] = "/tmp/ovlstopXXXXXX";  // a name an import can spell
  // mkdtemp overwrites the X's in place, so made holds the real folder name from here on.
  ASSERT_TRUE(mkdtemp(made));
  std::string folder = made;
  std::string b = folder + "/b.ov";
  FILE* f = fopen(b.c_str(), "wb");
  ASSERT_TRUE(f);
  fclose(f);
  // substr(1) drops the leading slash, so the import reads tmp/ovlstop.../b and resolves only if
  // the search starts at "/".
  OpenUri("file:///ovls-test-top.ov", "import " + folder.substr(1) + "/b;\n");
  CodeFile* top = ws->GetCodeFile("/ovls-test-top.ov", false);
  // Removed before the assertions, which would otherwise leave the folder behind when they fail.
  unlink(b.c_str());
  rmdir(made);
  ASSERT_TRUE(top);
  char real[4096];
  ASSERT_TRUE(realpath("/tmp", real));
  if (std::string(real) != "/tmp") GTEST_SKIP() << "/tmp is a link";
  EXPECT_EQ(top->m_importPaths, (std::vector<std::string>{b}));
}

TEST_F(WorkSpaceTest, DocumentLookupByPathAndUri) {
  Open("my dir/a+b.ov", "var a;\n");
  CodeFile* f = File("my dir/a+b.ov");
  ASSERT_TRUE(f);
  // %20 decodes to a space, but a plus sign stays a plus sign.
  EXPECT_EQ(ws->GetCodeFile("file://" + Path("my%20dir/a+b.ov"), true), f);
  EXPECT_EQ(ws->GetCodeFile(Uri("my dir/a+b.ov"), true), f);
  EXPECT_EQ(f->m_uri, Uri("my dir/a+b.ov"));
  EXPECT_EQ(ws->GetCodeFile("file:", true), nullptr);
  EXPECT_EQ(ws->GetCodeFile("", true), nullptr);
}

TEST_F(WorkSpaceTest, TextWithNulBytesIsKeptWhole) {
  // The length is explicit because a plain literal would end at the NUL, after 10 bytes: 7 + 10 +
  // 7 = 24.
  std::string text("var a;\n// \0 tail\nvar b;\n", 24);
  Open("a.ov", text);
  EXPECT_EQ(File("a.ov")->m_text, text);
  EXPECT_EQ(File("a.ov")->m_lines.size(), 3u);
  // Three characters before the NUL, the NUL itself and five after it make 9.
  EXPECT_EQ(File("a.ov")->m_lines[1].size(), 9u);
}

TEST_F(WorkSpaceTest, APathWithANulByteNamesNoFile) {
  dir.Write("a", "x = 1;\n");  // what the name would be cut to
  dir.Write("a.ov", "");
  dir.Write("ok.ov", "");
  // ok.ov lies above src and no root is set yet, so neither import resolves.
  Open("src/main.ov", std::string("import a\0b;\nimport ok;\n", 23));
  EXPECT_TRUE(File("src/main.ov")->m_importPaths.empty());
  EXPECT_EQ(File("a"), nullptr);
  EXPECT_EQ(File("a.ov"), nullptr);
  // a root given with a NUL byte would be cut to a file
  ws->m_workFolder = Path("a") + std::string(1, '\0') + "rest";
  Open("src/main.ov", std::string("import a\0b;\nimport ok;\n", 23));
  EXPECT_TRUE(File("src/main.ov")->m_importPaths.empty());
  EXPECT_EQ(File("a"), nullptr);
  // With a proper root ok is found, so the name with the NUL is passed over without ending the
  // scan.
  ws->m_workFolder = dir.path();
  Open("src/main.ov", std::string("import a\0b;\nimport ok;\n", 23));
  EXPECT_EQ(File("src/main.ov")->m_importPaths, (std::vector<std::string>{Path("ok.ov")}));
}

TEST_F(WorkSpaceTest, ANegativeVersionKeepsTheOldText) {
  dir.Write("b.ov", "");
  std::string uri = Uri("a.ov");
  Open("a.ov", "import b;\n");
  // The version is -1: the text and imports stay, but diagnostics are still sent.
  std::string sent = Change(uri, "x = 1;\n", -1);
  EXPECT_EQ(File("a.ov")->m_text, "import b;\n");
  EXPECT_EQ(File("a.ov")->m_importPaths, (std::vector<std::string>{Path("b.ov")}));
  EXPECT_EQ(Count(sent, kNote), 1);
}

TEST_F(WorkSpaceTest, EachUriOfOneFileKeepsItsOwnText) {
  // One file, named through a symlinked folder and by its real path.
  dir.Write("real/b.ov", "var disk;\n");
  ASSERT_EQ(symlink(Path("real").c_str(), Path("link").c_str()), 0);
  const std::string viaLink = Uri("link/b.ov");
  const std::string viaReal = Uri("real/b.ov");
  Open("real/a.ov", "import b;\n");
  CodeFile* imported = File("real/b.ov");
  ASSERT_TRUE(imported);

  // The first URI to open the file takes the document its imports read.
  std::string sent = OpenUri(viaLink, "var linked;\n");
  EXPECT_EQ(Count(sent, "\"diagnostics\":[]"), 1);
  // The real path now gets a second object, since the file's first document belongs to the link's
  // URI.
  sent = OpenUri(viaReal, "x = 1;\n");
  EXPECT_EQ(Count(sent, "\"uri\":\"" + viaReal + "\""), 1);
  EXPECT_EQ(Count(sent, "missing ';'"), 1);
  CodeFile* linked = ws->GetCodeFile(viaLink, true);
  CodeFile* real = ws->GetCodeFile(viaReal, true);
  ASSERT_TRUE(linked && real);
  EXPECT_EQ(linked, imported);
  EXPECT_NE(real, linked);
  EXPECT_EQ(linked->m_text, "var linked;\n");
  EXPECT_EQ(real->m_text, "x = 1;\n");
  EXPECT_EQ(real->m_dir, Path("real"));
  // Imports go on using the first object, even though a.ov named the file by its real path.
  EXPECT_EQ(File("real/a.ov")->m_importFiles[0], linked);

  // Changes and formatting: each URI its own text.
  sent = Change(viaLink, "var changed;\n");
  EXPECT_EQ(Count(sent, "\"uri\":\"" + viaLink + "\""), 1);
  EXPECT_EQ(linked->m_text, "var changed;\n");
  EXPECT_EQ(real->m_text, "x = 1;\n");
  // The doubled space gives the formatter something to change, so edits cannot be empty.
  Change(viaReal, "var  other;\n");
  EXPECT_EQ(linked->m_text, "var changed;\n");
  std::vector<TextEdit> edits;
  ASSERT_TRUE(ws->OnTextDocumentFormatting(viaReal, edits));
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits[0].newText.find("changed"), std::string::npos);
  EXPECT_NE(edits[0].newText.find("other"), std::string::npos);

  // A third name of the file, never opened: requests read the file's
  // document; a change to it is ignored.
  ASSERT_EQ(symlink(Path("real").c_str(), Path("link2").c_str()), 0);
  EXPECT_EQ(ws->GetCodeFile(Uri("link2/b.ov"), true), linked);
  EXPECT_EQ(Change(Uri("link2/b.ov"), "var third;\n"), "");
  EXPECT_EQ(linked->m_text, "var changed;\n");
  EXPECT_EQ(real->m_text, "var  other;\n");
}

TEST_F(WorkSpaceTest, AChangeOfSeveralPartsLeavesWhatTheLastGives) {
  std::string uri = Uri("a.ov");
  Open("a.ov", "var a;\n");
  // Parts apply in order, each to the result of the one before: the range 0:4 to 0:5 covers the b
  // of "var b;" and gives "var c;". The first part alone would report an error, so the empty
  // diagnostics show that only the final text is reported.
  std::vector<TextDocumentContentChangeEvent> changes(3);
  changes[0].text = "x = 1;\n";
  changes[1].text = "var b;\n";
  changes[2].hasRange = true;
  changes[2].range.start = Position{0, 4};
  changes[2].range.end = Position{0, 5};
  changes[2].text = "c";
  std::string sent = Change(uri, changes);
  EXPECT_EQ(File("a.ov")->m_text, "var c;\n");
  EXPECT_EQ(Count(sent, kNote), 1);
  EXPECT_EQ(Count(sent, "\"diagnostics\":[]"), 1);
}

TEST_F(WorkSpaceTest, ARangedChangeKeepsTheLoneCrsTheClientSent) {
  // The client's text keeps its lone CRs after a change of one range, so
  // formatting still writes them and answers the whole text in one edit.
  Open("a.ov", "var a=1;\rvar b=2;\r");
  std::vector<TextDocumentContentChangeEvent> changes(1);
  changes[0].hasRange = true;
  changes[0].range.start = changes[0].range.end = Position{1, 0};
  changes[0].text = "// x\r";
  ws->OnTextDocumentDidChange(Uri("a.ov"), 2, changes);
  CodeFile* file = File("a.ov");
  EXPECT_EQ(file->SentText(), "var a=1;\r// x\rvar b=2;\r");
  EXPECT_EQ(file->m_text, "var a=1;\n// x\nvar b=2;\n");
  std::vector<TextEdit> edits;
  file->Format(edits);
  ASSERT_EQ(edits.size(), 1u);
  const Range& range = edits[0].range;
  EXPECT_EQ(std::vector<int>(
                {range.start.line, range.start.character, range.end.line, range.end.character}),
            std::vector<int>({0, 0, 3, 0}));
  EXPECT_EQ(edits[0].newText, "var a = 1;\r// x\rvar b = 2;\r\r");
}
