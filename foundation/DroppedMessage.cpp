/*
 * Each report goes out as one fprintf call, and text taken from input passes through
 * Json::WriteString first, so it arrives quoted and escaped.
 */
#include "DroppedMessage.h"

#include "Json.h"

void ReportSkipped(FILE* report, const char* name, long long length, const std::string& first,
                   const char* where) {
  // A negative length must stop here, since the casts to size_t below would make it huge.
  if (!report || length <= 0) return;
  // With length 500 and 64 bytes held, 64 are shown and "..." follows; with length 3, just 3.
  size_t shown = first.size() < (size_t)length ? first.size() : (size_t)length;
  std::string text;
  Json::WriteString(text, first.substr(0, shown));
  fprintf(report, "%s: skipped %lld byte%s %s: %s%s\n", name, length, length == 1 ? "" : "s", where,
          text.c_str(), (long long)shown < length ? "..." : "");
}

void ReportThrownAway(FILE* report, const char* name, long long length, long long limit) {
  if (!report) return;
  fprintf(report,
          "%s: a message of %lld bytes was thrown away (longer than %lld bytes, or no memory "
          "for it)\n",
          name, length, limit);
}

void ReportUnheld(FILE* report, const char* name, int length) {
  if (!report) return;
  fprintf(report, "%s: no memory to hold a message of %d bytes; it is dropped\n", name, length);
}

void ReportCutShort(FILE* report, const char* name, const std::string* method) {
  if (!report) return;
  // Stays empty for a null method; an empty name still prints as a pair of quotes.
  std::string shown;
  if (method) Json::WriteString(shown, *method);
  fprintf(report, "%s: a message whose JSON is cut short was dropped%s%s\n", name,
          method ? ": " : "", shown.c_str());
}
