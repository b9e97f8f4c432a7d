// The class registry's first records for the three classes of the logger
// module, under the keys the module catalog uses ("logger::Logger"); they
// carry the key as their name and "logger" as their module. The logger
// module, built after the class catalog, replaces them under the same keys;
// the registry still owns them and frees them when it rebuilds.

#include "NormalClass.h"

namespace {

// clang-format off
constexpr CatalogFunc kLoggerMethods[] = {
    {"debug", "log", "", "", "debug.", "log.debug(log)"},
    {"info", "log", "", "", "info.", "log.info(log)"},
    {"warn", "log", "", "", "warn.", "log.warn(log)"},
    {"error", "log", "", "", "error.", "log.error(log)"},
    {"fatal", "log", "", "", "fatal.", "log.fatal(log)"},
};
constexpr CatalogCtor kLoggerOutputConsoleCtors[] = {
    {"", "logger", "var consoleLogger = new logger::LoggerOutputConsole()"},
};
constexpr CatalogCtor kLoggerOutputFileCtors[] = {
    {"logPath, fileName", "Log to the file fileName.log in the folder logPath.", "var fileLogger = new logger::LoggerOutputFile(GetRoot(), \"test\"); //creates test.log in the project root."},
    {"logPath, fileName, fileNameRule", "Log to a file whose name adds the date or time as fileNameRule gives it.", "var fileLogger = new logger::LoggerOutputFile(GetRoot(), \"test\",\"yyyy-MM-dd\"); //creates test2022-4-16.log in the project root."},
};
constexpr CatalogFunc kLoggerOutputFileMethods[] = {
    {"setFileAppend", "isAppend", "", "", "setFileAppend.", "fileLogger.setFileAppend(isAppend); //whether to append to an existing log file. Default: false (overwrite)."},
    {"setMaxFileSize", "maxSize", "", "", "setMaxFileSize.", "fileLogger.setMaxFileSize(maxSize) //Max log file size in bytes. Default: 50MB."},
    {"setRenameType", "type, parm", "", "", "setRenameType.", "fileLogger.setRenameType(type, parm) //Rotation strategy: 0=delete, 1=indexed (keep last 5). Default: 1."},
    {"setCheckFileNameType", "type", "", "", "setCheckFileNameType.", "fileLogger.setCheckFileNameType(type) //Filename change check interval: 0=off,1=hourly,2=daily,3=weekly. Default: 0."},
};
constexpr CatalogClass kLoggerClass[] = {
    {"logger::Logger", false, "", {}, kLoggerMethods, "logger", {}},
    {"logger::LoggerOutputConsole", true, "", kLoggerOutputConsoleCtors, {}, "logger", {}},
    {"logger::LoggerOutputFile", true, "", kLoggerOutputFileCtors, kLoggerOutputFileMethods, "logger", {}},
};
// clang-format on

}  // namespace

void NormalClass::AddLoggerClass() { AddCatalogClasses(kLoggerClass); }
