/*
 * Drives the logger end to end: a test builds a Log, usually on a fresh TempDir, logs through it,
 * then compares what a notify object received with what lies in the log folder. The live file is
 * log/name+.log, and an earlier one is moved aside under a name with a date or a weekday number
 * when a new Log writes its first line. Since heads hold the time and thread id, most checks go
 * through Message, which strips them. A notify object is handed over by address, so it must live
 * as long as the Log may call it.
 */
#include "Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "PlatformLinux.h"
#include "TempDir.h"

namespace {

// A file that can't be opened reads as an empty string, so comparing with "" does not prove that
// the file exists; the rotation test lists the folder first.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A final newline adds no empty line: "a\nb\n" gives two lines, so the size is the number of lines
// logged.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The message of a line: what follows its head.
std::string Message(const std::string& line) {
  // The first "] " closes the head, so a message may contain the same two characters later. A line
  // without them comes back whole.
  size_t end = line.find("] ");
  return end == std::string::npos ? line : line.substr(end + 2);
}

// Sorting gives the tests fixed positions: '+' sorts before '_', so name+.log is entry 0 and its
// archive entry 1.
std::vector<std::string> Files(const std::string& dir) {
  std::vector<Platform::DirFile> list;
  PlatformLinux::GetPlatform()->GetDirList(dir.c_str(), list);
  std::vector<std::string> names;
  for (const auto& f : list) names.push_back(f.name);
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps error lines whole, head included, so that tests can check the head and the full length.
struct Recorder : ILogNotify {
  std::vector<std::string> errors;
  void OnError(const char* line) override { errors.push_back(line); }
};

// Records all levels in one list, a letter for the callback before each message, so one comparison
// covers order, level and text.
struct Everything : ILogNotify {
  std::vector<std::string> lines;
  void OnDebug(const char* line) override { lines.push_back(std::string("D ") + Message(line)); }
  void OnInfo(const char* line) override { lines.push_back(std::string("I ") + Message(line)); }
  void OnWarn(const char* line) override { lines.push_back(std::string("W ") + Message(line)); }
  void OnError(const char* line) override { lines.push_back(std::string("E ") + Message(line)); }
  void OnFatal(const char* line) override { lines.push_back(std::string("F ") + Message(line)); }
};

// Each call carries its own letter and number, so a line delivered at the wrong level shows in the
// result.
void LogEveryLevel(Log& log) {
  log.Debug("d%d", 1);
  log.Info("i%d", 2);
  log.Warn("w%d", 3);
  log.Error("e%d", 4);
  log.Fatal("f%d", 5);
}

TEST(Log, SwitchedOffWritesNothing) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  log.SetWriteFile(false);
  LogEveryLevel(log);
  // Not even the folder may appear while file writing is off.
  EXPECT_FALSE(Exists(dir / "log"));
}

TEST(Log, LevelsFilter) {
  // A level lets through itself and what is graver. The last case casts a plain 0 and expects the
  // same as LOG_LEVEL_ERROR: errors and fatal lines still pass.
  struct Case {
    LogLevel level;
    std::vector<std::string> expected;
  } cases[] = {
      {LOG_LEVEL_DEBUG, {"D d1", "I i2", "W w3", "E e4", "F f5"}},
      {LOG_LEVEL_INFO, {"I i2", "W w3", "E e4", "F f5"}},
      {LOG_LEVEL_WARN, {"W w3", "E e4", "F f5"}},
      {LOG_LEVEL_ERROR, {"E e4", "F f5"}},
      {static_cast<LogLevel>(0), {"E e4", "F f5"}},
  };
  for (const Case& c : cases) {
    // A new folder and Log for each case keep the file free of the lines of earlier cases.
    TempDir dir;
    Log log(dir.path().c_str(), "name");
    Everything seen;
    log.SetLogNotify(&seen);
    log.SetLogLevel(c.level);
    LogEveryLevel(log);
    EXPECT_EQ(seen.lines, c.expected) << c.level;
    std::vector<std::string> written;
    for (const std::string& line : Lines(ReadFile(dir / "log/name+.log")))
      written.push_back(Message(line));
    std::vector<std::string> expected;
    // The file holds no level letter, so "E e4" is expected there as "e4".
    for (const std::string& e : c.expected) expected.push_back(e.substr(2));
    EXPECT_EQ(written, expected) << c.level;
  }
}

TEST(Log, NotifyFiresWithFileWritingOff) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  log.SetWriteFile(false);
  Recorder recorder;
  log.SetLogNotify(&recorder);
  LogEveryLevel(log);
  log.Error("%s", "second");
  // Two errors, e4 and "second": the fatal line f5 must not arrive through OnError.
  ASSERT_EQ(recorder.errors.size(), 2u);
  EXPECT_EQ(Message(recorder.errors[0]), "e4");
  EXPECT_EQ(recorder.errors[0][0], '[');
  // The callback gets its line without the newline that ends it in the file.
  EXPECT_EQ(recorder.errors[1].find('\n'), std::string::npos);
  EXPECT_FALSE(Exists(dir / "log"));
}

TEST(Log, LongLinesAreCut) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  Recorder recorder;
  log.SetLogNotify(&recorder);
  std::string huge(5000, 'x');
  log.Error("%s", huge.c_str());
  ASSERT_EQ(recorder.errors.size(), 1u);
  // The limit covers head and text together: 5000 characters of text leave a line of 1018, head
  // included.
  EXPECT_EQ(recorder.errors[0].size(), 1018u);
  std::vector<std::string> lines = Lines(ReadFile(dir / "log/name+.log"));
  ASSERT_EQ(lines.size(), 1u);
  // The file and the callback must get the same cut line.
  EXPECT_EQ(lines[0], recorder.errors[0]);
}

TEST(Log, HeadsFollowTheirFormats) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  // FormatLogHead is given no size, so the buffer must have the room the class itself names.
  char head[Log::kHeadRoom];
  // The head shows the id narrowed to unsigned: an id of 0x7f12a4b5c6c0 appears as a4b5c6c0.
  unsigned id = static_cast<unsigned>(PlatformLinux::GetPlatform()->GetThreadID());
  char hex[16];
  snprintf(hex, sizeof hex, "%x", id);

  int length = log.FormatLogHead(head);
  EXPECT_EQ(length, static_cast<int>(strlen(head)));
  EXPECT_TRUE(
      std::regex_match(head, std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [0-9a-f]+\] )")))
      << head;
  // The space before and the bracket after make the whole id match, not just its last digits.
  EXPECT_NE(std::string(head).find(std::string(" ") + hex + "] "), std::string::npos) << head;

  log.SetLogHeadType(LOG_HEAD_MILLISECONDS);
  length = log.FormatLogHead(head);
  EXPECT_EQ(length, static_cast<int>(strlen(head)));
  EXPECT_TRUE(
      std::regex_match(head, std::regex(R"(\[\d{1,2}/\d{1,2} \d\d:\d\d:\d\d \d{3} [0-9a-f]+\] )")))
      << head;
  EXPECT_NE(std::string(head).find(std::string(" ") + hex + "] "), std::string::npos) << head;
}

// Must reach the form of Debug that takes a va_list. If the list went in as an ordinary argument,
// "%s=%d" would format the list itself instead of "a" and 1.
void ForwardDebug(Log& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.Debug(format, args);
  va_end(args);
}

void ForwardError(Log& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log.Error(format, args);
  va_end(args);
}

TEST(Log, ArgumentListForms) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  log.SetWriteFile(false);
  Everything seen;
  log.SetLogNotify(&seen);
  ForwardDebug(log, "%s=%d", "a", 1);
  ForwardError(log, "%05.1f", 2.5);
  // "%05.1f" pads 2.5 with zeros to a width of five, giving 002.5.
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"D a=1", "E 002.5"}));
}

TEST(Log, FirstLineArchivesThePreviousFileByDate) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "log").c_str(), 0755), 0);
  { std::ofstream(dir / "log/name+.log") << "previous run\n"; }
  Log log(dir.path().c_str(), "name");
  // The two readings enclose the first line. The archive's stamp has whole seconds, as time()
  // does, so both bounds are inclusive.
  time_t before = time(nullptr);
  log.Info("first");
  time_t after = time(nullptr);

  std::vector<std::string> files = Files(dir / "log");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "name+.log");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      files[1], m, std::regex(R"(name_(\d{4})-(\d\d)-(\d\d)-(\d\d)-(\d\d)-(\d\d)\.log)")))
      << files[1];
  struct tm parts = {};
  // struct tm counts years from 1900 and months from 0: 2024 and 03 become 124 and 2.
  parts.tm_year = std::stoi(m[1]) - 1900;
  parts.tm_mon = std::stoi(m[2]) - 1;
  parts.tm_mday = std::stoi(m[3]);
  parts.tm_hour = std::stoi(m[4]);
  parts.tm_min = std::stoi(m[5]);
  parts.tm_sec = std::stoi(m[6]);
  // With -1, mktime works out itself whether summer time applied, so the local stamp converts back
  // correctly.
  parts.tm_isdst = -1;
  time_t stamped = mktime(&parts);
  EXPECT_GE(stamped, before);
  EXPECT_LE(stamped, after);
  EXPECT_EQ(ReadFile(dir / "log" + "/" + files[1]), "previous run\n");
  // The old text moved away with its file; the new file starts with this run's line.
  EXPECT_EQ(Message(ReadFile(dir / "log/name+.log")), "first\n");
}

TEST(Log, WeekdayArchiveReplacesLastWeeks) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "log").c_str(), 0755), 0);
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  char archive[32];
  // tm_wday runs from 0 for Sunday to 6, so a Wednesday's archive is name_03.log.
  snprintf(archive, sizeof archive, "name_%02d.log", local.tm_wday);
  { std::ofstream(dir / "log/" + archive) << "last week\n"; }
  { std::ofstream(dir / "log/name+.log") << "yesterday\n"; }

  Log log(dir.path().c_str(), "name");
  log.SetLogFileNameType(LOG_FILE_NAME_WEEKDAY);
  log.Warn("today");
  // The weekday may have changed between the two readings of the clock only
  // at midnight; the archive then bears the new day's number.
  std::vector<std::string> files = Files(dir / "log");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "name+.log");
  EXPECT_TRUE(std::regex_match(files[1], std::regex(R"(name_0[0-6]\.log)"))) << files[1];
  // The text of the former live file has replaced "last week": the archive is overwritten, neither
  // extended nor kept beside a third file.
  EXPECT_EQ(ReadFile(dir / "log/" + files[1]), "yesterday\n");
}

TEST(Log, RotatesAfterAMillionLines) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  log.Info("line %d", 1);
  // Count the lines 2 to 999,999 without writing them.
  for (int i = 2; i < Log::kLinesPerFile; ++i) log.NewFile();
  ASSERT_EQ(Files(dir / "log"), std::vector<std::string>{"name+.log"});

  log.Info("line %d", 1000000);  // still written into the first file
  std::vector<std::string> files = Files(dir / "log");
  ASSERT_EQ(files.size(), 2u);
  std::vector<std::string> archived = Lines(ReadFile(dir / "log/" + files[1]));
  // Only two lines were really written; the others were just counted.
  ASSERT_EQ(archived.size(), 2u);
  EXPECT_EQ(Message(archived[1]), "line 1000000");
  // The new file is opened as soon as the limit is reached, before there is a line for it.
  EXPECT_EQ(ReadFile(dir / "log/name+.log"), "");

  log.Info("line %d", 1000001);
  EXPECT_EQ(Message(ReadFile(dir / "log/name+.log")), "line 1000001\n");
}

TEST(Log, UnopenableFileIsReportedOnStandardError) {
  // A plain file named "log" stops the folder from being made whatever rights the test runs with,
  // which permission bits would not do for root.
  TempDir dir;
  { std::ofstream(dir / "log") << "a file where the folder should be"; }
  Log log(dir.path().c_str(), "name");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  log.Error("lost");
  log.Error("lost again");
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  std::string expected = "can't open log file " + (dir / "log/name+.log") + "!\n";
  EXPECT_EQ(err, expected + expected);  // every attempt
}

TEST(Log, LongFolderNames) {
  TempDir dir;
  std::string deep = dir.path();
  // Each round adds 201 bytes, and the log file's own part another 210, while every single name
  // stays below the usual limit of 255.
  while (deep.size() < 1500) {
    deep += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  Log log(deep.c_str(), std::string(200, 'n').c_str());
  log.Error("kept");
  EXPECT_EQ(Message(ReadFile(deep + "/log/" + std::string(200, 'n') + "+.log")), "kept\n");
}

TEST(Log, DefaultFolderIsTheExecutables) {
  char folder[4096];
  ASSERT_TRUE(PlatformLinux::GetPlatform()->GetProcessPath(folder, sizeof folder));
  // GetProcessPath ends its answer with a slash, so "log" is joined directly.
  std::string logFolder = std::string(folder) + "log";
  // The process id keeps runs that share the executable's folder apart.
  std::string name = "ovlogtest" + std::to_string(getpid());
  bool existed = Exists(logFolder);
  {
    Log log(nullptr, name.c_str());
    log.Error("here");
  }
  std::string file = logFolder + "/" + name + "+.log";
  EXPECT_EQ(Message(ReadFile(file)), "here\n");
  unlink(file.c_str());
  // Only a folder that was not there before is removed, and rmdir leaves it alone if it still
  // holds other files.
  if (!existed) rmdir(logFolder.c_str());
}

TEST(Log, ThreadsWriteWholeLines) {
  TempDir dir;
  Log log(dir.path().c_str(), "name");
  // Logging through the interface covers the calls as users of ILogger make them.
  ILogger* logger = &log;
  auto writer = [logger](char tag) {
    for (int i = 0; i < 500; ++i) logger->Info("%c%d", tag, i);
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  std::vector<std::string> lines = Lines(ReadFile(dir / "log/name+.log"));
  ASSERT_EQ(lines.size(), 1000u);
  int seenA = 0, seenB = 0;
  for (const std::string& line : lines) {
    std::string message = Message(line);
    // Numbers stop at 499, so three digits are enough. Two messages run together, such as "a1b2",
    // would fail the match.
    ASSERT_TRUE(std::regex_match(message, std::regex("[ab][0-9]{1,3}"))) << line;
    (message[0] == 'a' ? seenA : seenB)++;
  }
  EXPECT_EQ(seenA, 500);
  EXPECT_EQ(seenB, 500);
  // If both threads took their line for the first one, the second would archive the file just
  // begun and leave two files here.
  EXPECT_EQ(Files(dir / "log"), std::vector<std::string>{"name+.log"});
}

}  // namespace
