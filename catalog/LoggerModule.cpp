// The module logger and its classes LoggerOutputFile, LoggerOutputConsole
// and Logger. The module's classes take the class registry's keys
// "logger::..." over from the records the class catalog made first.

#include "NormalModule.h"

namespace {

// The log levels, one line each, joined into two examples.
#define LOGGER_LEVEL_LIST                                           \
  "logger::LOGGER_LEVEL_OFF = 0\nlogger::LOGGER_LEVEL_FATAL = 1\n"  \
  "logger::LOGGER_LEVEL_ERROR = 2\nlogger::LOGGER_LEVEL_WARN = 3\n" \
  "logger::LOGGER_LEVEL_INFO = 4\nlogger::LOGGER_LEVEL_DEBUG = 5\n"

// The forms of getLogger and addLoggerOutput have a row each, told apart by their parameter text.
// The third getLogger row passes false for copyParent, which is true when left out. The two level
// setters splice LOGGER_LEVEL_LIST into their examples by joining adjacent string literals, so the
// macro must stay defined until this table ends. The level numbers rise with detail: INFO is 4 and
// DEBUG, the most detailed, is 5.
constexpr CatalogFunc kLoggerFuncs[] = {
    {"getLogger", "", "", "", "Get the root logger (singleton).",
     "/**\nreturns the root logger (singleton).\n*/\n\nvar rootLogger = logger::getLogger()"},
    {"getLogger", "logName", "", "", "returns a named logger. same name -> same instance.",
     "/**\n@param loggerName:string\n*/\n\nvar logger = logger::getLogger(\"test.log\")"},
    {"getLogger", "logName, false", "", "", "returns a named logger. same name -> same instance.",
     "/**\n@param loggerName:string\n@param copyParent:bool = true\n*/\n\nvar logger = "
     "logger::getLogger(\"test.log\",false)"},
    {"setRootLoggerLevel", "logLevel", "", "", "set root logger level.",
     "/**\n@param logLevel:int\n" LOGGER_LEVEL_LIST
     "*/\n\nlogger::setRootLoggerLevel(logger::LOGGER_LEVEL_INFO)"},
    {"setLoggerLevel", "loggerName, logLevel", "", "", "Set the log level of a named logger.",
     "/**\n@param loggerName:string\n@param logLevel:int\n" LOGGER_LEVEL_LIST
     "*/\n\nlogger::setLoggerLevel(\"test.log1\",logger::LOGGER_LEVEL_INFO)"},
    {"addLoggerOutput", "loggerOutput, formatStr", "", "", "adds the output to the root logger.",
     "/**\n@param loggerOutput:object - Output channel (LoggerOutputConsole, "
     "LoggerOutputFile).\n@param formatStr:string - Log message format pattern "
     "(\"%m\",\"%p\",\"%t\",\"%s\" ...).\n*/\n\nvar consoleLogger = new "
     "logger::LoggerOutputConsole();\r\nlogger::addRootLoggerOutput(consoleLogger,\"%m\")"},
    {"addLoggerOutput", "logName, loggerOutput, formatStr", "", "",
     "add an output channel to a logger.",
     "/**\n@param logName:string - name of the target logger.\n@param loggerOutput:object - Output "
     "channel (LoggerOutputConsole, LoggerOutputFile).\n@param formatStr:string - Log message "
     "format pattern (\"%m\",\"%p\",\"%t\",\"%s\" ...).\n*/\n\nvar consoleLogger = new "
     "logger::LoggerOutputConsole();\r\nlogger::addLoggerOutput(\"test.log1\",consoleLogger,\"%"
     "m\")"},
};
// The function table travels inside this record, so AddLoggerModule adds just the classes by hand.
// The name "logger" must agree with the module field of the class rows below, since it is also the
// prefix of their registry keys.
constexpr CatalogModule kLoggerModule = {"logger", "logger module: logging framework",
                                         "import logger", kLoggerFuncs};

#undef LOGGER_LEVEL_LIST

// The first row's example holds two statements parted by a line break, and the second of them
// passes null in place of a folder. The longer form adds the rule for the date part of the file
// name.
constexpr CatalogCtor kLoggerOutputFileCtors[] = {
    {"dir, fileName", "LoggerOutputFile",
     "var fileLogger = new logger::LoggerOutputFile(GetRoot(),\"testlog\")\r\nvar fileLogger = new "
     "logger::LoggerOutputFile(null,\"testlog\")"},
    {"dir, fileName, fileNameRule", "LoggerOutputFile",
     "var fileLogger = new logger::LoggerOutputFile(GetRoot(),\"testlog\",\"%Y-%m-%d\")"},
};
// This list takes the place of the one in the class catalog's record, so a method that should
// still be listed after the logger module is built has to be here. Sizes are in bytes: 1024 * 1024
// * 100 is 104857600, twice the normal limit of 50MB.
constexpr CatalogFunc kLoggerOutputFileMethods[] = {
    {"setFileAppend", "true", "", "", "set file append", "fileLogger.setFileAppend(true)"},
    {"setMaxFileSize", "byteSize", "", "", "set file max size",
     "file max size. normal:50MB\r\n\r\nfileLogger.setMaxFileSize(1024 * 1024 * 100)"},
    {"setRenameType", "type", "", "", "set rename type",
     "fileLogger.setRenameType(logger::FILELOG_RENAME_TYPE_DEL)\r\nfileLogger.setRenameType(logger:"
     ":FILELOG_RENAME_TYPE_IDX,5)"},
};
// A single record rather than an array, because AddModuleClass takes one class per call. The name
// is bare here; with the module "logger" it stands for the key "logger::LoggerOutputFile", so
// adding the prefix to the name as well would no longer fit that scheme.
constexpr CatalogClass kLoggerOutputFileClass = {
    "LoggerOutputFile", true, "", kLoggerOutputFileCtors, kLoggerOutputFileMethods, "logger", {}};

constexpr CatalogCtor kLoggerOutputConsoleCtors[] = {
    {"", "LoggerOutputConsole", "var consoleLogger = new logger::LoggerOutputConsole()"},
};
// The method list is empty because a script just creates this object and hands it to
// addLoggerOutput.
constexpr CatalogClass kLoggerOutputConsoleClass = {
    "LoggerOutputConsole", true, "", kLoggerOutputConsoleCtors, {}, "logger", {}};

// Made only by getLogger, never with "new".
constexpr CatalogFunc kLoggerMethods[] = {
    {"debug", "log", "", "", "debug log", "logger.debug(\"log text\")"},
    {"info", "log", "", "", "info log", "logger.info(\"log text\")"},
    {"warn", "log", "", "", "warn log", "logger.warn(\"log text\")"},
    {"error", "log", "", "", "error log", "logger.error(\"log text\")"},
    {"fatal", "log", "", "", "fatal log", "logger.fatal(\"log text\")"},
};
// The false flag and the empty constructor list belong together: a script gets a Logger from
// getLogger, so there is no "new" form to show.
constexpr CatalogClass kLoggerClass = {"Logger", false, "", {}, kLoggerMethods, "logger", {}};

}  // namespace

// Has to run after the class catalog is built, or the earlier records would not be there to take
// over from.
void NormalModule::AddLoggerModule() {
  ModuleStruct *module = NewModule(kLoggerModule);
  AddLoggerLoggerOutputFileClass(module);
  AddLoggerOutputConsoleClass(module);
  AddLoggerClass(module);
  // Comes last so that the module is handed on with its three classes already attached.
  StoreModule(module);
}

void NormalModule::AddLoggerLoggerOutputFileClass(ModuleStruct *module) {
  AddModuleClass(module, kLoggerOutputFileClass);
}

void NormalModule::AddLoggerOutputConsoleClass(ModuleStruct *module) {
  AddModuleClass(module, kLoggerOutputConsoleClass);
}

void NormalModule::AddLoggerClass(ModuleStruct *module) { AddModuleClass(module, kLoggerClass); }
