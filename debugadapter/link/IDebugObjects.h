// The interfaces through which decoded objects and stacks are read. Each is
// implemented by exactly one class; objects are freed by FreeDebugValue or,
// for a stack, by its owner, never through these interfaces.
#pragma once

#include <cstdint>

#include "DebugValue.h"

// One frame of a stack reply: each text NUL-terminated and padded with NUL
// bytes, cut to at most 1023 bytes on a UTF-8 character boundary.
struct DebugStackFrame {
  char sourceName[1024];
  char funcName[1024];
  char sourcePath[1024];
  int32_t line;
};

// One frame of a stack reply as it came: the texts point into the message
// and are not cut.
struct DebugFrameView {
  const char* sourceName;
  const char* funcName;
  int32_t line;
  const char* sourcePath;
};

// The count operations answer the count as sent, also without contents;
// the item operations test what was received, and answer false with their
// outputs untouched for an index outside it.
class IDebugMap {
 public:
  virtual int GetCount() = 0;
  virtual bool HasContents() = 0;
  virtual bool GetItem(int index, int64_t* id, DebugValue** key, DebugValue** value) = 0;
};

class IDebugArray {
 public:
  virtual int GetCount() = 0;
  virtual bool HasContents() = 0;
  virtual bool GetItem(int index, DebugValue** item) = 0;
};

class IDebugList {
 public:
  virtual int GetCount() = 0;
  virtual bool HasContents() = 0;
  virtual bool GetItem(int index, DebugValue** item) = 0;
};

class IDebugByteArray {
 public:
  virtual int GetMaxLen() = 0;
  virtual int GetReadPos() = 0;
  virtual int GetWritePos() = 0;
  virtual bool IsLittleEndian() = 0;
  virtual int GetDataLen() = 0;
  virtual const unsigned char* GetData() = 0;
};

class IDebugClass {
 public:
  virtual int GetCount() = 0;
  virtual bool HasContents() = 0;
  virtual const char* GetClassName() = 0;
  // "" for an index outside the members or a position no pair named.
  virtual const char* GetMemberName(int index) = 0;
  virtual bool GetMember(int index, DebugValue** value) = 0;
};

class IDebugStack {
 public:
  virtual int GetCount() = 0;
  // Copies the whole record.
  virtual bool GetFrame(int index, DebugStackFrame* out) = 0;
  // The frame without a copy, valid as long as the message is.
  virtual bool GetFrameView(int index, DebugFrameView* out) = 0;
};
