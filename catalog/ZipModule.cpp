// The module zip: no functions, one class, ZipFile.

#include "NormalModule.h"

namespace {

// Describes the zip module and its archive class as constant tables and builds the module entry
// from them. AddZipModule creates the entry, has AddZipFileClass attach the class, and then stores
// it. The class goes in through the module pointer, so the entry must exist first.
constexpr CatalogModule kZipModule = {
    "zip", "zip module: zip archive compression", "import zip", {}};

constexpr CatalogCtor kZipFileCtors[] = {
    {"", "Zip archive for reading/creating compressed files.", "var zipFile = new zip::ZipFile()"}};
// Archive paths come before local ones: addLocalFile("test/test.txt","c:/test.txt") stores the
// second under the first. Reading works on a current entry, which nextFile advances until it
// returns false.
constexpr CatalogFunc kZipFileMethods[] = {
    {"open", "filePath, mode", "", "",
     "Open a zip file, mode is \"r\" (read) or \"w\" (write). Returns true on success.",
     "zipFile.open(\"c:/test.zip\",\"r\")"},
    {"close", "", "", "", "Close the zip file.", "zipFile.close()"},
    {"getCurrentFileInfo", "zipFileInfo", "", "",
     "Get the info of the current entry, fills a zip::ZipFileInfo object. Returns true on success.",
     "var suc = zipFile.getCurrentFileInfo(zipFileInfo)"},
    {"readCurrentFileInfo", "", "", "",
     "Read the content of the current entry, returns a ByteArray.",
     "var byteArray = zipFile.readCurrentFileInfo()"},
    {"nextFile", "", "", "",
     "Move to the next entry in the zip archive, returns true while an entry remains.",
     "var suc = zipFile.nextFile()"},
    {"extractTo", "path", "", "", "Extract the zip archive to the given directory.",
     "zipFile.extractTo(\"c:/test\")"},
    {"addLocalFile", "path, localFilePath", "", "",
     "Add a local file to the zip archive at the given archive path.",
     "zipFile.addLocalFile(\"test/test.txt\",\"c:/test.txt\")"},
    {"addBytesFile", "path, bytes", "", "",
     "Add a byte buffer to the zip archive at the given archive path.",
     "zipFile.addBytesFile(\"test/test.txt\",\"111\")"},
};
// The "zip" field matches the module's name and the prefix in new zip::ZipFile(), so the three
// must agree.
constexpr CatalogClass kZipFileClass = {"ZipFile",       true,  "lib/zip", kZipFileCtors,
                                        kZipFileMethods, "zip", {}};

}  // namespace

void NormalModule::AddZipModule() {
  ModuleStruct *module = NewModule(kZipModule);
  AddZipFileClass(module);
  // Comes last, so the entry already holds its class when it is handed over.
  StoreModule(module);
}

void NormalModule::AddZipFileClass(ModuleStruct *module) { AddModuleClass(module, kZipFileClass); }
